/*
 * Starts the modeller as a separate process and polls it until it ends or a limit kills it,
 * passing events on between polls. The program name and window style come from the shared
 * ConvertSt().
 */
#include "companion/tools/ModellerRuns.h"

#include "companion/convert/Companion.h"
#include "companion/convert/ConvertState.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace qb::tools {

using conv::ConvertSt;

QString ModellerPath()
{
    const QString exe = ConvertSt().MainExe.isEmpty() ? QStringLiteral("Corvane.Exe") : ConvertSt().MainExe;
    return conv::ProgramFolder() + QStringLiteral("\\") + exe;
}

RunEnd RunModeller(const QStringList& args, int limitMs)
{
    const int pid = plat::ShellArgs(ModellerPath(), args, ConvertSt().WinStyle);
    if (pid == 0) return RunEnd::NotStarted;
    QString key;
    conv::DelayWait(key, 2);
    // The clock starts after the pause, so the limit does not include it; the unsigned difference
    // stays right when the counter wraps.
    const std::uint32_t t0 = plat::timeGetTime();
    for (;;) {
        const int r = plat::WaitForProcess(pid, 20);
        if (r != plat::WaitTimeout) return RunEnd::Ended;
        if (limitMs >= 0 && static_cast<int>(plat::timeGetTime() - t0) >= limitMs) {
            plat::KillProcess(pid);
            plat::WaitForProcess(pid, 5000);
            return RunEnd::TimedOut;
        }
        plat::DoEvents();
    }
}

int WindowStyleFromArg(const QString& arg)
{
    // "3" in its quotes gives 3, but a bare 3 is too short and gives 1.
    QString a = arg.trimmed();
    if (a.size() < 2) return 1;
    if (a.startsWith(u'"')) a = a.mid(1, a.size() - 2);
    const int style = static_cast<int>(plat::Val(a));
    return style < 0 || style > 6 ? 1 : style;
}

} // namespace qb::tools
