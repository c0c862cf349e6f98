#pragma once
// The companion program's run: the command line read, the data drive found, the keyword's tool
// run (a conversion job, the deletion keyword, the batch starter), or the launcher window shown
// for an empty command line. The status files are cleared by the caller before anything else.
class QApplication;

namespace qb {

// Runs the program; returns its exit code.
int RunCompanion(QApplication& app);

} // namespace qb
