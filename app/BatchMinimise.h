#pragma once
// The batch minimisation of a "minx" run and its minimisation logs.
#include <QString>

namespace qb {

// The log a selector names: "newlog" the log of today (QlbxMinMMDDYYYY.log in the program folder),
// "lastlog" the last log listed in QlbxMinLog.dat (today's when none is listed), any other word w
// the log w.log in the program folder. Empty for a word holding a path separator, a drive colon or
// "..": such a log name is refused.
QString MinLogPath(const QString& selector);
// The record of the run just ended: file, start and final energy, change, sign, status, seconds
// and formula of molecule A.
QString MinLogRecord();
// Minimises the loaded structure without prompts (thoroughness and mode letters from the command
// line), saves it when its energy fell, appends the record to the log and ends the program.
void BatchMinLog();

} // namespace qb
