#pragma once
// The molecule log as the companion's tools reach it: its place, its lines, the lock that every
// rewrite holds (molecule.log.lock beside the log) and the replacement through a temporary name.
// The modeller's molecule-log module keeps the same file, lock and replacement; the tools call
// only these few functions, so the two meet in one place.
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace qb::tools {

// <program folder>\molecule.log.
QString MoleculeLogPath();

// The log's lines (CR LF, LF or CR ends); empty when it is missing or cannot be read.
QStringList ReadMolLogLines();

// Holds molecule.log.lock while it lives. The lock is never taken from a live holder because of
// its age; one whose process has ended is taken over. Waits up to `waitMs` for it, the windows
// staying responsive.
class MolLogLock {
public:
    explicit MolLogLock(int waitMs = 60000);
    ~MolLogLock();
    bool Held() const { return held_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

// Writes the lines as the new log: through a temporary name beside it, renamed over it, so a
// failure part way leaves the old log whole. The caller holds the lock.
bool ReplaceMolLog(const QStringList& lines);

} // namespace qb::tools
