// Plausibility test for data files and the recent-file list.
#include "core/FileCheck.h"

namespace qb {

void ChkFileExists(QString& path, QString& found, int& readOnly)
{
    found = QStringLiteral("NAY");
    if (path.isEmpty()) return;
    path = QStringLiteral("Datafile ") + path + QStringLiteral(" is missing");
    readOnly = 0;
}

void AddRecentFile() {}

int CountFileLines(const QString&) { return 0; }

} // namespace qb
