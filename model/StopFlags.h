#pragma once
// The stop request: `StopReq` asks the energy routines to refuse ("YEA") or to clear the energy
// tables on their next reset ("Clear"). A stop pressed by the user belongs to the run it stops
// (model/RunStop.h), and how a minimisation ended is its returned outcome. It holds only the
// values below, so a misspelt state cannot slip into an assignment or a comparison (it does not
// compile); the texts remain for messages and traces.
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

} // namespace qb
