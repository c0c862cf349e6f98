// Changing one bond's length: the moved end carries its terminal atoms (H, D, lp, le) along.
#include "construct/BondLength.h"

#include "construct/AtomPick.h"
#include "construct/ConstructState.h"

#include "analysis/Analyse.h"
#include "dialogue/Ask.h"
#include "dialogue/DialogueState.h"
#include "display/AtomDraw.h"
#include "display/Redisplay.h"
#include "model/Constants.h"
#include "platform/Text.h"

#include <cmath>
#include <vector>

#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "model/Globals.h"
#include "dialogue/NumberHelpers.h"

namespace qb {

namespace {

// Moves atom a by (dx, dy, dz) and every terminal partner of a except `keep` with it.
void ShiftWithTerminals(int a, double dx, double dy, double dz, int keep)
{
    AtomX(a) += dx;
    AtomY(a) += dy;
    AtomZ(a) += dz;
    for (int s = 1; s <= MaxLig; ++s) {
        const int k = Ligand(a, s);
        if (k == 0)
            break;
        // The fixed end of the bond never travels with the moved end, even when it is terminal.
        if (k == keep || !TermSyms.contains(AtomSym(k)) || AtomSym(k).isEmpty())
            continue;
        AtomX(k) += dx;
        AtomY(k) += dy;
        AtomZ(k) += dz;
    }
}

// Moves `moved` along the line from `fixed` to f times its present offset, with its terminals.
void ScaleFrom(int fixed, int moved, double f)
{
    const double nx = AtomX(fixed) + (AtomX(moved) - AtomX(fixed)) * f;
    const double ny = AtomY(fixed) + (AtomY(moved) - AtomY(fixed)) * f;
    const double nz = AtomZ(fixed) + (AtomZ(moved) - AtomZ(fixed)) * f;
    ShiftWithTerminals(moved, nx - AtomX(moved), ny - AtomY(moved), nz - AtomZ(moved), fixed);
}

} // namespace

void SetBondLen(int i, int j, const QString& code, double factor)
{
    double d = 0;
    AtomDist(i, j, d);
    const double len = PlainRefBondLen(i, j, code);
    // Two atoms on one spot give no direction, and a pair without a reference length has no
    // target: both leave the atoms where they are rather than stacking j onto i.
    if (d == 0.0 || len == 0.0)
        return;
    ScaleFrom(i, j, len * factor / d);
}

void SetBondLen2(int i, int j, double factor, int order)
{
    const double len = PlainRefBondLen(i, j, LngStr(order)) * factor;
    double d = 0;
    AtomDist(i, j, d);
    if (d == 0.0 || len == 0.0)
        return;
    ScaleFrom(i, j, 1.0 + 0.5 * (len - d) / d);
    double d2 = 0;
    AtomDist(i, j, d2);
    if (d2 == 0.0)
        return;
    ScaleFrom(j, i, 1.0 + 0.5 * (len - d) / d2);
}

void MoveToDist(int i, int j, double dist)
{
    double d = 0;
    AtomDist(i, j, d);
    if (d == 0.0)
        return;
    const double f = dist / d;
    AtomX(j) = AtomX(i) + (AtomX(j) - AtomX(i)) * f;
    AtomY(j) = AtomY(i) + (AtomY(j) - AtomY(i)) * f;
    AtomZ(j) = AtomZ(i) + (AtomZ(j) - AtomZ(i)) * f;
}

} // namespace qb

// ---------------------------------------------------------------------------------------------
// Bond sides
// ---------------------------------------------------------------------------------------------

namespace qb {

namespace {

int& Count() { return ConstructSt().SideCount; }

bool Terminal(int a) { return a != 0 && !AtomSym(a).isEmpty() && TermSyms.contains(AtomSym(a)); }

void ClearSide()
{
    if (SideList.UBound() < AtomDim) SideList.ReDimPreserve(0, AtomDim);
    for (long k = 0; k <= SideList.UBound(); ++k) SideList(k) = 0;
    Count() = 0;
}

bool InSide(int a)
{
    for (int k = 1; k <= Count(); ++k)
        if (SideList(k) == a) return true;
    return false;
}

void Append(int a)
{
    if (Count() + 1 >= SideList.UBound()) SideList.ReDimPreserve(0, SideList.UBound() * 2 + 2);
    SideList(++Count()) = a;
}

// Heavy partners (types up to LastHeavyType) of `around` other than `except`, and theirs other
// than `around`, added to the exclusions.
void ExcludeNeighbourhood(int around, int except, std::vector<char>& excluded)
{
    for (int s = 1; s <= MaxLig; ++s) {
        const int l = Ligand(around, s);
        if (l == 0) break;
        if (l == except || AtomType(l) > LastHeavyType) continue;
        excluded[static_cast<size_t>(l)] = 1;
        for (int t = 1; t <= MaxLig; ++t) {
            const int m = Ligand(l, t);
            if (m == 0) break;
            if (m != around && AtomType(m) <= LastHeavyType) excluded[static_cast<size_t>(m)] = 1;
        }
    }
}

void Mark(int a) { DrawAtomCircle(a, 0.165, -1); }

} // namespace

int SideCount() { return Count(); }

void CollectSide(int x, int fixed, int moved, const QString& code, double value)
{
    ClearSide();
    std::vector<char> excluded(static_cast<size_t>(AtomDim) + 2, 0);
    std::vector<char> listed(static_cast<size_t>(AtomDim) + 2, 0);
    const auto add = [&](int a) {
        Append(a);
        listed[static_cast<size_t>(a)] = 1;
    };
    // The codes are matched whole: a part of one ("AC", "KA") is no command of its own.
    static const QStringList sideCodes = {QStringLiteral("DOCK"), QStringLiteral("DOCKA"), QStringLiteral("CB"),
                                          QStringLiteral("CA"), QStringLiteral("RB")};
    if (fixed == 0) {
        if (moved == 0) return;
        add(moved);
    } else if (sideCodes.contains(CurCmd)) {
        add(moved);
        excluded[static_cast<size_t>(fixed)] = 1;
        if (x > 0) excluded[static_cast<size_t>(x)] = 1;
        ExcludeNeighbourhood(fixed, moved, excluded);
    } else {
        add(fixed);
        add(moved);
        if (x > 0) {
            excluded[static_cast<size_t>(x)] = 1;
            ExcludeNeighbourhood(x, fixed, excluded);
        }
    }
    const bool ring = CurCmd == QLatin1String("RB");
    for (int t = 1; t <= Count(); ++t) {
        const int a = SideList(t);
        for (int s = 1; s <= MaxLig; ++s) {
            const int l = Ligand(a, s);
            if (l == 0) break;
            if (listed[static_cast<size_t>(l)] || excluded[static_cast<size_t>(l)]) continue;
            add(l);
            if (ring) Mark(l);
        }
    }
    if (CurCmd == QLatin1String("FRX") || CurCmd.contains(QLatin1String("RB")) || CurCmd == QLatin1String("MINMDH"))
        return;
    ShiftSide(fixed, moved, code, value);
}

void ShiftSide(int fixed, int moved, const QString& code, double value)
{
    if (moved == 0) return;
    const double x0 = AtomX(moved), y0 = AtomY(moved), z0 = AtomZ(moved);
    const bool dock = CurCmd == DockAutoCode;
    if (dock) MoveToDist(fixed, moved, value);
    else SetBondLen(fixed, moved, code, value);
    const double dx = AtomX(moved) - x0, dy = AtomY(moved) - y0, dz = AtomZ(moved) - z0;
    for (int k = 2; k <= Count(); ++k) {
        const int a = SideList(k);
        if (a == moved || a == fixed || a == 0) continue;
        // The moved atom's terminal partners have travelled with it already.
        bool carried = false;
        if (!dock)
            for (int s = 1; s <= MaxLig && Ligand(moved, s) != 0; ++s)
                if (Ligand(moved, s) == a && Terminal(a)) carried = true;
        if (carried) continue;
        AtomX(a) += dx;
        AtomY(a) += dy;
        AtomZ(a) += dz;
    }
    if (CurCmd != QLatin1String("CA") && !ConstructSt().SideShiftBare) {
        AnalyseStr(0);
        ReDisplay();
    }
}

void PickSide(int fixed, int moved, const QString& code, double value)
{
    ClearSide();
    if (moved == 0) return;
    Append(moved);
    const int limit = AtomDim - 6;
    if (MaxLig >= 2 && Ligand(moved, 2) != 0) {
        bool reached = false;
        // The split runs under "FRX" inside the fragmentation "FR": both pick a new structure.
        const bool fragment = CurCmd == QLatin1String("FR") || CurCmd == QLatin1String("FRX");
        // One pick: its terminal partners come along; a heavy partner keeps the pick open.
        const auto take = [&](int p) {
            bool open = false;
            int terminals = 0;
            for (int s = 1; s <= MaxLig; ++s) {
                const int l = Ligand(p, s);
                if (l == 0) break;
                if (l == fixed) continue;
                if (l == moved) {
                    reached = true;
                    continue;
                }
                if (!InSide(l) && Terminal(l)) {
                    Append(l);
                    Mark(l);
                    if (p == moved) ++terminals;
                }
                if (AtomType(l) <= LastHLpType) open = true;
                if (p == moved && terminals == 3 && CurCmd == QLatin1String("CB")) reached = true;
            }
            return open;
        };
        bool open = take(moved);
        bool picked = true;
        for (;;) {
            if (Count() >= limit || (picked && reached && !open)) break;
            const int r = limit - Count();
            if (r <= 4) {
                Question q;
                q.line1 = QStringLiteral("Only") + plat::Str(r) + QStringLiteral(" more atoms can be chosen.");
                q.mode = 0;
                Ask(q);
            }
            Question q;
            if (fragment) {
                q.line1 = QStringLiteral("Identify contiguous atoms for the new structure, EXCEPT H, lp or le");
                q.line2 = ClickEnterStr + QStringLiteral("the next atom.");
            } else {
                q.line1 = QStringLiteral("Identify any atom to be moved along with rotating axis atom") + plat::Str(moved) +
                          QStringLiteral(", EXCEPT H, lp or le");
                q.line2 = ClickEnterStr + QStringLiteral("the next movable atom.");
            }
            q.mode = 1;
            // The leading number: an atom clicked in the picture leaves "4 C" in the box.
            const int p = PickedAtom(Ask(q).typed);
            if (p <= 0) {
                Question t;
                t.line1 = QStringLiteral("No other atom selected. Terminate selection process?");
                t.answers = {QStringLiteral("Yes"), QStringLiteral("No")};
                t.mode = 0;
                if (Ask(t).choice == QLatin1String("Yes")) break;
                picked = false;
                continue;
            }
            // A number outside the structure, or the fixed atom, is no pick: ask again.
            if (p > NumAtoms || p == fixed) {
                picked = false;
                continue;
            }
            Mark(p);
            if (!InSide(p)) Append(p);
            open = take(p);
            picked = true;
        }
    }
    if (CurCmd == QLatin1String("RB") || CurCmd == QLatin1String("FRX")) return;
    ShiftSide(fixed, moved, code, value);
}

} // namespace qb
