#pragma once
// The adjust-dock-distance window "Adjust Dock Dist." as the manual docking dialogue opens it.
namespace qb {

// Shows the window modeless. Until the window is built this says in the I/O BOX that it is not
// available; the transition-state contact constant the dialogue chose stays as it is.
void ShowDockDistancePanel();

} // namespace qb
