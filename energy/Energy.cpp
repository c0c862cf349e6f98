// The angle-bend constants, the dihedral table and the sessions.
#include "energy/Energy.h"

#include "analysis/BondWindows.h"
#include "analysis/Charges.h"
#include "analysis/LigandSites.h"
#include "analysis/Measure.h"
#include "analysis/PiStatus.h"
#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace qb {

void InitAngleConsts()
{
    EnergySt().AngleK.Ka = 0.075;
    EnergySt().AngleK.Kb = 0.55;
    // One unit in the last place above 55.0, as the constant has always been stored.
    EnergySt().AngleK.Kc = std::nextafter(55.0, 100.0);
    EnergySt().AngleK.Kd = 0.115;
    EnergySt().AngleK.Ke = 0.055;
    EnergySt().AngleK.Kf = 0.055;
    EnergySt().AngleK.Kg = 0.055;
    EnergySt().AngleK.Kh = 0.11;
}

// ---------------------------------------------------------------------------------------------
// Work table, dihedral table, sessions
// ---------------------------------------------------------------------------------------------


void SetDihedArray(const QString& mode)
{
    DihedSetMode = mode;
    if (DihedTab.size() > 0)
        DihedTab.Fill(0);
}

void TidyDihedTab()
{
    if (DihedTab.size() == 0)
        return;
    const long lo = DihedTab.LBound(1), hi = std::min<long>(DihedTab.UBound(1), std::max(DihedTabSize, 0));
    long out = lo;
    for (long k = lo; k <= hi; ++k) {
        if (DihedTab(k, 1) == 0)
            break;
        const int b2 = DihedTab(k, 2), b3 = DihedTab(k, 3);
        bool repeat = false;
        for (long m = lo; m < out && !repeat; ++m) {
            const int c2 = DihedTab(m, 2), c3 = DihedTab(m, 3);
            repeat = (c2 == b2 && c3 == b3) || (c2 == b3 && c3 == b2);
        }
        if (repeat)
            continue;
        if (out != k)
            for (int item = 0; item <= 4; ++item)
                DihedTab(out, item) = DihedTab(k, item);
        ++out;
    }
    for (long k = out; k <= hi; ++k)
        for (int item = 0; item <= 4; ++item)
            DihedTab(k, item) = 0;
}

void ExamDihed() {}

} // namespace qb
