#pragma once
// Outside desktop tools (the MIME and desktop database updaters, xdg-mime) run with an argument
// list, never through a shell. Each run is recorded with the started commands.
#include <QString>
#include <QStringList>

namespace plat {

struct ToolRun {
    bool found = false;   // the tool is installed
    int exitCode = -1;    // its exit code (-1 when it did not run to its end)
    QString output;       // what it wrote to its standard output
};

// Runs the tool found on the PATH with the arguments and waits for it (at most timeoutMs).
ToolRun RunTool(const QString& tool, const QStringList& arguments, int timeoutMs = 20000);

} // namespace plat
