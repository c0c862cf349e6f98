#pragma once
// The main window's I/O BOX wired to the dialogue.

namespace qb {

class QbForm1;

// Connects the I/O BOX controls, the keys, the picture clicks and the scripted-answer performer
// of the main window to the dialogue's handlers.
void InstallIOBoxHandlers(QbForm1& form);

} // namespace qb
