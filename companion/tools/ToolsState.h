#pragma once
// The companion tools' state: the batch minimiser's and the slide show's options and folders, the
// inventory's pattern, and the calculator's memory, which lives for the whole run of the program.
// Default member initialisers are the start values.
#include "platform/Array.h"

#include <QString>

namespace qb::tools {

struct ToolsState {
    // Batch minimisation (and the slide show's folder).
    QString BatchCycles;            // "q", "a", "t", "max"
    QString BatchMode;              // "a", "n", "s", "t" (the mode letter, not the modeller's flag)
    QString BatchLog;               // "lastlog", "newlog" or a log name
    QString BatchFolder;            // folder whose files are processed
    QString BatchTmpDir;            // gathering folder of a repeat run
    QString BatchRepeat = QStringLiteral("F");
    // How long one "minx" run may take before it is ended and recorded as aborted.
    int MinxLimitMs = 30 * 60 * 1000;

    // Inventory.
    QString DirFile = QStringLiteral("*.?xs");
    int InvWindowState = 0;

    // Calculator (kept while the program runs).
    QString CalcExpr;
    plat::VbArray<QString> CalcEquations{0, 10};
    int CalcEqIndex = 0;
    double CalcStoredValue = 0;
    double CalcLastAnswer = 0;
    QString CalcTrace = QStringLiteral("F");
    QString CalcPicked;
    QString CalcEditExpr;
    QString CalcVarExpr;
    QString CalcWorkExpr;
    QString CalcPromptAnswer;
};

ToolsState& ToolsSt();

} // namespace qb::tools
