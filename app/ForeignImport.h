#pragma once
// Starting outside programs and waiting for them, and importing foreign structure files through
// the companion program (it converts them beside the input; the result is loaded from there).
#include "app/AppState.h"
#include <QString>

namespace qb {

// Starts the command line with the window style (0 hidden, 1 normal, 4 no focus, 6 minimised,
// 7 = 0; negative = quiet run) and waits for it in short slices that yield to the window:
// 10 s for a web command, 5 s otherwise, 1 s for a quiet run; CONTINUE ends the wait. A program
// that outlives the wait goes on running and counts as started. pid comes back as the process
// id, 0 when the start failed (the user is told so).
void ShellAndWait(const QString& cmdLine, int& pid, int style);
// The same, returning the process id.
int ShellAndWait(const QString& cmdLine, int style);

// Converts the foreign file named by MolFile(CurMol) through the companion program.
// extFound: last two letters of the converted file's extension ("cc", "xs", "lc"); mark "xs" on
// success; status "NAY" (success, or no answer), "userabort", "filerror", "filenotfound",
// "waitstopped" (CONTINUE pressed) or "waittimeout"; libCount: structures in the input (>= 1).
// On success MolFile(CurMol) names the converted file.
void ImportForeign(QString& extFound, QString& mark, QString& status, int& libCount);

// Longest wait for a conversion, from the companion's start to its status file, in real
// milliseconds (the companion does not run faster because the program's pauses are scaled).
inline int& ImportWaitLimitMs = AppSt().ImportWaitLimitMs;

} // namespace qb
