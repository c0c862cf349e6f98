/*
 * Loads nothing and gives empty names for the backup files.
 */
#include "core/LoadStructure.h"

namespace qb {

void LoadStr() {}
void GetStrCoords(QString&) {}
void SetLogName(int) {}
void TempBkupChk() {}
void TempBkupStr(int) {}
QString TempCopyNameOf(int) { return {}; }
QString TempBackupFile() { return {}; }

} // namespace qb
