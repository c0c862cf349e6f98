/*
 * Turns a plat::RtError thrown by a routine's body into a report and a false result; the restart
 * queries always answer no.
 */
#include "core/ErrorReport.h"

namespace qb {

void ClearMem(const QString&) {}
void ErrReport(int, const QString&, const QString&) {}
void ErrReport(const plat::RtError& e) { ErrReport(e.number(), e.source(), e.description()); }
QString ErrMessage(int, const QString&) { return {}; }
QString ErrorCopyName(const QString& f) { return f; }
QString RecoveryCopyName(const QString& f) { return f; }
bool TrapErrors(const QString& routine, const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const plat::RtError& e) {
        // The error's own source wins; the routine name fills in only when that is empty.
        // Exceptions of unrelated types pass on to the caller.
        ErrReport(e.number(), e.source().isEmpty() ? routine : e.source(), e.description());
        return false;
    }
}
bool RestartRunning() { return false; }
bool RestartPending() { return false; }
void RunPendingRestart() {}
void SetErrorEndHandler(ErrorEndHandler) {}

} // namespace qb
