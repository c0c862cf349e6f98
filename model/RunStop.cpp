#include "model/RunStop.h"

#include "model/ModelState.h"

namespace qb {

RunStop::RunStop(bool inherit) : inherit_(inherit), outer_(ModelSt().RunInProgress)
{
    ModelSt().RunInProgress = this;
}

RunStop::~RunStop()
{
    // Unlinked wherever it stands: a run left open by a thrown recovery must not keep its place.
    RunStop** link = &ModelSt().RunInProgress;
    while (*link != nullptr && *link != this)
        link = &(*link)->outer_;
    if (*link == this)
        *link = outer_;
}

bool RunStop::Stopped() const
{
    for (const RunStop* r = this; r != nullptr; r = r->inherit_ ? r->outer_ : nullptr)
        if (r->stopped_)
            return true;
    return false;
}

bool StopRun()
{
    RunStop* r = ModelSt().RunInProgress;
    if (r == nullptr)
        return false;
    r->Stop();
    return true;
}

bool RunStopped()
{
    const RunStop* r = ModelSt().RunInProgress;
    return r != nullptr && r->Stopped();
}

} // namespace qb
