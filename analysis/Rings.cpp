/*
 * Finds rings through an atom by a recursive walk along the partner table and derives from them
 * whether a bond lies in a ring. RingSearch turns the size class into a depth limit and walks from
 * start's partners in turn; WalkDepth extends the shared RingPath and hands a closure to
 * RingSizeOK, which puts an accepted ring into row 1 of the ring table. RingPathPos and BondInRing
 * read that row, which is good only until the next RingSearch clears it.
 */
#include "analysis/Rings.h"

#include "model/Globals.h"

#include <array>

namespace qb {

namespace {

// One search's working state. The "current path text" of the walk is kept as the atoms it was
// built from (curPath), because only RingText ever shows it and the on-path test can look at
// RingPath directly: the depth-L path text always names RingPath(1..L).
struct RingWalk {
    int start = 0;
    // Greatest depth walked, and so the largest ring that can close.
    int largest = 20;
    QString classWord;
    int best = 0;        // the caller's mode variable: size of the ring accepted last
    int closure = 0;     // size of the last closure (0 after the first accepted ring)
    std::array<int, MaxRingPath + 2> curPath{};
    int curLen = 0;
};

QString PathTextOf(const int* atoms, int count)
{
    QString text;
    text.reserve(count * 5 + 1);
    for (int k = 1; k <= count; ++k) {
        // The closing blank below lets OnPathText find the last atom too: atoms 12, 7 give " 12 7
        // ".
        if (atoms[k] < 1) break;
        text += QLatin1Char(' ');
        text += QString::number(atoms[k]);
    }
    text += QLatin1Char(' ');
    return text;
}

// An atom is on a path text when its digits stand between two blanks (2 is not found in 12).
bool OnPathText(const QString& text, int atom)
{
    return text.contains(QLatin1Char(' ') + QString::number(atom) + QLatin1Char(' '));
}

bool OnRingPath(int atom, int depth)
{
    for (int k = 1; k <= depth; ++k)
        if (RingPath(k) == atom) return true;
    return false;
}

void SetCurrentPath(RingWalk& w, int len)
{
    for (int k = 1; k <= len; ++k) w.curPath[k] = RingPath(k);
    w.curLen = len;
}

QString CurrentPathText(const RingWalk& w)
{
    return PathTextOf(w.curPath.data(), w.curLen);
}

// Walks depth L (2..20). Returns true when the search must end at once.
bool WalkDepth(RingWalk& w, int L)
{
    const int atom = RingPath(L);
    for (int s = 1; s <= MaxLig; ++s) {
        const int next = Ligand(atom, s);
        RingPath(L + 1) = next;
        if (next == 0) return false;
        // At depth 2 a return to start only retraces the first bond, so closures count from depth
        // 3.
        if (L >= 3) {
            if (next == w.start) {
                w.closure = L;
                QString symbols;
                RingSizeOK(w.closure, w.best, symbols, CurrentPathText(w), w.classWord);
            }
            // A RotBondScan needs no ring: the first chain of four different atoms beginning at
            // start ends the search, with its last three atoms selected.
            if (L == 3 && RotBondScan == Yea && RingPath(4) != w.start && RingPath(4) != RingPath(2)) {
                SelAtoms(2) = RingPath(2);
                SelAtoms(3) = RingPath(3);
                SelAtoms(4) = RingPath(4);
                MarkSelAtoms();
                return true;
            }
            // The first accepted ring resets closure to 0, so it does not end the walk here; a
            // later closure does. In the three-ring 1-2-3, path 1-2-3 is accepted, then 1-3-2 is
            // refused as no smaller, closure stays 3 and the search stops.
            if (L <= 4) {
                if ((w.classWord == QLatin1String("min") || DihedScanOn == Yea) && w.closure == L) return true;
            } else if (DihedScanOn == Yea && w.closure > 0) {
                return true;
            }
        }
        // Start is on the path as well, so a closed ring is not walked through again. With largest
        // 10 the last descent is from depth 9 to 10, where a ring of 10 can still close.
        if (L < 20 && L < w.largest && !OnRingPath(next, L) && AtomType(next) <= LastHeavyType) {
            SetCurrentPath(w, L + 1);
            if (WalkDepth(w, L + 1)) return true;
        }
    }
    // Clears the step before backing out; otherwise a shorter ring closed later would be stored
    // with leftover atoms behind it.
    RingPath(L + 1) = 0;
    return false;
}

} // namespace

void RingPathText(QString& text, int count)
{
    std::array<int, MaxRingPath + 2> atoms{};
    const int n = std::min(count, MaxRingPath);
    for (int k = 1; k <= n; ++k) atoms[k] = RingPath(k);
    text = PathTextOf(atoms.data(), n);
}

void RingSizeOK(int& size, int& best, QString& symbols, const QString& pathText, const QString& classWord)
{
    if (size < 3) return;
    symbols.clear();
    const int ringSize = size;
    // The first ring is accepted whatever its class; the class word only decides which later ring
    // replaces it. With best 6, "min" takes a 5 and "medium" takes a 7.
    if (best == 0) {
        size = 0;
    } else {
        bool accept;
        if (classWord == QLatin1String("medium")) accept = best < ringSize && ringSize <= 10;
        else if (classWord == QLatin1String("large")) accept = best < ringSize && ringSize <= 15;
        else if (classWord == QLatin1String("max")) accept = ringSize > best;
        else accept = ringSize < best;
        if (!accept) return;
    }
    best = ringSize;
    int piSum = 0;
    for (int k = 1; k <= ringSize; ++k) {
        symbols += AtomSym(RingPath(k));
        piSum += PiStatus(RingPath(k));
    }
    if (RingAtoms(1, 0) != 0) {
        // Row 2 moves before row 1 so that it is not overwritten; the old row 3 is dropped.
        for (int k = 2; k >= 1; --k) {
            if (RingAtoms(k, 0) == 0) continue;
            for (int j = 0; j <= MaxRingPath; ++j) RingAtoms(k + 1, j) = RingAtoms(k, j);
            RingSyms(k + 1) = RingSyms(k);
            RingPiSum(k + 1) = RingPiSum(k);
            RingText(k + 1) = RingText(k);
        }
    }
    for (int j = 0; j <= MaxRingPath; ++j) RingAtoms(1, j) = 0;
    RingSyms(1) = symbols;
    RingPiSum(1) = piSum;
    RingText(1) = pathText;
    RingAtoms(1, 0) = best;
    // The row runs past the ring: element best + 1 repeats start, as in 1, 2, 3, 1 for a
    // three-ring.
    for (int j = 1; j <= MaxRingPath; ++j) RingAtoms(1, j) = RingPath(j);
}

void RingSearch(int start, int& mode)
{
    if (NumAtoms < 2) return;
    RingWalk w;
    w.start = start;
    switch (mode) {
    case -2: w.classWord = QStringLiteral("min"); w.largest = 4; break;
    case -1: w.classWord = QStringLiteral("min"); w.largest = 5; break;
    case 0: w.classWord = QStringLiteral("medium"); w.largest = 10; break;
    case 1: w.classWord = QStringLiteral("large"); w.largest = 15; break;
    case 2: w.classWord = QStringLiteral("max"); w.largest = 20; break;
    default: w.classWord = QStringLiteral("min"); w.largest = 20; break;
    }
    mode = 0;
    for (int k = 1; k <= MaxRingPath; ++k) RingPath(k) = 0;
    for (int k = 1; k <= 3; ++k) {
        RingText(k).clear();
        for (int j = 0; j <= MaxRingPath; ++j) RingAtoms(k, j) = 0;
    }
    RingPath(1) = start;

    bool stopped = false;
    for (int s = 1; s <= MaxLig && !stopped; ++s) {
        // If the remaining partners all lie on those rings, s stays and its partner is walked
        // anyway.
        if (w.closure != 0) {
            // Skip forward to the first partner that lies on neither of the two newest rings.
            for (int t = s; t <= MaxLig; ++t) {
                const int cand = Ligand(start, t);
                if (cand == 0) break;
                if (!OnPathText(RingText(1), cand) && !OnPathText(RingText(2), cand)) {
                    s = t;
                    break;
                }
            }
        }
        const int next = Ligand(start, s);
        RingPath(2) = next;
        if (next == 0) break;
        SetCurrentPath(w, 2);
        if (AtomType(next) <= LastHeavyType) stopped = WalkDepth(w, 2);
    }
    mode = w.best;
    // A stopped search keeps RingPath as it stood, even when mode comes back 0.
    if (stopped) return;
    if (w.best == 0) {
        RingSyms(1).clear();
        RingText(1).clear();
        RingPiSum(1) = 0;
        for (int k = 1; k <= MaxRingPath; ++k) RingPath(k) = 0;
    }
}

void RingPathPos(int atom, int& position)
{
    position = 0;
    for (int j = 1; j <= MaxRingPath; ++j) {
        const int a = RingAtoms(1, j);
        if (a == 0) return;
        // The first match counts, so start gets position 1 and not that of its closing repeat.
        if (a == atom) {
            position = j;
            return;
        }
    }
}

void BondInRing(int& i, int& j, QString& flag)
{
    const int highest = flag == QLatin1String("MaxRing") ? 2 : 1;
    flag = NayStr;
    for (int k = 1; k <= DihedTabSize; ++k) {
        if (!DihedTab.InBounds(k, 2) || DihedTab(k, 1) == 0) break;
        if (DihedTab(k, 0) > 0) {
            // A match in the dihedral table answers "NAY" without any search.
            if (DihedTab(k, 2) == j) return;
            if (DihedTab(k, 2) == i) {
                std::swap(i, j);
                return;
            }
        }
    }
    // RingSearch would leave size at -2 here, which would pass for a ring found.
    if (NumAtoms < 2) return;
    auto tryFrom = [&](int from, int other) {
        // The first class that yields a ring settles this end, whether or not the ring holds the
        // other atom; the second call then tries from the other end.
        for (int m = -2; m <= highest; ++m) {
            int size = m;
            RingSearch(from, size);
            if (size != 0) {
                int pos = 0;
                RingPathPos(other, pos);
                if (pos != 0) flag = YeaStr;
                return;
            }
        }
    };
    tryFrom(i, j);
    if (flag == YeaStr) return;
    tryFrom(j, i);
}

} // namespace qb
