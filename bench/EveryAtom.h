#pragma once
// One evaluation of every atom of the work table at step 0: a whole-molecule energy, the measure
// the energy and profile benchmarks are held to.
#include "energy/ForceField.h"

#include <QString>

namespace benchblock {

inline double EvaluateEveryAtom(int n)
{
    double total = 0;
    for (int w = 1; w <= n; ++w) {
        double e = 0;
        qb::AtomMoveEnergy(w, 0.0, QStringLiteral("X"), 0, e);
        total += e;
    }
    return total;
}

} // namespace benchblock
