#pragma once
// Program start-up: from the process start to an idle main window. Main runs again after a
// restart from the error report, so every step can be repeated within one process.
#include "app/AppState.h"
#include <QString>

namespace qb {

// The process entry; returns once the main window is shown.
void Main();
// Fills CmdArgs(0..5) from a command line (the text is used as scratch space).
void ParseCmdArgs(QString& line);
// Runs the "~" lines of the command-line file; mode is kept in StartArg for the "~" interpreter.
void RunComLineFile(int mode);


// True once Main has run in this process since the last restart (the restart clears it) and the
// welcome display or command-line action already ran.
inline bool& StartUpActionsDone = AppSt().StartUpActionsDone;
// Set by the restart: the next first activation skips the welcome display and the command line.
inline bool& SkipStartActions = AppSt().SkipStartActions;

} // namespace qb
