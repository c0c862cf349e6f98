/*
 * Binds entries of the hooks table to the construction functions, so code holding only the table
 * can reach them. The lambdas capture nothing, and reference parameters stay references, so what a
 * function writes reaches the caller.
 */
#include "construct/ConstructEntries.h"

#include "construct/AtomStatus.h"
#include "construct/BondLength.h"
#include "construct/ConstructState.h"
#include "construct/Construction.h"
#include "construct/EditAtoms.h"
#include "construct/Elaborate.h"
#include "construct/Fragments.h"
#include "construct/Linking.h"
#include "model/Hooks.h"

namespace qb {

void InstallConstructEntries(Hooks& h)
{
    h.AtomStatus = [](int& atom) { AtomStatus(atom); };
    h.SplitStr = [](int& atom) { SplitStr(atom); };
    // DockType is read at each call, not at installation.
    h.DockedThroughBond = [] { return DockType == QLatin1String("TT"); };
    h.ReviewStr = [](int& count) { ReviewStr(count); };
    h.LinkMols = [] { LinkMols(); };
    h.SetBondLen = [](int i, int j, const QString& code, double factor) { SetBondLen(i, j, code, factor); };
    h.SetBondLen2 = [](int i, int j, double factor, int order) { SetBondLen2(i, j, factor, order); };
    h.CollectSide = [](int x, int fixed, int moved, const QString& code, double value) {
        CollectSide(x, fixed, moved, code, value);
    };
    h.CollectSideBare = [](int x, int fixed, int moved, const QString& code, double value) {
        // CollectSide has no parameter for this, so the flag goes through the shared state. It is
        // lowered right after the call, or later side shifts would go without analysis and
        // redrawing.
        ConstructSt().SideShiftBare = true;
        CollectSide(x, fixed, moved, code, value);
        ConstructSt().SideShiftBare = false;
    };
    h.PickSide = [](int fixed, int moved, const QString& code, double value) { PickSide(fixed, moved, code, value); };
    h.ElabAtoms = [](QString& mode, QString& scope, QString& molecule) { ElabAtoms(mode, scope, molecule); };
}

} // namespace qb
