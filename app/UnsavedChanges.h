#pragma once
// Whether the structure in memory differs from its file, and the question Exit asks about it.
// The test is on the structure itself, not on flags that each command would have to set: an
// elaboration, a minimisation, an edit, a docking or a linking counts whatever window is open,
// while turning or shifting the whole model (which every look at it does) does not.

namespace qb {

// Remembers the structure in memory as the one its file holds: after a load and after a write.
void NoteSavedStructure();
// True when atoms were added, removed, renamed or moved against one another since then.
bool StructureChangedSinceSaved();
// Asks Save / Discard (and Cancel when the exit can still be called off) when the structure has
// unsaved changes, and saves on "Save". False only on "Cancel". Nothing is asked in batch mode,
// without atoms or while the start-up logo is shown.
bool SettleUnsavedChanges(bool mayCancel);

} // namespace qb
