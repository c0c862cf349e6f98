// Delocalisation and aromaticity, found from geometry alone: pi atoms joined by bonds short enough
// to be multiple bonds, the rings such bonds close (walked greedily, never backtracking), the
// Hueckel class and aromaticity index of each ring, and the open delocalised system in chain order.
//
// The candidate table keeps each candidate's multiple-bond partners in a list of their own, so a
// candidate with many short contacts (a metal cluster, a crystal packing) never writes past its
// entry; the rules still read the first three or four partners only, as the walks need.
#include "analysis/Delocalisation.h"
#include "analysis/GridCell.h"
#include "dialogue/Ask.h"
#include "analysis/AnalysisState.h"
#include "analysis/BondWindows.h"
#include "analysis/Charges.h"
#include "analysis/Connectivity.h"

#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/Hooks.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace qb {

namespace {

// Walk states, held in PiSymbol while the rings are walked.
constexpr int NotWalked = 3, Walked = 4, RingLeft = 5, RingAgain = 6;

struct Candidate {
    int atom = 0;
    int work = 0;                 // the working partner count
    std::vector<int> partners;    // multiple-bond partners in the order found
    int listed = 0;               // the partner count at listing
    int Partner(size_t k) const { return k < partners.size() ? partners[k] : 0; }
};

void Circle(int atom, int show)
{
    if (show == 1 && HooksSt().DrawAtomCircle) HooksSt().DrawAtomCircle(atom, 0.165, -1);
}



// For each position of the list, the other positions (ascending) whose atoms lie close enough to
// form a bond of some order: cells as wide as the longest bond two of these atoms can form (the
// widest window of BondOrdFromDist, a little widened), so only atoms of the 27 cells around an
// atom are measured, and those measured farther apart are left out too. A pair beyond that length
// is no bond of any order and BondOrdFromDist returns at its distance test, so leaving it out
// changes nothing. Empty when the geometry allows no grid; the caller then visits every pair.
std::optional<std::vector<std::vector<int>>> NearPositions(const std::vector<int>& atoms)
{
    if (!(UnitToAng > 0.0) || !std::isfinite(UnitToAng)) return std::nullopt;
    double rmax = 0.0;
    for (const int a : atoms) {
        const double r = AtomRad(1, a);
        if (!std::isfinite(r) || r <= 0.0) return std::nullopt;
        rmax = std::max(rmax, r);
    }
    const double tol = DelocDetect == DelocMode::Yea ? std::max(BondTol, 0.0) : 0.0;
    const double cutAng = ((1.0 + std::max(CovRadAdj, 0.0)) * 2.0 * rmax + 0.0001) * (1.0 + tol) * 1.001 + 1e-6;
    const double cell = cutAng / UnitToAng;
    if (!std::isfinite(cell) || cell <= 0.0) return std::nullopt;
    std::vector<CellKey> keys;
    std::unordered_map<CellKey, std::vector<int>, CellHash> cells;
    for (size_t p = 0; p < atoms.size(); ++p) {
        const int a = atoms[p];
        double c[3] = {AtomX(a) / cell, AtomY(a) / cell, AtomZ(a) / cell};
        for (const double v : c)
            if (!std::isfinite(v) || std::fabs(v) > 1e15) return std::nullopt;
        const CellKey k{static_cast<std::int64_t>(std::floor(c[0])), static_cast<std::int64_t>(std::floor(c[1])),
                        static_cast<std::int64_t>(std::floor(c[2]))};
        keys.push_back(k);
        cells[k].push_back(static_cast<int>(p));
    }
    std::vector<std::vector<int>> near(atoms.size());
    for (size_t p = 0; p < atoms.size(); ++p) {
        const CellKey k = keys[p];
        const int a = atoms[p];
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    const auto it = cells.find({k.x + dx, k.y + dy, k.z + dz});
                    if (it == cells.end()) continue;
                    for (const int q : it->second) {
                        if (q == static_cast<int>(p)) continue;
                        const int b = atoms[static_cast<size_t>(q)];
                        const double ex = AtomX(a) - AtomX(b), ey = AtomY(a) - AtomY(b), ez = AtomZ(a) - AtomZ(b);
                        if (std::sqrt(ex * ex + ey * ey + ez * ez) * UnitToAng < cutAng) near[p].push_back(q);
                    }
                }
        std::sort(near[p].begin(), near[p].end());
    }
    return near;
}

bool IsJoined(const PartnerPairs& joined, int a, int b) { return joined.count({std::min(a, b), std::max(a, b)}) != 0; }

bool IsMultiplePartner(int a, int b, const PartnerPairs& joined)
{
    double d = 0, reflen = 0, frac = 0;
    int order = 0;
    BondOrdFromDist(a, b, d, reflen, frac, order);
    return order >= 2 || IsJoined(joined, a, b);
}

bool Bonded(int a, int b)
{
    for (int s = 1; s <= MaxLig; ++s)
        if (Ligand(a, s) == b) return true;
    return false;
}

// Five-membered rings whose pi system a lone pair completes: an oxygen, sulfur or nitrogen with
// no multiple bond (furan, thiophene, pyrrole's N-H, indole) between the two ends of a diene,
// X-A=C-D=B. Bond lengths alone never make X a pi atom nor its bonds multiple, and the middle
// bond C-D of an unevenly delocalised ring (furan's 1.43 A) falls in the single window too, so
// the ring could not close. Such a donor joins the candidates with A and B as its partners, and C
// and D become partners of each other; nothing else about the walk changes.
struct DonorRings {
    std::vector<std::pair<int, int>> symbols;  // each donor with the symbol state it came with
    PartnerPairs joined;                       // partner pairs that are no multiple bond
    bool IsDonor(int a) const
    {
        return std::any_of(symbols.begin(), symbols.end(), [a](const auto& d) { return d.first == a; });
    }
    void Join(int a, int b) { joined.insert({std::min(a, b), std::max(a, b)}); }
};

DonorRings FindDonorRings(int first, int last, const std::vector<char>& isPi)
{
    DonorRings found;
    const auto pi = [&](int a) { return a >= first && a <= last && isPi[static_cast<size_t>(a)]; };
    const auto ligands = [](int a) {
        std::vector<int> r;
        for (int s = 1; s <= MaxLig; ++s)
            if (const int l = Ligand(a, s); l != 0) r.push_back(l);
        return r;
    };
    for (int x = first; x <= last; ++x) {
        if (pi(x) || AtomType(x) > LastHeavyType || PiStatus(x) != 1) continue;
        QString sym = AtomSym(x);
        sym = StripPiMark(sym);
        if (sym != QLatin1String("O") && sym != QLatin1String("S") && sym != QLatin1String("N")) continue;
        std::vector<int> ends;
        for (const int l : ligands(x))
            if (pi(l)) ends.push_back(l);
        bool donor = false;
        for (size_t i = 0; i < ends.size(); ++i)
            for (size_t j = i + 1; j < ends.size(); ++j) {
                const int a = ends[i], b = ends[j];
                bool closed = false;
                for (const int c : ligands(a)) {
                    if (closed || !pi(c) || c == x || c == b || BondOrderOf(a, c) < 2) continue;
                    for (const int d : ligands(b)) {
                        if (!pi(d) || d == x || d == a || d == c || !Bonded(c, d) || BondOrderOf(b, d) < 2) continue;
                        found.Join(x, a);
                        found.Join(x, b);
                        found.Join(c, d);
                        closed = donor = true;
                        break;
                    }
                }
            }
        if (donor) found.symbols.emplace_back(x, PiSymbol(x));
    }
    return found;
}

} // namespace

std::vector<std::vector<int>> MultiBondPartnersAllPairs(const std::vector<int>& atoms, const PartnerPairs& joined)
{
    std::vector<std::vector<int>> partners(atoms.size());
    for (size_t e = 0; e < atoms.size(); ++e)
        for (size_t f = 0; f < atoms.size(); ++f)
            if (atoms[f] != atoms[e] && IsMultiplePartner(atoms[e], atoms[f], joined)) partners[e].push_back(atoms[f]);
    return partners;
}

std::vector<std::vector<int>> MultiBondPartners(const std::vector<int>& atoms, const PartnerPairs& joined)
{
    const auto near = NearPositions(atoms);
    if (!near) return MultiBondPartnersAllPairs(atoms, joined);
    std::unordered_map<int, int> positionOf;
    for (size_t p = 0; p < atoms.size(); ++p) positionOf.emplace(atoms[p], static_cast<int>(p));
    std::vector<std::vector<int>> partners(atoms.size());
    std::vector<int> visit;
    for (size_t e = 0; e < atoms.size(); ++e) {
        visit = (*near)[e];
        // Joined pairs are bonded, so near; they are added all the same, whatever their length.
        for (const auto& [a, b] : joined) {
            const int other = a == atoms[e] ? b : b == atoms[e] ? a : 0;
            if (const auto it = positionOf.find(other); other != 0 && it != positionOf.end()) visit.push_back(it->second);
        }
        std::sort(visit.begin(), visit.end());
        visit.erase(std::unique(visit.begin(), visit.end()), visit.end());
        for (const int f : visit) {
            const int b = atoms[static_cast<size_t>(f)];
            if (b != atoms[e] && IsMultiplePartner(atoms[e], b, joined)) partners[e].push_back(b);
        }
    }
    return partners;
}

double DelocBondShare(int i, int j, double& ref)
{
    double d = 0, reflen = 0, frac = 0;
    int order = 0;
    BondOrdFromDist(i, j, d, reflen, frac, order);
    if (order < 2) return -1;
    RefBondLen(i, j, order == 2 ? QStringLiteral("2#") : QStringLiteral("3#"), ref);
    double dlong = 0, dshort = 0;
    BondOrdBounds(order, i, j, dlong, dshort);
    const double span = dlong - ref;
    // A window that ends at its own reference leaves no room to fall short of it.
    if (span <= 0) return std::fabs(d - ref) == 0 ? 1.0 : 0.0;
    return 1.0 - std::min(std::fabs(d - ref) / span, 1.0);
}

namespace {

double IndexFromSum(double sum, int divisor)
{
    double index = divisor > 0 ? sum / divisor : 0;
    RoundTo(index, 4);
    return index;
}

} // namespace

double DelocIndexOfAllPairs(const std::vector<int>& atoms, int divisor)
{
    double sum = 0, ref = 0;
    for (size_t a = 0; a < atoms.size(); ++a)
        for (size_t b = a + 1; b < atoms.size(); ++b) {
            const double share = DelocBondShare(atoms[a], atoms[b], ref);
            if (share >= 0) sum += share;
        }
    return IndexFromSum(sum, divisor);
}

double DelocIndexOf(const std::vector<int>& atoms, int divisor)
{
    const auto near = NearPositions(atoms);
    if (!near) return DelocIndexOfAllPairs(atoms, divisor);
    // The same shares added in the same order: only pairs too far apart for any bond are left out.
    double sum = 0, ref = 0;
    for (size_t a = 0; a < atoms.size(); ++a)
        for (const int b : (*near)[a]) {
            if (b <= static_cast<int>(a)) continue;
            const double share = DelocBondShare(atoms[a], atoms[static_cast<size_t>(b)], ref);
            if (share >= 0) sum += share;
        }
    return IndexFromSum(sum, divisor);
}

QString HuckelClass(const std::vector<QString>& symbols)
{
    const int n = static_cast<int>(symbols.size());
    QString hetero;
    for (const QString& s : symbols)
        if (s != QLatin1String("C")) hetero += s;
    const int k = ((n - 2) % 4 + 4) % 4;
    if (hetero.isEmpty()) {
        static const char* const plain[] = {"Huckel system", "mono-cation", "di-anion or di-cation", "mono-anion"};
        return QString::fromLatin1(plain[k]);
    }
    if (n % 2 != 0) return QString::fromLatin1(k == 3 ? "Huckel system" : "mono-cation");
    if (k == 0)
        return hetero.contains(QLatin1Char('S')) || hetero.contains(QLatin1Char('O')) ? QStringLiteral("mono-cation")
                                                                                        : QStringLiteral("Huckel system");
    return QStringLiteral("mono-anion");
}

int DelocEntryCount()
{
    int n = 0;
    while (n + 1 <= DelocIdx.UBound(1) && DelocIdx(n + 1, 1) > 0) ++n;
    return n;
}

namespace {

// The ring atoms leave the open system; the rest close up and are put in chain order, and an open
// system of three atoms or more gets its index. Returns how many atoms it holds.
int CloseOpenSystem(int first, int last, int m)
{
    for (int k = first; k <= last && k <= AromIdx.UBound(); ++k) {
        const int a = AromIdx(k);
        if (a <= 0) continue;
        for (int e = 1; e <= m; ++e)
            if (DelocIdx(e, 1) == a) DelocIdx(e, 1) = DelocIdx(e, 2) = 0;
    }
    auto compact = [&] {
        int n = 0;
        for (int e = 1; e <= m; ++e) {
            if (DelocIdx(e, 1) == 0) continue;
            ++n;
            if (n != e) {
                DelocIdx(n, 1) = DelocIdx(e, 1);
                DelocIdx(n, 2) = DelocIdx(e, 2);
                DelocIdx(e, 1) = DelocIdx(e, 2) = 0;
            }
        }
        return n;
    };
    int n = compact();
    {
        std::vector<std::pair<int, int>> chain;
        constexpr int Used = 10;
        auto inChain = [&](int atom) {
            return std::any_of(chain.begin(), chain.end(), [&](const auto& c) { return c.first == atom; });
        };
        for (int k = 1; k <= m; ++k) {
            if (DelocIdx(k, 2) != 1) continue;
            chain.emplace_back(DelocIdx(k, 1), 1);
            DelocIdx(k, 2) = Used;
            for (int u = 1; u <= m; ++u) {
                const int a = DelocIdx(u, 1);
                if (a == 0 || inChain(a)) continue;
                if (BondOrderOf(chain.back().first, a) < 2) continue;
                chain.emplace_back(a, DelocIdx(u, 2));
                if (DelocIdx(u, 2) == 1) DelocIdx(u, 2) = Used;
            }
        }
        if (static_cast<int>(chain.size()) == n)
            for (int k = 1; k <= n; ++k) {
                DelocIdx(k, 1) = chain[static_cast<size_t>(k - 1)].first;
                DelocIdx(k, 2) = chain[static_cast<size_t>(k - 1)].second;
            }
        for (int k = 1; k <= m; ++k)
            if (DelocIdx(k, 2) == Used) DelocIdx(k, 2) = 1;
        n = compact();
    }
    for (int k = 1; k <= n; ++k)
        if (DelocIdx(k, 1) > last) {
            for (int e = 1; e <= n; ++e) DelocIdx(e, 1) = DelocIdx(e, 2) = 0;
            n = 0;
            break;
        }
    if (n >= 3) {
        std::vector<int> atoms;
        for (int k = 1; k <= n; ++k) atoms.push_back(DelocIdx(k, 1));
        DelocIndex = DelocIndexOf(atoms, n);
        DelocIdx(n + 1, 1) = plat::CInt(DelocIndex * -10000);
        DelocIdx(n + 1, 2) = n;
    }
    return n;
}

} // namespace

void DelocAromatic(QString& molecule, int& show)
{
    int sel = 0, first = -1, last = 0;
    SelectMolAB(sel, molecule, first, last, 0);
    if (sel < 1 || first < 1) return;
    last = std::min(last, NumAtoms);
    const int cumulCount = CumulAtoms.InBounds(CumulAtomsDim) ? CumulAtoms(CumulAtomsDim) : 0;
    // Donors an earlier run made trigonal are read as that run found them.
    std::vector<int>& rescued = AnalysisSt().RescuedDonors;
    for (const int x : rescued)
        if (x >= first && x <= last && PiStatus(x) == 2) PiStatus(x) = 1;
    rescued.erase(std::remove_if(rescued.begin(), rescued.end(), [&](int x) { return x >= first && x <= last; }),
                  rescued.end());
    std::vector<char> isPi(static_cast<size_t>(last) + 1, 0);
    for (int a = first; a <= last; ++a) {
        AromRingSize(a) = 0;
        if (AtomType(a) > LastHeavyType || PiStatus(a) <= 1) continue;
        bool cumul = false;
        for (int c = 1; c <= cumulCount && c < CumulAtomsDim; ++c)
            if (CumulAtoms(c) == a) cumul = true;
        if (!cumul) isPi[static_cast<size_t>(a)] = 1;
    }
    const DonorRings donors = FindDonorRings(first, last, isPi);
    std::vector<Candidate> cand;
    std::vector<int> entryOf(static_cast<size_t>(last) + 1, -1);
    for (int a = first; a <= last; ++a) {
        if (!isPi[static_cast<size_t>(a)] && !donors.IsDonor(a)) continue;
        entryOf[static_cast<size_t>(a)] = static_cast<int>(cand.size());
        cand.push_back({.atom = a});
    }
    const int count = static_cast<int>(cand.size());
    const int m = count + 20;
    for (int k = first; k <= last && k <= AromIdx.UBound(); ++k) AromIdx(k) = 0;
    DelocIdx.ReDim(0, m, 1, 2);
    if (count < 3) return;

    // Multiple-bond partners, each ordered pair asked once from each end.
    {
        std::vector<int> atoms;
        for (const Candidate& e : cand) atoms.push_back(e.atom);
        std::vector<std::vector<int>> partners = MultiBondPartners(atoms, donors.joined);
        for (size_t k = 0; k < cand.size(); ++k) {
            cand[k].partners = std::move(partners[k]);
            cand[k].work = cand[k].listed = static_cast<int>(cand[k].partners.size());
        }
    }
    auto entry = [&](int atom) -> Candidate* {
        if (atom < 1 || atom > last) return nullptr;
        const int k = entryOf[static_cast<size_t>(atom)];
        return k < 0 ? nullptr : &cand[static_cast<size_t>(k)];
    };

    // The open system: every candidate with two or more partners and those partners.
    std::vector<char> inSystem(static_cast<size_t>(last) + 1, 0);
    auto addToSystem = [&](int atom, int partners) {
        inSystem[static_cast<size_t>(atom)] = 1;
        for (int k = 1; k <= count; ++k) {
            if (DelocIdx(k, 1) == atom) return;
            if (DelocIdx(k, 1) == 0) {
                DelocIdx(k, 1) = atom;
                DelocIdx(k, 2) = partners;
                return;
            }
        }
    };
    for (const Candidate& e : cand) {
        if (e.listed < 2) continue;
        addToSystem(e.atom, e.listed);
        for (size_t p = 0; p < 4; ++p) {
            const int y = e.Partner(p);
            if (y == 0) continue;
            const Candidate* f = entry(y);
            addToSystem(y, f ? f->listed : 0);
        }
    }
    int branched = 0;
    for (Candidate& e : cand) {
        if (e.listed < 2) e.work = 0;
        else ++branched;
    }
    if (branched < 3)
        for (const Candidate& e : cand) PiSymbol(e.atom) = inSystem[static_cast<size_t>(e.atom)] ? 2 : 0;

    // Pruning: a candidate whose first three partners together reach fewer than four working
    // partners cannot lie in a ring.
    for (;;) {
        long before = 0, after = 0;
        for (Candidate& e : cand) {
            before += e.work;
            if (e.work >= 2) {
                int sum = 0;
                for (size_t p = 0; p < 3; ++p)
                    if (const Candidate* f = entry(e.Partner(p))) sum += f->work == 3 ? 2 : f->work;
                if (sum < 4) e.work = 0;
            }
            after += e.work;
        }
        if (before == after) break;
    }
    for (const Candidate& e : cand)
        if (e.work < 2 && e.Partner(0) != 0)
            if (Candidate* f = entry(e.Partner(0))) {
                --f->work;
                --f->listed;
            }
    for (int e = 0; e < count - 1; ++e)
        for (int f = e + 1; f < count; ++f)
            if (cand[static_cast<size_t>(e)].work < cand[static_cast<size_t>(f)].work)
                std::swap(cand[static_cast<size_t>(e)], cand[static_cast<size_t>(f)]);
    for (int k = 0; k < count; ++k) entryOf[static_cast<size_t>(cand[static_cast<size_t>(k)].atom)] = k;
    int ringCount = 0;
    while (ringCount < count && cand[static_cast<size_t>(ringCount)].work >= 2) ++ringCount;
    for (int k = 0; k < ringCount; ++k) PiSymbol(cand[static_cast<size_t>(k)].atom) = NotWalked;

    // The ring walks.
    auto anyLeft = [&] {
        for (int k = 0; k < ringCount; ++k) {
            const int s = PiSymbol(cand[static_cast<size_t>(k)].atom);
            if (s == NotWalked || s == RingLeft) return true;
        }
        return false;
    };
    std::vector<int> walk;
    for (;;) {
        Candidate* start = nullptr;
        for (int k = 0; k < ringCount && !start; ++k) {
            Candidate& c = cand[static_cast<size_t>(k)];
            if (c.work >= 2 && PiSymbol(c.atom) == NotWalked) start = &c;
        }
        if (!start) break;
        walk.assign(1, start->atom);
        PiSymbol(start->atom) = Walked;
        Circle(start->atom, show);
        Candidate* cur = start;
        size_t closeAt = 0;
        bool closed = false;
        for (;;) {
            if (cur->work < 2) break;
            int next = 0;
            for (size_t p = 0; p < 3 && !next; ++p)
                if (const int y = cur->Partner(p); y != 0 && PiSymbol(y) == NotWalked) {
                    next = y;
                    PiSymbol(y) = Walked;
                }
            for (size_t p = 0; p < 3 && !next; ++p)
                if (const int y = cur->Partner(p); y != 0 && PiSymbol(y) == RingLeft) {
                    next = y;
                    PiSymbol(y) = RingAgain;
                }
            if (next) {
                walk.push_back(next);
                Circle(next, show);
            }
            cur = entry(walk.back());
            if (!cur) break;
            if (walk.size() >= 3) {
                for (size_t r = 0; r + 2 < walk.size() && !closed; ++r)
                    for (size_t p = 0; p < 3 && !closed; ++p)
                        if (cur->Partner(p) != 0 && cur->Partner(p) == walk[r]) {
                            closed = true;
                            closeAt = r;
                        }
            }
            if (closed || !next || !anyLeft()) break;
        }
        if (!closed) continue;
        const std::vector<int> ring(walk.begin() + static_cast<long>(closeAt), walk.end());
        bool kept = true;
        for (const int a : ring)
            if (const Candidate* c = entry(a); !c || c->listed < 2) kept = false;
        if (!kept) continue;
        const int n = static_cast<int>(ring.size());
        long p = 1;
        while (p <= AromIdx.UBound() && AromIdx(p) != 0) ++p;
        // Fused ring systems can hold more ring records than atoms: the list grows to take them.
        if (p + n + 2 > AromIdx.UBound()) AromIdx.ReDimPreserve(AromIdx.LBound(), p + n + 2);
        AromIdx(p) = -n;
        std::vector<QString> symbols;
        for (const int a : ring) {
            AromIdx(++p) = a;
            PiSymbol(a) = 2;
            AromRingSize(a) = n;
            Candidate* c = entry(a);
            if (--c->work > 1) PiSymbol(a) = RingLeft;
            symbols.push_back(AtomSym(a));
        }
        const double index = DelocIndexOf(ring, n);
        AromIdx(p + 1) = plat::CInt(index * -10000);
        if (p + 2 <= AromIdx.UBound()) AromIdx(p + 2) = 0;
        if (CurCmd == QLatin1String("FA"))
            Ask({.line1 = QStringLiteral("Cyclic delocalized pi-system found. Delocalization Index =") + NumToStr(index * 100) +
                          QStringLiteral("%."),
                 .line2 = QStringLiteral("This ") + HuckelClass(symbols) + QStringLiteral(" will be Aromatic.")});
    }

    // A donor only belongs to the delocalised system through a ring it closes: one left outside
    // every ring keeps the symbol it came with and stays out of the open system.
    for (const auto& [x, symbol] : donors.symbols) {
        if (AromRingSize(x) != 0) {
            // A ring nitrogen with three atom partners (an N-aryl pyrazole's, an indole's N-H)
            // gives the ring its electron pair: it is trigonal and complete with its partners. Left
            // tetrahedral it was given two lone electrons and five partners.
            const auto atom = [](int l) { return !InSet(AtomSym(l), LoneSyms); };
            if (AtomSym(x) == ElemSymbolN && PartnerCount(x) == 3 && atom(Ligand(x, 1)) && atom(Ligand(x, 2)) &&
                atom(Ligand(x, 3))) {
                PiStatus(x) = 2;
                rescued.push_back(x);
            }
            continue;
        }
        inSystem[static_cast<size_t>(x)] = 0;
        PiSymbol(x) = symbol;
        for (int e = 1; e <= m; ++e)
            if (DelocIdx(e, 1) == x) DelocIdx(e, 1) = DelocIdx(e, 2) = 0;
    }
    for (int a = first; a <= last; ++a) {
        if (donors.IsDonor(a) && AromRingSize(a) == 0) continue;
        if (PiSymbol(a) == NotWalked || PiSymbol(a) == Walked) PiSymbol(a) = 0;
        if (PiSymbol(a) == RingAgain || inSystem[static_cast<size_t>(a)]) PiSymbol(a) = 2;
    }

    // The ring atoms leave the open system; the rest close up and are put in chain order.
    const int n = CloseOpenSystem(first, last, m);
    for (int k = 1; k <= n; ++k) PiSymbol(DelocIdx(k, 1)) = 2;
    for (int a = first; a <= last; ++a)
        if (AromRingSize(a) != 0) PiSymbol(a) = 2;
    if (!CurCmd.contains(QLatin1String("MIN")) && HooksSt().DelocAromEnergy) HooksSt().DelocAromEnergy(m);
    if (show == 1 && HooksSt().ReDisplay) HooksSt().ReDisplay();
}

void DelocWarn(QString& mode)
{
    if (mode == QLatin1String("warn")) {
        if (XtalData == 1) XtalData = 0;
        while (DelocDetectDef != DelocMode::Nay) {
            mode = Ask({.line1 = QStringLiteral("Energy Minimizations/measurements are best done with the DELOCALIZATION toggle turned off,"),
                 .line2 = QStringLiteral("removing structure compensations. Select OFF to turn this toggle off, before proceeding."),
                 .answers = {QStringLiteral("OFF"), QStringLiteral("STET")},
                 .hint = QStringLiteral("The DELOCALIZATION toggle is now ON. Selecting STET could cause a crash if there are errors.")}).choice;
            if (IOChoice == QLatin1String("OFF")) {
                // Switching from YEA moves the toggle to NAY; the new letters become the defaults,
                // so the final reset below keeps it off.
                DelocDetect = DelocMode::Yea;
                if (HooksSt().ApplyDisplayOption) HooksSt().ApplyDisplayOption(QStringLiteral("D"));
                int count = 0;
                if (HooksSt().ReviewStr) HooksSt().ReviewStr(count);
            }
            if (QStringLiteral("OFFSTET").contains(IOChoice)) break;
        }
    }
    DelocDetect = DelocDetectDef;
}

} // namespace qb
