#pragma once
// Clearing the memory, the central run-time error report and the restart after an error.
#include "platform/RtError.h"

#include <QString>
#include <functional>

namespace qb {

// Empties the model. "ReNew" (and any other mode) only clears; "Save" asks whether to keep the
// structure through a recovery copy; "ReLoad" always keeps it, runs the start-up again and loads
// the recovery copy back.
void ClearMem(const QString& mode);

// The error report: message by error number, error copy name for the structure, information box,
// and (outside batch runs, except after file and path errors) one restart of the work. The
// restart runs after the failing command has unwound, from the event loop.
void ErrReport(int number, const QString& source, const QString& description);
void ErrReport(const plat::RtError& e);

// The I/O BOX message for an error number; f is the structure's file name.
QString ErrMessage(int number, const QString& f);
// Error copy name: "c:\d\mol.sxs" -> "c:\d\molError.sxs"; a name without extension stays.
QString ErrorCopyName(const QString& f);
// Recovery copy name: "c:\d\mol.sxs" -> "c:\d\mol.rxs"; without a file name, a fixed name in the
// program's temp folder.
QString RecoveryCopyName(const QString& f);

// Runs body as a routine that traps run-time errors: the commands that body pushed are taken off
// the command stack (the menus come back on when none is left) and the error goes to the error
// report. Returns false when an error was trapped.
bool TrapErrors(const QString& routine, const std::function<void()>& body);

// True while the restart after an error runs, the start-up that follows it included (an error
// then ends the program with its message).
bool RestartRunning();
// True while a restart has been decided and waits for the event loop.
bool RestartPending();
// Runs a pending restart now (the event loop does it by itself; tests call it to settle).
void RunPendingRestart();

// What ends the program after an error that recurred during the restart. The default shows the
// message and ends the process; tests install their own.
using ErrorEndHandler = std::function<void(const QString& message)>;
void SetErrorEndHandler(ErrorEndHandler handler);

} // namespace qb
