#pragma once
// The environment's state: its side windows. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/StructureFiles.h"
#include "model/Tables.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace qb {

class QbForm8;
class QbForm10;

struct EnvironmentState {
    QPointer<QbForm8> theForm8;
    QPointer<QbForm10> theForm10;
    QStringList setEnvVarsLog;   // the setting commands recorded, in order
    // What the file dialogue's last delete did (run false: it deleted nothing, for whatever
    // reason), so that the delete command reports what really happened.
    bool deleteRan = false;
    DeleteOutcome lastDelete;
};

EnvironmentState& EnvironmentSt();

} // namespace qb
