#pragma once
// The modeller started by the batch tools: with an argument list (the structure file, then the
// batch keyword and its words), so a path holding blanks or quotes reaches it whole, and waited for
// while the tool's window stays responsive.
#include <QString>
#include <QStringList>

namespace qb::tools {

enum class RunEnd {
    Ended,      // the modeller ended by itself
    NotStarted, // it could not be started
    TimedOut,   // it ran past the limit and was ended
};

// The modeller's program path as the tools name it: <DataDrive>\qelbrix\<MainExe>.
QString ModellerPath();
// Starts the modeller with the window style of the tools (WinStyle), waits 2 s (a key shortens
// it), then until it ends; with a limit (ms, negative: none) it is ended at the limit.
RunEnd RunModeller(const QStringList& args, int limitMs);

// The window style a tool's argument asks for: shorter than 2 characters gives 1, enclosing double
// quotes are dropped, a number outside 0 to 6 gives 1.
int WindowStyleFromArg(const QString& arg);

} // namespace qb::tools
