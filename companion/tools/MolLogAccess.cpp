/*
 * Reads the molecule log, guards it with a lock file and writes it back. A rewrite takes
 * MolLogLock first, checks Held(), then reads and replaces under that one lock, so no other
 * holder's change falls in between.
 */
#include "companion/tools/MolLogAccess.h"

#include "companion/convert/ConvertState.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"

#include <QFileInfo>
#include <QTimer>

namespace qb::tools {

QString MoleculeLogPath() { return conv::ProgramFolder() + QStringLiteral("\\molecule.log"); }

QStringList ReadMolLogLines()
{
    // A missing, an unreadable and an empty log all give an empty list.
    const QString log = MoleculeLogPath();
    try {
        return plat::FileExists(log) ? plat::ReadAllLines(log) : QStringList();
    } catch (const plat::RtError&) {
        return {};
    }
}

MolLogLock::MolLogLock(int waitMs)
{
    const QFileInfo log(plat::HostPath(MoleculeLogPath()));
    lock_ = std::make_unique<QLockFile>(log.absolutePath() + QStringLiteral("/molecule.log.lock"));
    lock_->setStaleLockTime(0);
    plat::EventWait wait(waitMs);
    // The holder gives no signal when it lets go: look again every 50 ms.
    QTimer again;
    again.start(50);
    for (;;) {
        if (lock_->tryLock(0)) {
            held_ = true;
            return;
        }
        // Time is up: the object now exists without the lock, which Held() alone tells.
        if (!wait.next()) return;
    }
}

MolLogLock::~MolLogLock()
{
    if (held_) lock_->unlock();
}

bool ReplaceMolLog(const QStringList& lines)
{
    try {
        plat::WriteAllLines(MoleculeLogPath(), lines);
        return true;
    } catch (const plat::RtError&) {
        return false;
    }
}

} // namespace qb::tools
