/*
 * Runs a program to its end and reports through a result whose defaults mean failure, so an early
 * return leaves the output empty and the code at -1.
 */
#include "platform/Tools.h"

#include <QProcess>
#include <QStandardPaths>

namespace plat {

ToolRun RunTool(const QString& tool, const QStringList& arguments, int timeoutMs)
{
    ToolRun run;
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) return run;
    run.found = true;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    if (!p.waitForStarted(timeoutMs)) return run;
    if (!p.waitForFinished(timeoutMs)) {
        // The killed process gets a second to end before p is destroyed.
        p.kill();
        p.waitForFinished(1000);
        return run;
    }
    run.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

} // namespace plat
