#pragma once
// The handlers of the menu rows that split one molecule in two or bring two together: fragmenting
// and linking (Construction menu), docking (Movement menu).
namespace qb {

// Construction > Fragment a Structure (code "FR"): the fragmentation dialogue, then, once the
// structure has been split, the offer to re-link the fragments ("No" sets them apart).
void FragmentCommand();

// Construction > Link Template Structures (code "LnkT", two molecules): the template dialogue; when
// it has all four atoms and the order, the two disposable atoms are erased and the molecules
// linked into one. An early end, or a merged structure too large for the tables, erases and links
// nothing.
void LinkTemplatesCommand();

// Movement > Dock Two Structures (Auto) (code "DOCK", two molecules): the docking, and after a
// completed one the link into one logical structure.
void DockCommand();
// Movement > Alter Dock/Bond Distance (Man): docks and links two molecules (under "DOCK"), asks
// whether a transition-state complex is being made, elaborates the structure and opens the
// adjust-dock-distance window.
void DockDistanceCommand();

} // namespace qb
