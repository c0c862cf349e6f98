// The dihedral array and its loading from the bonding tables.
#include "energy/DihedArray.h"

#include "analysis/BondWindows.h"
#include "analysis/Rings.h"
#include "model/Globals.h"
#include "platform/Text.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace qb {

namespace {

// Builds the dihedral table from the ligand lists, packs it and lists it as text. SetDihedArray
// picks a loader by mode name; a full load takes the terminal set first, then FindRotBonds appends
// entries around each non-metal atom, and TidyDihedTab packs the result. An item 1 of 0 marks a
// free entry, and the search, the count and the packing rest on that. Ligand scans stop at the
// first 0. NonMetal tests for atom 0 first, so AtomType is not asked about an empty slot.
bool NonMetal(int a) { return a > 0 && AtomType(a) <= LastHLpType; }

long Entries() { return DihedTab.size() > 0 ? DihedTab.UBound(1) : 0; }

// Room for entry e: the table doubles when a structure needs more (a quaternary centre alone
// gives six entries), so no entry is ever written past its end.
void Room(long e)
{
    if (DihedTab.size() == 0) {
        DihedTab.ReDim(1, std::max<long>(e, std::max(2L * MaxAtoms, 8L)), 0, 4);
    } else if (e > DihedTab.UBound(1)) {
        DihedTab.ReDimPreserve(1, std::max(e, 2 * DihedTab.UBound(1)), 0, 4);
    }
    DihedTabSize = static_cast<int>(DihedTab.UBound(1));
}

void ClearEntry(long e)
{
    for (int item = 0; item <= 4; ++item)
        DihedTab(e, item) = 0;
}

// The first entry whose item 1 is 0.
long FirstEmpty()
{
    // Only item 1 is looked at, so the entry returned may still hold other atoms; the callers
    // clear it first. When a table of 40 entries is full, it is enlarged and 41 is returned.
    for (long e = 1; e <= Entries(); ++e)
        if (DihedTab(e, 1) == 0)
            return e;
    const long next = Entries() + 1;
    Room(next);
    return next;
}

long EntriesInUse()
{
    long n = 0;
    while (n < Entries() && DihedTab(n + 1, 1) != 0)
        ++n;
    return n;
}

int Lig(int a, int s) { return s <= MaxLig ? Ligand(a, s) : 0; }

} // namespace

void SetDihedArray(const QString& mode)
{
    const QString m = mode.trimmed();
    if (m.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0 ||
        m.compare(QLatin1String("Inter"), Qt::CaseInsensitive) == 0) {
        DihedSetMode = m.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0 ? QStringLiteral("All")
                                                                                  : QStringLiteral("Inter");
        LoadAllDiheds();
    } else if (m.compare(QLatin1String("Term"), Qt::CaseInsensitive) == 0) {
        DihedSetMode = QStringLiteral("Term");
        LoadTermDiheds();
    } else if (m.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        DihedSetMode = QStringLiteral("none");
        FlushDihedTab();
    } else {
        DihedSetMode = mode;
    }
}

void LoadAllDiheds()
{
    // Room never shrinks a table, so erasing first brings one that grew for a larger structure
    // back to its starting size.
    DihedTab.Erase();
    Room(std::max(2L * MaxAtoms, 8L));
    LoadTermDiheds();
    FindRotBonds();
    TidyDihedTab();
    AllDihedsLoaded = DihedCount > TermDihedCount ? 1 : 0;
}

void LoadTermDiheds()
{
    FlushDihedTab();
    if (NumAtoms == 0)
        return;
    TermDihedsMol(QStringLiteral("A"));
    if (NumMols == 2)
        TermDihedsMol(QStringLiteral("B"));
    if (Entries() > 0 && DihedTab(1, 1) != 0 && DihedTab(1, 4) != 0) {
        TermDihedsLoaded = 1;
        // The count is complete because the loader leaves no gaps: FirstEmpty gives out the lowest
        // free entry, and an entry that is dropped is always the latest one.
        TermDihedCount = static_cast<int>(EntriesInUse());
    }
    TidyDihedTab();
}

void FlushDihedTab()
{
    if (DihedTab.size() > 0)
        DihedTab.Fill(0);
    TermDihedsLoaded = 0;
    TermDihedCount = 0;
    NumDiheds = 0;
}

void DihedEndAtom(int e, int ringSize)
{
    const int b = DihedTab(e, 2), c = DihedTab(e, 3);
    if (c == 0)
        return;
    // RingPathPos reads the path of the last ring search, so the search around the middle atom
    // must come before this call with no other in between. On the early return item 4 stays 0 and
    // the tidy pass drops the entry.
    if (ringSize == 3 || ringSize == 4) {
        int pos = 0;
        RingPathPos(c, pos);
        if (pos > 0)
            return;
    }
    for (int s = 1; s <= MaxLig; ++s) {
        const int l = Lig(c, s);
        if (l == 0)
            break;
        if (l != b && NonMetal(l)) {
            DihedTab(e, 4) = l;
            return;
        }
    }
}

void FindRotBonds()
{
    if (NumAtoms == 0)
        return;
    Room(1);
    long e = EntriesInUse();
    DihedCount = static_cast<int>(e);
    RotBondScan = Yea;
    std::vector<std::pair<int, int>> ranges{{1, LastAtomA}};
    if (NumMols == 2)
        ranges.emplace_back(FirstAtomB, LastAtomB);
    for (const auto& [lo, hi] : ranges) {
        for (int a = lo; a <= hi; ++a) {
            if (!NonMetal(a))
                continue;
            int ring = -1;
            RingSearch(a, ring);
            // Each start s pairs the first two non-metals from s on. Partners 5, 7, 9 give 5-7 and
            // 7-9 but not 5-9. With a hydrogen in front, s = 1 and s = 2 find the same pair, and
            // the tidy pass removes the repeat.
            for (int s = 1; s <= MaxLig - 1; ++s) {
                int first = 0, second = 0;
                for (int t = s; t <= MaxLig; ++t) {
                    const int l = Lig(a, t);
                    if (l == 0)
                        break;
                    if (!NonMetal(l))
                        continue;
                    if (first == 0)
                        first = l;
                    else {
                        second = l;
                        break;
                    }
                }
                if (second == 0)
                    break;
                Room(e + 2);
                ClearEntry(e + 1);
                ClearEntry(e + 2);
                DihedTab(e + 1, 1) = first;
                DihedTab(e + 1, 2) = a;
                DihedTab(e + 1, 3) = second;
                DihedEndAtom(static_cast<int>(e + 1), ring);
                // The second entry turns the pair round, so both bonds of a serve as the central
                // one. In a chain 1-2-3-4 atom 2 gives 1-2-3-4 and atom 3 gives 4-3-2-1; these are
                // one dihedral, and tidying keeps the first.
                DihedTab(e + 2, 1) = second;
                DihedTab(e + 2, 2) = a;
                DihedTab(e + 2, 3) = first;
                DihedEndAtom(static_cast<int>(e + 2), ring);
                e += 2;
            }
        }
    }
    DihedCount = static_cast<int>(e);
    RotBondScan = Nay;
    TidyDihedTab();
}

void TermDihedsMol(const QString& name)
{
    int lo = 1, hi = LastAtomA;
    if (name == QLatin1String("B")) {
        lo = FirstAtomB;
        hi = LastAtomB;
    }
    Room(1);
    for (int a = lo; a <= hi && a <= NumAtoms; ++a) {
        if (!NonMetal(a))
            continue;
        const long e = FirstEmpty();
        ClearEntry(e);
        DihedTab(e, 2) = a;
        // a must be terminal among the non-metals (types up to 40, hydrogens not among them):
        // one such partner, b; a hydrogen, lone pair or lone electron on a is item 1.
        int b = 0;
        bool terminal = true;
        for (int s = 1; s <= MaxLig; ++s) {
            const int l = Lig(a, s);
            if (l == 0)
                break;
            if (NonMetal(l)) {
                if (b != 0) {
                    terminal = false;
                    break;
                }
                b = l;
            }
            if (!AtomSym(l).isEmpty() && TermSyms.contains(AtomSym(l)))
                DihedTab(e, 1) = l;
        }
        if (!terminal || b == 0) {
            ClearEntry(e);
            continue;
        }
        DihedTab(e, 3) = b;
        int heavy = 0;
        for (int s = 1; s <= MaxLig; ++s) {
            const int l = Lig(b, s);
            if (l == 0)
                break;
            // Item 4 ends as the last partner seen, hydrogens included. heavy counts a as well, so
            // 2 means that b has one other non-metal and the chain goes on.
            if (l != a) {
                DihedTab(e, 4) = l;
                DihedTab(e, 0) = 1;
            }
            if (NonMetal(l) && ++heavy >= 3)
                break;
        }
        if (heavy != 2) {
            // An entry without its first atom is empty: nothing of it is kept.
            if (DihedTab(e, 1) == 0)
                ClearEntry(e);
            continue;
        }
        int c = 0;
        for (int s = 1; s <= MaxLig; ++s) {
            const int l = Lig(b, s);
            if (l == 0)
                break;
            if (l != a && NonMetal(l)) {
                c = l;
                break;
            }
        }
        // If a had no hydrogen, lone pair or lone electron, entry e still has item 1 at 0 and
        // FirstEmpty returns e again: f then replaces it instead of leaving a half-filled entry
        // behind.
        const long f = FirstEmpty();
        ClearEntry(f);
        DihedTab(f, 1) = a;
        DihedTab(f, 2) = b;
        DihedTab(f, 3) = c;
        if (c == 0)
            continue;
        // A bond of high order between unsaturated atoms does not turn. Only the sum is tested:
        // the atoms' pi states stay as the analysis set them.
        double d = 0, ref = 0, frac = 0;
        int order = 0;
        BondOrdFromDist(b, c, d, ref, frac, order);
        // Pi states of 3 and 3 with an order of 3 make 9 and drop the entry; with an order of 2
        // they make 8 and it stays. Only f goes: a filled e about the bond a-b is kept.
        if (order + PiStatus(b) + PiStatus(c) >= 9) {
            ClearEntry(f);
            continue;
        }
        for (int s = 1; s <= MaxLig; ++s) {
            const int l = Lig(c, s);
            if (l == 0)
                break;
            if (l != b) {
                DihedTab(f, 4) = l;
                DihedTab(f, 0) = 2;
                break;
            }
        }
    }
}

void TidyDihedTab()
{
    const long n = Entries();
    long last = 0;
    for (long e = n; e >= 1; --e)
        if (DihedTab(e, 1) != 0) {
            last = e;
            break;
        }
    if (last == 0) {
        FlushDihedTab();
        return;
    }
    // One pass over every entry, the last included: an incomplete entry goes, and of entries with
    // the same four atoms in either order the first stays.
    QSet<QString> seen;
    long out = 0;
    for (long e = 1; e <= last; ++e) {
        const std::array<int, 4> at{DihedTab(e, 1), DihedTab(e, 2), DihedTab(e, 3), DihedTab(e, 4)};
        if (at[0] == 0 || at[1] == 0 || at[2] == 0 || at[3] == 0)
            continue;
        // The stars keep the numbers apart; without them atoms 1, 23 and 12, 3 would give the same
        // text.
        const QString key = QStringLiteral("*%1*%2*%3*%4*").arg(at[0]).arg(at[1]).arg(at[2]).arg(at[3]);
        const QString rev = QStringLiteral("*%1*%2*%3*%4*").arg(at[3]).arg(at[2]).arg(at[1]).arg(at[0]);
        if (seen.contains(key) || seen.contains(rev))
            continue;
        seen.insert(key);
        ++out;
        // out never runs ahead of e, so copying down cannot overwrite an entry not yet read.
        if (out != e)
            for (int item = 0; item <= 4; ++item)
                DihedTab(out, item) = DihedTab(e, item);
    }
    // Clearing to the end of the table restores the rule that a 0 in item 1 follows the last
    // entry; EntriesInUse and FirstEmpty depend on it.
    for (long e = out + 1; e <= n; ++e)
        ClearEntry(e);
    NumDiheds = static_cast<int>(out);
}

QStringList DihedArrayLines()
{
    QStringList lines;
    for (long e = 1; e <= Entries(); ++e) {
        QString line;
        bool any = false;
        for (int item = 1; item <= 4; ++item) {
            line += plat::Str(DihedTab(e, item));
            // All four atoms are tested, so an entry with item 1 at 0 but other atoms set is
            // listed too.
            any = any || DihedTab(e, item) != 0;
        }
        if (any)
            lines << line;
    }
    return lines;
}

} // namespace qb
