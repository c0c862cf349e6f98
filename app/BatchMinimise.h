#pragma once
// The batch minimisation of a "minx" run and its minimisation logs.
#include "energy/Minimise.h"
#include "environment/MinimisationLog.h"

#include <QString>

namespace qb {

// The log a selector names in the program folder (the rules and the files' form:
// environment/MinimisationLog.h); empty for a refused word.
QString MinLogPath(const QString& selector);
// The record of the run just ended: file, start and final energy, change, sign, status, seconds
// and formula of molecule A.
minlog::Record MinLogRecord(const MinOutcome& outcome);
// Minimises the loaded structure without prompts (thoroughness and mode letters from the command
// line), saves it when its energy fell, appends the record to the log and ends the program.
void BatchMinLog();

} // namespace qb
