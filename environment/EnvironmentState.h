#pragma once
// The environment's state: its side windows. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"

#include <QPointer>
#include <QString>

namespace qb {

class QbForm10;

struct EnvironmentState {
    QPointer<QbForm10> theForm10;
};

EnvironmentState& EnvironmentSt();

} // namespace qb
