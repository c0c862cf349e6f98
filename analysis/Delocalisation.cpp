// Delocalisation and aromaticity. The ring walk, the Hueckel classes and the indices are not
// built yet: this keeps the contract of the analysis (the candidates are found and the result
// tables start empty, so no atom is reported aromatic or delocalised) until they are.
#include "analysis/Delocalisation.h"
#include "dialogue/Ask.h"
#include "analysis/AnalysisState.h"

#include "model/Globals.h"
#include "dialogue/DialogueState.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"

namespace qb {

void DelocAromatic(QString& molecule, int& show)
{
    (void)show;
    int sel = 0, first = -1, last = 0;
    SelectMolAB(sel, molecule, first, last, 0);
    if (sel < 1 || first < 1) return;
    const int cumulCount = CumulAtoms.InBounds(CumulAtomsDim) ? CumulAtoms(CumulAtomsDim) : 0;
    int candidates = 0;
    for (int a = first; a <= last; ++a) {
        AromRingSize(a) = 0;
        if (AtomType(a) > LastHeavyType || PiStatus(a) <= 1) continue;
        bool cumul = false;
        for (int c = 1; c <= cumulCount && c < CumulAtomsDim; ++c)
            if (CumulAtoms(c) == a) cumul = true;
        if (!cumul) ++candidates;
    }
    for (int k = first; k <= last && k <= AromIdx.UBound(); ++k) AromIdx(k) = 0;
    DelocIdx.ReDim(0, candidates + 20, 1, 2);
}

void DelocWarn(QString& mode)
{
    if (mode == QLatin1String("warn")) {
        if (XtalData == 1) XtalData = 0;
        while (DelocDetectDef != NayStr) {
            mode = Ask({.line1 = QStringLiteral("Energy Minimizations/measurements are best done with the DELOCALIZATION toggle turned off,"),
                 .line2 = QStringLiteral("removing structure compensations. Select OFF to turn this toggle off, before proceeding."),
                 .answers = {QStringLiteral("OFF"), QStringLiteral("STET")},
                 .hint = QStringLiteral("The DELOCALIZATION toggle is now ON. Selecting STET could cause a crash if there are errors.")}).choice;
            if (QStringLiteral("OFFSTET").contains(IOChoice)) break;
        }
    }
    DelocDetect = DelocDetectDef;
}

} // namespace qb
