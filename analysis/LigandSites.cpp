/*
 * Counts the ligand sites around one atom and judges whether its bonding is mainly pi. DelocCount
 * walks the atom's partners and sorts them by pi status and by their own further partners. A
 * partner adds a whole site, a fraction of one or nothing, and the fractions are rounded into the
 * totals only after the walk.
 */
#include "analysis/LigandSites.h"

#include "analysis/Analyse.h"
#include "analysis/BondWindows.h"
#include "model/Globals.h"

#include <cmath>

namespace qb {

namespace {

int NearestWhole(double x) { return static_cast<int>(std::nearbyint(x)); }

struct Order {
    int order = 0;
    double frac = 0;
};

Order OrderAndFrac(int i, int j)
{
    Order o;
    // Empty partner slots hold 0 and give order 0 here, so the caller can pass them without
    // testing first.
    if (i == 0 || j == 0) return o;
    double d = 0, r = 0;
    BondOrdFromDist(i, j, d, r, o.frac, o.order);
    return o;
}

} // namespace

void DelocCount(int atom, int& total, int& flag, int& pairs)
{
    total = 0;
    pairs = 0;
    if (AnalysisDone == 0) {
        total = NearestWhole(AtomRad(3, atom));
        return;
    }
    const QString piDonors = QStringLiteral("ONS") + PlanarCSym;
    int pi = 0, sigma = 0;
    double frac = 0;
    for (int s = 1; s <= MaxLig; ++s) {
        const int y = Ligand(atom, s);
        if (y == 0 || LoneSyms.contains(AtomSym(y))) continue;
        int place[5] = {y, 0, 0, 0, 0};
        int filled = 0;
        for (int t = 1; t <= MaxLig && filled < 4; ++t) {
            const int n = Ligand(y, t);
            if (n == 0) break;
            if (n == atom) continue;
            place[++filled] = n;
        }
        const Order xy = OrderAndFrac(atom, y);
        const Order y1 = OrderAndFrac(y, place[1]);
        const Order x1 = OrderAndFrac(atom, place[1]);
        const Order x2 = OrderAndFrac(atom, place[2]);
        if (piDonors.contains(AtomSym(y))) {
            if (PiStatus(y) == 1) {
                ++total;
                ++sigma;
            } else if (place[2] == 0 && y1.order > 1) {
                ++total;
                ++pi;
                if (xy.frac >= 1.5 && y1.frac >= 1.5) ++pairs;
            } else if (PiStatus(y) >= 2 && place[2] != 0 && place[3] == 0) {
                if (x1.order == 0 && x2.order == 0) {
                    ++total;
                    ++pi;
                }
            } else if (PiStatus(y) >= 2 && place[3] != 0) {
                if (x1.order == 1 || x2.order == 1) {
                    // Partners bound side-on together make one site: six atoms of a six-membered
                    // aromatic ring add 6 x 1/6 = 1. The 0.251 and 0.51 sit just above a quarter
                    // and a half because NearestWhole takes an exact 0.5 to 0, while 2 x 0.251 =
                    // 0.502 gives 1.
                    if (PiSymbol(y) == 2) frac += AromRingSize(y) > 0 ? 1.0 / AromRingSize(y) : 0.251;
                    else if (PiSymbol(y) == 0) frac += 0.51;
                }
            } else if (PiStatus(y) >= 2) {
                ++total;
                ++sigma;
            }
        } else {
            ++total;
            if (PiStatus(y) == 1) ++sigma;
            else if (PiStatus(y) > 1) ++pi;
        }
    }
    const int piWhole = NearestWhole(pi + frac);
    total = NearestWhole(total + frac);
    if (total == 0) total = 1;
    const double share = (piWhole + sigma) == 0 ? 0 : static_cast<double>(piWhole) / (piWhole + sigma);
    // An even split counts as pi: one pi and one sigma site give 0.5, so flag is 1 even without
    // pairs.
    flag = share < 0.5 ? 0 : (pairs == 0 ? 1 : pairs);
}

} // namespace qb
