#pragma once
// The environment's state: its side windows. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/StructureFiles.h"
#include "model/Tables.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace qb {

class QbForm2;
class QbForm8;
class QbForm10;

struct EnvironmentState {
    QPointer<QbForm2> theForm2;
    // The settings window: 1 once an option, the defaults, the atom count or a number field was
    // clicked (only then does "O K" apply the fields); "T" while an option that may open the
    // display-mode dialogue is applied from the window (its hints stay off meanwhile).
    int SettingsEdited = 0;
    QString DialogueMarker = QStringLiteral("F");
    QPointer<QbForm8> theForm8;
    QPointer<QbForm10> theForm10;
    QStringList setEnvVarsLog;   // the setting commands recorded, in order
    // 1: a converted file is shown in the file explorer before it is loaded ("~impfile").
    int ExplorerFirst = 0;
    // What the file dialogue's last delete did (run false: it deleted nothing, for whatever
    // reason), so that the delete command reports what really happened.
    bool deleteRan = false;
    DeleteOutcome lastDelete;
};

EnvironmentState& EnvironmentSt();

} // namespace qb
