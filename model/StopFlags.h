#pragma once
// The two flags that stop long work. `StopReq` asks the energy routines to refuse ("YEA") or to
// clear the energy tables on their next reset ("Clear"); `MinLoopStatus` says how the running
// minimisation loop stands ("Stop" from the user, "Halt" and "Done" from the loop itself, "Cycle"
// between rounds). Each holds only the values below, so a misspelt state cannot slip into an
// assignment or a comparison (it does not compile); the texts remain for messages and traces.
#include <QString>

namespace qb {

class RunStop;

enum class StopRequest : unsigned char { Nay, Yea, Clear };

inline QString StopReqText(StopRequest s)
{
    switch (s) {
    case StopRequest::Yea: return QStringLiteral("YEA");
    case StopRequest::Clear: return QStringLiteral("Clear");
    case StopRequest::Nay: break;
    }
    return QStringLiteral("NAY");
}

enum class MinLoop : unsigned char { Nay, Yea, Stop, Halt, Done, Cycle };

inline QString MinLoopText(MinLoop s)
{
    switch (s) {
    case MinLoop::Yea: return QStringLiteral("YEA");
    case MinLoop::Stop: return QStringLiteral("Stop");
    case MinLoop::Halt: return QStringLiteral("Halt");
    case MinLoop::Done: return QStringLiteral("Done");
    case MinLoop::Cycle: return QStringLiteral("Cycle");
    case MinLoop::Nay: break;
    }
    return QStringLiteral("NAY");
}

} // namespace qb
