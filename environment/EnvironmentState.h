#pragma once
// The environment's state: its side windows. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace qb {

class QbForm10;

struct EnvironmentState {
    QPointer<QbForm10> theForm10;
    QStringList setEnvVarsLog;   // the setting commands recorded, in order
};

EnvironmentState& EnvironmentSt();

} // namespace qb
