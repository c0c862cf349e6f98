// Valence elaboration: the driver, the placement of new atoms and the rules that give them their
// element, bond code and length factor.
#include "analysis/Connectivity.h"
#include "construct/Elaborate.h"

#include "analysis/Analyse.h"
#include "analysis/BondWindows.h"
#include "analysis/DataAlerts.h"
#include "analysis/Measure.h"
#include "analysis/PiStatus.h"
#include "construct/BondLength.h"
#include "construct/ConstructState.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "display/AtomDraw.h"
#include "display/Orient.h"
#include "display/Redisplay.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace qb {

bool SymIn(const QString& sym, const QString& classText) { return !sym.isEmpty() && classText.contains(sym); }

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;
// Half the tetrahedral angle: each new bond of a flat sketch's centre makes it with the normal
// through the centre on its side of the plane, so the two make the tetrahedral angle.
constexpr double kHalfTet = TetAngle / 2.0;

ElabVec operator+(ElabVec a, ElabVec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
ElabVec operator-(ElabVec a, ElabVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
ElabVec operator*(ElabVec a, double f) { return {a.x * f, a.y * f, a.z * f}; }
double Dot(ElabVec a, ElabVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
ElabVec Cross(ElabVec a, ElabVec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Norm(ElabVec a) { return std::sqrt(Dot(a, a)); }
ElabVec Pos(int a) { return {AtomX(a), AtomY(a), AtomZ(a)}; }

// The angle p-c-b in degrees; 0 when a point sits on the centre.
double AngleAt(ElabVec p, int c, int b)
{
    const ElabVec u = p - Pos(c), v = Pos(b) - Pos(c);
    const double n = Norm(u) * Norm(v);
    if (n == 0.0) return 0.0;
    return std::acos(std::clamp(Dot(u, v) / n, -1.0, 1.0)) / kDeg;
}

double AngleAt(int a, int c, int b) { return AngleAt(Pos(a), c, b); }

// A typed answer's numeric value as every answer is read: the leading number, so that a clicked
// atom (" 1 C") names atom 1; a number beyond the range of a double counts as none.
double Val(const QString& text)
{
    double v = 0;
    return plat::TryVal(text, v) ? v : 0.0;
}

// The direction, from c, of a new bond at `angle` degrees to the bond c-L, turned clockwise about
// Z from c->L: in the XY plane whenever the bond lies in it (the plane an orientation leaves the
// reference atoms in), so the angle to the bond is exact even when the bond leaves the plane.
ElabVec TurnedFromBond(int c, int L, double angle)
{
    ElabVec b = Pos(L) - Pos(c);
    const double nb = Norm(b);
    if (nb == 0.0) return {1, 0, 0};
    b = b * (1.0 / nb);
    ElabVec p{b.y, -b.x, 0};
    double np = Norm(p);
    if (np < 1e-9) {
        // The bond runs along Z: any direction across it will do.
        p = {1, 0, 0};
        np = 1;
    }
    p = p * (1.0 / np);
    const double t = angle * kDeg;
    return b * std::cos(t) + p * std::sin(t);
}

// The atoms of the aromatic ring of c's size that holds c, as the last delocalisation analysis
// recorded them (empty when there is none).
std::vector<int> AromaticRingOf(int c)
{
    const int size = AromRingSize(c);
    if (size < 1 || AromIdx.size() == 0) return {};
    for (long k = std::max(1L, AromIdx.LBound()); k <= AromIdx.UBound() && AromIdx(k) < 0;) {
        const int n = -AromIdx(k);
        if (k + n > AromIdx.UBound()) break;
        std::vector<int> ring;
        for (int i = 1; i <= n; ++i) ring.push_back(AromIdx(k + i));
        if (n == size && std::find(ring.begin(), ring.end(), c) != ring.end()) return ring;
        k += n + 2;
    }
    return {};
}

// An atom that gives its ring two pi electrons of its own: a chalcogen, or a nitrogen whose three
// partners are all atoms (a pyrrole-type N-H or N-R).
bool IsRingDonor(int x)
{
    if (SymIn(AtomSym(x), ChalcoSyms)) return true;
    if (AtomSym(x) != ElemSymbolN || PartnerCount(x) != 3) return false;
    for (int s = 1; s <= 3; ++s)
        if (SymIn(AtomSym(Ligand(x, s)), LoneSyms)) return false;
    return true;
}

// A five-membered (or other odd) aromatic ring has one donor: a bare nitrogen of an azole whose
// ring already holds one (imidazole's second nitrogen, a purine's, an oxazole's) is the imine
// nitrogen and keeps its electron pair in the ring plane.
bool RingHasOtherDonor(int c)
{
    for (int x : AromaticRingOf(c))
        if (x != c && IsRingDonor(x)) return true;
    return false;
}

bool IsCarbon(int a) { return SymIn(AtomSym(a), PlanarCSym); }

// A nitrogen that no partner takes as its double-bond partner: each partner's strongest bond of
// order 2 or more runs elsewhere (the carbonyl of an amide, the C=C of an enamine), so the
// nitrogen's own electron pair is the shared one and its last place belongs to a hydrogen. A flat
// carbon double-bonded to an oxygen or sulfur has its double bond there, however short one of its
// C-N bonds is (a urea drawn with one C-N at 1.32 A and the other at 1.36 lost a hydrogen to it).
bool IsDonorNitrogen(int c)
{
    const int n = PartnerCount(c);
    for (int s = 1; s <= n; ++s) {
        const int L = Ligand(c, s);
        if (SymIn(AtomSym(L), TermSyms)) continue;
        int best = 0;
        double bestFrac = 0;
        bool carbonyl = false;
        const int m = PartnerCount(L);
        for (int t = 1; t <= m; ++t) {
            const int x = Ligand(L, t);
            if (SymIn(AtomSym(x), TermSyms)) continue;
            double d = 0, r = 0, f = 0;
            int o = 0;
            BondOrdFromDist(L, x, d, r, f, o);
            if (o < 2 || carbonyl) continue;
            const bool chalcogen = AtomSym(x) == ElemSymbolO || AtomSym(x) == ElemSymbolS;
            if (chalcogen && IsCarbon(L) && PiStatus(L) == 2) {
                best = x;
                carbonyl = true;
            } else if (f > bestFrac) {
                best = x;
                bestFrac = f;
            }
        }
        if (best == c) return false;
    }
    return true;
}

// Atom partners: lone pairs and lone electrons are not counted.
int AtomPartnerCount(int a)
{
    int n = 0;
    for (int s = 1; s <= PartnerCount(a); ++s)
        if (!SymIn(AtomSym(Ligand(a, s)), QStringLiteral("lelp"))) ++n;
    return n;
}

// The oxygen of an N-oxide, whose single bond to a nitrogen carries the nitrogen's electron pair:
// its only atom partner is a nitrogen with three other atom partners (an amine N-oxide), or with
// two others and an N-O shorter than a plain single bond (an aromatic N-oxide, 1.27-1.30 A; the
// N-OH of a hydroxamic acid or N-hydroxypyridone is 1.38-1.40 A). It takes lone pairs only.
bool IsNOxideOxygen(int o)
{
    if (AtomSym(o) != QLatin1String("O") || AtomPartnerCount(o) != 1) return false;
    int n = 0;
    for (int s = 1; s <= PartnerCount(o) && n == 0; ++s)
        if (!SymIn(AtomSym(Ligand(o, s)), QStringLiteral("lelp"))) n = Ligand(o, s);
    if (n == 0 || !AtomSym(n).startsWith(QLatin1String("N"))) return false;
    const int others = AtomPartnerCount(n) - 1;
    if (others == 3) return true;
    if (others != 2) return false;
    double d = 0, r = 0, f = 0;
    int order = 0;
    BondOrdFromDist(n, o, d, r, f, order);
    return order == 1 && MeasDetail(0) >= 1.0;
}

// An atom whose one atom partner (lone pairs and lone electrons aside) is a carbon.
bool IsTerminalOnCarbon(int a)
{
    if (AtomPartnerCount(a) != 1) return false;
    for (int s = 1; s <= PartnerCount(a); ++s)
        if (!SymIn(AtomSym(Ligand(a, s)), QStringLiteral("lelp"))) return IsCarbon(Ligand(a, s));
    return false;
}

// A carbon with fewer than four partners none of whose bonds is multiple: a carbocation, or a CH2
// or CH3 that a flat reading left a hydrogen short. Only where it came from tells the two apart.
bool IsShortCarbon(int c)
{
    if (!IsCarbon(c) || PiStatus(c) == 3) return false;
    const int n = PartnerCount(c);
    if (n >= 4) return false;
    for (int s = 1; s <= n; ++s)
        if (BondOrderOf(c, Ligand(c, s)) >= 2) return false;
    return true;
}

enum class TermClass { Single, TetDig, Trig, DigTrig, Dig };

// One new atom's kind.
struct Kind {
    QString sym;
    QString code = QStringLiteral("1");
    double factor = 1.0;
};

class Elaboration {
public:
    Elaboration(QString& mode, QString& scope, QString& molecule) : mode_(mode), scope_(scope), molecule_(molecule) {}
    void Run();

private:
    enum class Next { Cycle, Finish, Process, End };

    bool AllScope() const { return answer_ == QLatin1String("all"); }
    bool OneAtom() const { return !AllScope() && Val(answer_) != 0.0; }
    bool ScanEnded() const { return passEnd_ == YeaStr && !AllScope(); }

    bool SettleScope();
    bool ChooseCentre();
    Next ProcessCentre();
    Next FinishCentre();
    void EndRun();

    void Relocate(int newFirst);
    template <class Op> void Renumbering(Op op);
    void TurnFreeGroups();
    void Unpark();
    void Analyse(int n);
    void Range(int c);
    int NewAtom(int c, ElabVec pos);
    bool Link(int c, int n);
    int NewLinkedAtom(int c, ElabVec pos);
    void Complete(int c, int n, const Kind& k);

    void TermAtom();
    void AddTwo();
    void Restore();
    void AddAtom();

    QString AskElement(bool toCentre, const QString& position) const;
    Kind TermKind(int c, int L, TermClass term) const;
    QString TetraSym(int c, int k) const;
    void ListAtom(QString& list, int a) const;

    QString& mode_;
    QString& scope_;
    QString& molecule_;

    int centre_ = 0;
    std::array<int, 6> lig_{};
    int ligCount_ = 0;
    QString geom_;
    QString answer_;
    QString elabScope_;
    int typeLimit_ = LastHLpType;
    int stay_ = 0;
    int stayVisits_ = 0;
    QString again_ = NayStr;
    QString passEnd_ = NayStr;
    QString onePos_ = NayStr;
    int statusSet_ = 0;
    TermClass term_ = TermClass::Single;
    std::array<ElabVec, 2> cand_{};
    int candCount_ = 0;
    int first_ = 0, last_ = 0;
    QString planarList_, coordList_;
    int planarHead_ = 0, coordHead_ = 0;
    QString showMol_;
    int spare_ = 0;
    int endA_ = 0, endB_ = 0;
    bool bFollows_ = false;
    bool capacityStop_ = false;
    bool ranAll_ = false;
    // A carbon this run completed with fewer partners than a neutral carbon has (its flat angle
    // made it a "+" centre): the molecule is not complete, whatever the classes say.
    std::array<bool, 3> leftShort_{};
    int passes_ = 0;
    // Oxygens and halogens whose one partner was an atom when the run began: those that end as
    // hydroxyls or with three lone pairs got them from the run, free to turn about the bond. Found
    // again by their places whenever the tables are renumbered.
    std::vector<int> bareEnds_;
    // The tables may differ from what the last analysis left: something was added, moved or
    // given another kind since.
    bool unanalysed_ = true;
};

// ---------------------------------------------------------------------------------------------
// Molecule bookkeeping
// ---------------------------------------------------------------------------------------------

// Molecule B moved to begin at newFirst (two molecules only).
void Elaboration::Relocate(int newFirst)
{
    if (NumMols < 2) return;
    unanalysed_ = true;
    MolBNewFirst = newFirst;
    Renumbering([] {
        if (HooksSt().RelocateMolB) HooksSt().RelocateMolB();
    });
    MolBNewFirst = 0;
}

// An operation that may give atoms other numbers (the analysis sorts each molecule by type, B
// moves up and back), after which the tracked atoms are found again at their places, each among
// the atoms of its own symbol.
template <class Op> void Elaboration::Renumbering(Op op)
{
    if (bareEnds_.empty()) {
        op();
        return;
    }
    std::vector<std::pair<ElabVec, QString>> places;
    for (const int a : bareEnds_) places.push_back({Pos(a), AtomSym(a)});
    op();
    std::map<std::pair<std::array<double, 3>, QString>, int> atoms;
    for (int a = 1; a <= NumAtoms; ++a)
        if (!AtomSym(a).isEmpty()) atoms.emplace(std::pair{std::array<double, 3>{AtomX(a), AtomY(a), AtomZ(a)}, AtomSym(a)}, a);
    bareEnds_.clear();
    for (const auto& [p, sym] : places) {
        const auto it = atoms.find({{p.x, p.y, p.z}, sym});
        if (it != atoms.end()) bareEnds_.push_back(it->second);
    }
}

// B goes back behind A: the analysis and the picture only know B there, and A's numbers never
// change by it, so the scan of A goes on where it was.
void Elaboration::Unpark()
{
    if (NumMols == 2 && FirstAtomB != LastAtomA + 1) Relocate(LastAtomA + 1);
    if (NumMols < 2) FirstAtomB = LastAtomA + 1;
}

void Elaboration::Analyse(int n)
{
    Unpark();
    Renumbering([n] { AnalyseStr(n == 0 ? 0 : NumAtoms); });
    QString shown = showMol_;
    ReDisplay(shown);
    unanalysed_ = false;
}

void Elaboration::Range(int c)
{
    if (NumMols == 2 && c >= FirstAtomB) {
        first_ = FirstAtomB;
        last_ = LastAtomB;
    } else {
        first_ = 1;
        last_ = LastAtomA;
    }
}

// The next number of c's molecule, cleared and placed at pos; 0 when the tables cannot grow.
int Elaboration::NewAtom(int c, ElabVec pos)
{
    const bool two = NumMols == 2;
    const bool inB = two && c >= FirstAtomB;
    // A grows into the lower half of the tables: with two molecules B is first moved up out of
    // its way (parked in the upper half until the next analysis).
    const auto room = [&] {
        if (inB) return LastAtomB + 1 < AtomDim - 1;
        return LastAtomA + 1 < (two ? FirstAtomB : MaxAtoms);
    };
    for (int tries = 0; !room() && tries < 8; ++tries) {
        if (two && !inB && LastAtomA + 1 < MaxAtoms && FirstAtomB < MaxAtoms) {
            Relocate(MaxAtoms);
            continue;
        }
        // The tables grow with the structure rather than let A run into B or past their end.
        if (MaxAtoms >= MaxAtomCap) break;
        Unpark();
        DimAtomArrays(std::min(MaxAtomCap, MaxAtoms * 2));
    }
    if (!room()) {
        capacityStop_ = true;
        TooManyAtomsMsg();
        return 0;
    }
    const int n = inB ? ++LastAtomB : ++LastAtomA;
    NumAtoms = two ? LastAtomB : LastAtomA;
    if (!two) FirstAtomB = LastAtomA + 1;
    for (int s = 0; s <= MaxLig; ++s) Ligand(n, s) = 0;
    AtomSym(n).clear();
    AtomType(n) = 0;
    PiStatus(n) = 0;
    PiSymbol(n) = 0;
    ENegFlag(n) = 0;
    AromRingSize(n) = 0;
    AtomX(n) = pos.x;
    AtomY(n) = pos.y;
    AtomZ(n) = pos.z;
    return n;
}

// n into c's first empty slot and c into n's first; false when c has no slot left.
bool Elaboration::Link(int c, int n)
{
    for (int s = 1; s <= MaxLig; ++s) {
        if (Ligand(c, s) == 0) {
            Ligand(c, s) = n;
            Ligand(n, 1) = c;
            return true;
        }
    }
    return false;
}

// A new atom of c's molecule bonded to c; 0 (and no atom) when the tables or c's slots are full.
int Elaboration::NewLinkedAtom(int c, ElabVec pos)
{
    const int n = NewAtom(c, pos);
    if (n == 0 || Link(c, n)) return n;
    --(NumMols == 2 && c >= FirstAtomB ? LastAtomB : LastAtomA);
    NumAtoms = NumMols == 2 ? LastAtomB : LastAtomA;
    return 0;
}

// A linked new atom gets its kind, type and radii, bond length and pi status.
void Elaboration::Complete(int c, int n, const Kind& k)
{
    AtomSym(n) = k.sym;
    int a = n;
    SetAtomParams(a);
    SetBondLen(c, n, k.code, k.factor);
    SetPiStat(n);
    PiSymbol(n) = 0;
    DrawAtomCircle(n, 0.165, -1);
}

void Elaboration::ListAtom(QString& list, int a) const
{
    const QString num = plat::Str(a);
    if (list.contains(num + QLatin1Char(','))) return;
    list += AtomSym(a) + QLatin1Char('-') + num + QLatin1Char(',');
}

// ---------------------------------------------------------------------------------------------
// Kinds of new atoms
// ---------------------------------------------------------------------------------------------

QString Elaboration::AskElement(bool toCentre, const QString& position) const
{
    Question q;
    q.line1 = (toCentre ? QStringLiteral("Adding a new atom to") : QStringLiteral("Adding a new atom")) +
              QLatin1Char(' ') + AtomSym(centre_) + QLatin1Char('-') + plat::Str(centre_) +
              QStringLiteral("! Identify the new atom's type.");
    q.line2 = QStringLiteral("Enter an atom type and then press {ENTER}, OR select from the AtomTable.") + position;
    q.answers = {QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("O")};
    q.mode = 1;
    // The atomic table stands beside the question; a click in it answers at once.
    if (HooksSt().ShowAtomicTable) HooksSt().ShowAtomicTable();
    QString sym;
    for (;;) {
        const Reply r = Ask(q);
        sym = r.typed.trimmed().isEmpty() ? r.choice.trimmed() : r.typed.trimmed();
        if (sym.isEmpty()) break;
        int idx = -1;
        if (HooksSt().ElementIndex) HooksSt().ElementIndex(sym, idx);
        else idx = 1;
        if (idx > 0) break;
        // A symbol the atom data do not know is asked for again, never turned into carbon.
        q.line1 = QStringLiteral("No data");
    }
    if (HooksSt().UnloadAtomicTable) HooksSt().UnloadAtomicTable();
    if (sym.isEmpty()) sym = QStringLiteral("C");
    return sym;
}

Kind Elaboration::TermKind(int c, int L, TermClass term) const
{
    Kind k;
    const bool multiple = term == TermClass::Trig || term == TermClass::DigTrig || term == TermClass::Dig;
    const QString& s = AtomSym(c);
    switch (PiStatus(c)) {
    case 2:
        k.sym = SymIn(s, PlanarCSym + QStringLiteral("SiB")) ? QStringLiteral("H") : QStringLiteral("lp");
        // The NH2 of a primary amide or urea: its partner's double bond is the carbonyl's.
        if (s == ElemSymbolN && IsDonorNitrogen(c)) k.sym = QStringLiteral("H");
        k.factor = 0.98;
        break;
    case 3:
        k.sym = SymIn(s, PlanarCSym) ? QStringLiteral("H") : QStringLiteral("lp");
        k.factor = 0.96;
        break;
    default:
        k.sym = SymIn(s, PlanarCSym + QStringLiteral("SiB")) ? QStringLiteral("H") : QStringLiteral("lp");
        k.factor = 1.0;
        break;
    }
    if (multiple && AtomType(c) < 4 && (elabScope_ == QLatin1String("Select") || PiStatus(L) == 1))
        k.sym = AskElement(false, QString());
    if (term == TermClass::Dig) {
        k.code = QStringLiteral("3");
        k.factor = 1.0;
    } else if (term == TermClass::Trig || term == TermClass::DigTrig) {
        k.code = QStringLiteral("2");
        k.factor = 1.0;
    }
    if (k.sym == QLatin1String("H") || k.sym == QLatin1String("lp")) k.code = QStringLiteral("1");
    return k;
}

QString Elaboration::TetraSym(int c, int k) const
{
    if (!AllScope()) return AskElement(true, QStringLiteral("  TETRA"));
    const QString& s = AtomSym(c);
    const QString lp = QStringLiteral("lp"), h = QStringLiteral("H");
    if (SymIn(s, ChalcoSyms) && k == 2) return lp;
    if (k == 2 && SymIn(s, QStringLiteral("SiNBP*") + PlanarCSym)) return h;
    if (k == 1 && AtomType(c) <= LastHeavyType) {
        if (!SymIn(s, ChalcoSyms + QStringLiteral("NP*"))) return h;
        const bool hasLp = AtomSym(Ligand(c, 1)) == lp || AtomSym(Ligand(c, 2)) == lp;
        return hasLp && !IsNOxideOxygen(c) ? h : lp;
    }
    return lp;
}

// ---------------------------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------------------------

// A centre with one partner L is extended by one atom, by the rule of its class.
void Elaboration::TermAtom()
{
    const int c = centre_;
    const int L = lig_[1];
    int s1 = 0, s2 = 0;
    for (int s = 1; s <= std::min(MaxLig, 4); ++s) {
        const int k = Ligand(L, s);
        if (k == 0) break;
        if (k == c) continue;
        if (s1 == 0) s1 = k;
        else if (s2 == 0) s2 = k;
    }
    ElabVec pos;
    double len = 0;
    if (term_ == TermClass::Single) {
        // Only a tetrahedral centre of the ordinary types has a rule here; others get nothing.
        if (PiStatus(c) != 1 || AtomType(c) > LastHLpType) return;
        if (PiStatus(L) == 2 || s1 == 0) {
            // Beside a trigonal partner, or with no reference atom beyond L (a two-atom
            // structure): the tetrahedral angle to the bond, in the plane the bond shares with Z.
            len = 1.53 * AngToUnit;
            pos = Pos(c) + TurnedFromBond(c, L, TetAngle) * len;
        } else {
            // Anti to a partner of L: the new bond runs parallel to S1->L.
            double a1 = 359.9;
            if (s2 != 0) a1 = AngleAt(s2, L, c);
            double a2 = AngleAt(s1, L, c);
            if (a1 < a2) {
                std::swap(s1, s2);
                a2 = a1;
            }
            double f = 1.0;
            if (a2 > TetAngle && a2 < 129.0) f = 1.0 - std::sin((a2 - TetAngle) * kDeg);
            if (PiSymbol(c) == 1) f = 1.0;
            const ElabVec m = (Pos(c) + Pos(L)) * 0.5;
            pos = m + (m - Pos(s1)) * f;
        }
    } else {
        Unpark();
        int a = L;
        OrientOnAxes(a, c, s1, 0);
        QString shown = showMol_;
        ReDisplay(shown);
        double angle = LinAngle;
        if (term_ == TermClass::TetDig) {
            angle = TetAngle;
            len = 1.09;
        } else if (term_ == TermClass::Trig) {
            angle = TrigAngle;
            len = 1.34;
        } else if (term_ == TermClass::DigTrig) {
            len = 1.34;
        } else {
            len = 1.18;
        }
        pos = Pos(c) + TurnedFromBond(c, L, angle) * (len * AngToUnit);
    }
    const Kind k = TermKind(c, L, term_);
    const int n = NewLinkedAtom(c, pos);
    if (n == 0) return;
    Complete(c, n, k);
    again_ = YeaStr;
    Range(c);
}

bool TetraPositionsImpl(const ElabVec& a, const ElabVec& b, ElabVec& p1, ElabVec& p2, bool& tooWide)
{
    tooWide = false;
    const double d = Norm(a), e = Norm(b);
    if (d == 0.0 || e == 0.0) return false;
    const ElabVec u = a * (1.0 / d), v = b * (1.0 / e);
    const double theta = std::acos(std::clamp(Dot(u, v), -1.0, 1.0)) / kDeg;
    ElabVec s = u + v;
    ElabVec nrm = Cross(u, v);
    const double ns = Norm(s), nn = Norm(nrm);
    if (ns < 1e-12 || nn < 1e-12) {
        tooWide = theta > 90.0;
        return false;
    }
    // The two new bonds lie in the plane through the partners' bisector that stands across their
    // plane, on the far side from them, and make the tetrahedral angle with each other, whatever
    // the partners' own angle: a pair of lone pairs (or hydrogens) is never squeezed together by a
    // wide angle or pushed apart by a narrow one.
    s = s * (1.0 / ns);
    nrm = nrm * (1.0 / nn);
    const double along = -std::cos(kHalfTet * kDeg), across = std::sin(kHalfTet * kDeg);
    p1 = (s * along + nrm * across) * d;
    p2 = (s * along - nrm * across) * d;
    return true;
}

// Positions for a centre with two or three partners: one trigonal, or two tetrahedral candidates.
void Elaboration::AddTwo()
{
    const int c = centre_;
    const ElabVec a = Pos(lig_[1]) - Pos(c);
    ElabVec b = Pos(lig_[2]) - Pos(c);
    const double d = Norm(a), e = Norm(b);
    candCount_ = 0;
    if (d == 0.0 || e == 0.0) return;
    b = b * (d / e);
    if (PiStatus(c) == 2 || PiSymbol(c) == 1) {
        ElabVec m = (a + b) * 0.5;
        if (lig_[3] != 0 && LacksHypervalentPartner(c)) {
            // A pyramidal hypervalent centre (a sulfoxide's sulfur): its lone pair stands opposite
            // all three partners, not only the first two (the third may lie on that side).
            const ElabVec t = Pos(lig_[3]) - Pos(c);
            const double nt = Norm(t);
            if (nt > 0.0) m = a * (1.0 / d) + b * (1.0 / d) + t * (1.0 / nt);
        }
        const double nm = Norm(m);
        if (nm == 0.0) return;
        cand_[0] = Pos(c) - m * (d / nm);
        candCount_ = 1;
        geom_ = QStringLiteral("trigonal");
        onePos_ = YeaStr;
        return;
    }
    ElabVec p1, p2;
    bool tooWide = false;
    if (!TetraPositionsImpl(a, b, p1, p2, tooWide)) {
        if (!tooWide) return;
        Question q;
        q.line1 = QStringLiteral("ERROR - at atom") + QLatin1Char(' ') + AtomSym(c) + QLatin1Char('-') + plat::Str(c) +
                  QStringLiteral("Check the bond angle at this atom.");
        q.line2 = QStringLiteral(
            "Use <Minimize Atom Energy> to fix the angle, or <Construction/Create/Modify> to fix the structure.");
        q.hint = QStringLiteral("The atom elaboration routine is terminated.");
        q.mode = 0;
        Ask(q);
        passEnd_ = YeaStr;
        answer_ = QStringLiteral("atomerror");
        return;
    }
    // Which candidate comes first: the smaller Y offset above the X axis, the larger below it;
    // on equal offsets the larger Z.
    const double tol = 1e-9 * AngToUnit;
    bool firstIsP1;
    if (std::abs(p1.y - p2.y) <= tol) firstIsP1 = p1.z >= p2.z;
    else if (AtomY(c) > 0) firstIsP1 = p1.y < p2.y;
    else firstIsP1 = p1.y > p2.y;
    cand_[0] = Pos(c) + (firstIsP1 ? p1 : p2);
    cand_[1] = Pos(c) + (firstIsP1 ? p2 : p1);
    candCount_ = 2;
}

// Of two candidates, the one farther from a third partner comes first.
void Elaboration::Restore()
{
    Range(centre_);
    if (ScanEnded() || candCount_ != 2 || lig_[3] == 0) return;
    if (AngleAt(cand_[0], centre_, lig_[3]) < AngleAt(cand_[1], centre_, lig_[3])) std::swap(cand_[0], cand_[1]);
}

void Elaboration::AddAtom()
{
    const int c = centre_;
    if (geom_ == QLatin1String("tetrahedral")) {
        for (int k = 0; k < candCount_; ++k) {
            const ElabVec p = cand_[static_cast<size_t>(k)];
            if ((lig_[2] != 0 && AngleAt(p, c, lig_[2]) < 59.0) || (lig_[3] != 0 && AngleAt(p, c, lig_[3]) < 59.0))
                continue;
            Kind kind;
            kind.sym = TetraSym(c, k + 1);
            const int n = NewLinkedAtom(c, p);
            if (n == 0) return;
            Complete(c, n, kind);
            if (lig_[3] != 0) break;
        }
    } else if (geom_ == QLatin1String("trigonal")) {
        if (candCount_ < 1) return;
        const int before = PartnerCount(c);
        const bool byRule = AllScope() && !(PiStatus(lig_[1]) == 1 && PiStatus(lig_[2]) == 1);
        const QString& s = AtomSym(c);
        Kind kind;
        bool askBond = false;
        if (LacksHypervalentPartner(c)) {
            kind.sym = QStringLiteral("lp");
        } else if (byRule) {
            const QString lp = QStringLiteral("lp"), h = QStringLiteral("H");
            const bool lpNear = AtomSym(Ligand(c, 1)) == lp || AtomSym(Ligand(c, 2)) == lp;
            if (SymIn(s, PlanarCSym)) {
                kind.sym = h;
            } else if (SymIn(s, ChalcoSyms + QStringLiteral("NP*"))) {
                const bool nitrogen = s == ElemSymbolN;
                if (PiSymbol(c) == 2 && AromRingSize(c) >= 1 && PiStatus(Ligand(c, 1)) + PiStatus(Ligand(c, 2)) >= 4) {
                    if (AromRingSize(c) % 2 == 0) kind.sym = SymIn(s, QStringLiteral("P*")) ? h : lp;
                    else if (nitrogen && RingHasOtherDonor(c)) kind.sym = lp;
                    else kind.sym = SymIn(s, QStringLiteral("OS*")) ? lp : h;
                } else if (nitrogen && !lpNear && IsDonorNitrogen(c)) {
                    kind.sym = h;
                } else if (nitrogen && lpNear && PiSymbol(c) == 2 && IsTerminalOnCarbon(c)) {
                    // The =NH of an amidine or guanidine: its one lone pair is placed, the last
                    // place is its hydrogen (it was given a second lone pair, a hydrogen short).
                    kind.sym = h;
                } else if (PiSymbol(c) == 2) {
                    kind.sym = lp;
                } else if (SymIn(s, QStringLiteral("OS"))) {
                    kind.sym = lp;
                } else {
                    kind.sym = lpNear ? h : lp;
                }
            } else {
                kind.sym = SymIn(s, QStringLiteral("SiB")) ? h : lp;
            }
        } else if (SymIn(s, QStringLiteral("OSe"))) {
            kind.sym = QStringLiteral("lp");
        } else {
            kind.sym = AskElement(true, QStringLiteral("  TRIG"));
            askBond = true;
        }
        const int n = NewLinkedAtom(c, cand_[0]);
        if (n == 0) return;
        AtomSym(n) = kind.sym;
        int a = n;
        SetAtomParams(a);
        if (askBond && AtomType(n) <= LastHeavyType) {
            Question q;
            q.line1 = QStringLiteral("Select a bond type for the new bond.");
            q.answers = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2#")};
            q.mode = 1;
            const Reply r = Ask(q);
            const QString code = r.typed.trimmed().isEmpty() ? r.choice.trimmed() : r.typed.trimmed();
            if (code == QLatin1String("2") || code == QLatin1String("2#") || code == QLatin1String("1")) kind.code = code;
            if (kind.code == QLatin1String("2") && PiSymbol(c) == 2) kind.code = QStringLiteral("2#");
        }
        kind.factor = kind.code == QLatin1String("1") ? 0.98 : 1.0;
        Complete(c, n, kind);
        // A drawn carbocation comes with its three partners and is given none; a carbon given its
        // last atom here and still short of four, with no multiple bond, was left a hydrogen short.
        if (byRule && IsShortCarbon(c)) {
            ListAtom(planarList_, c);
            leftShort_[NumMols == 2 && c >= FirstAtomB ? 2 : 1] = true;
        }
        if (PiSymbol(c) == 1 && before == 2) stay_ = c;
    } else {
        // Two axial atoms above and below a "+" centre with three partners, along the normal of
        // its partners' plane (the normal of the plane of two partners and the centre may lie
        // well off it when the centre is not quite flat).
        int a = lig_[1];
        OrientOnAxes(a, lig_[2], c, 0);
        ElabVec axis = Cross(Pos(lig_[2]) - Pos(lig_[1]), Pos(lig_[3]) - Pos(lig_[1]));
        const double na = Norm(axis);
        axis = na > 1e-12 ? axis * (1.0 / na) : ElabVec{0, 0, 1};
        if (axis.z < 0) axis = axis * -1.0;
        const bool ask = AtomType(c) >= FirstMetalType || elabScope_ == QLatin1String("Select");
        for (int k = 0; k < 2; ++k) {
            Kind kind;
            if (ask)
                kind.sym = AskElement(true, k == 0 ? QStringLiteral("  TRIGBP 1") : QStringLiteral("  TRIGBP 2"));
            else
                kind.sym = SymIn(AtomSym(c), QStringLiteral("NOSeFClBrI")) ? QStringLiteral("le") : QStringLiteral("H");
            const double dz = (k == 0 ? 0.86 : -0.86) * AngToUnit;
            const int n = NewLinkedAtom(c, Pos(c) + axis * dz);
            if (n == 0) return;
            Complete(c, n, kind);
        }
        stay_ = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// The driver
// ---------------------------------------------------------------------------------------------

// The scope question and its follow-ups; false when the run ends here.
bool Elaboration::SettleScope()
{
    stay_ = centre_ = statusSet_ = 0;
    if (scope_.isEmpty()) {
        Question q;
        q.line1 = IdentifyTheStr + QStringLiteral("scope of the atom elaboration exercise.");
        q.line2 = QStringLiteral("none - ends the routine, all - add all Hs and lps only, select - manually add atom types.");
        q.answers = {QStringLiteral("all"), QStringLiteral("none"), QStringLiteral("Select")};
        q.mode = 1;
        const Reply r = Ask(q);
        answer_ = r.typed.trimmed().isEmpty() ? r.choice.trimmed() : r.typed.trimmed();
        elabScope_ = answer_;
        if (answer_.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
            answer_ = QStringLiteral("all");
        } else if (answer_.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0) {
            elabScope_ = QStringLiteral("Select");
            StrUnsaved = 2;
            Question pick;
            pick.line1 = ClickEnterStr + QStringLiteral("the atom to elaborate.");
            pick.mode = 1;
            const Reply p = Ask(pick);
            const double v = Val(p.typed);
            answer_ = v == 0.0 ? QStringLiteral("none") : plat::Str(static_cast<long>(v));
        } else if (answer_.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 || Val(answer_) == 0.0) {
            answer_ = QStringLiteral("none");
        } else {
            answer_ = plat::Str(static_cast<long>(Val(answer_)));
        }
    } else {
        answer_ = scope_.trimmed().toLower();
        if (answer_ != QLatin1String("all") && Val(answer_) != 0.0) answer_ = plat::Str(static_cast<long>(Val(answer_)));
        scope_.clear();
    }
    if (!(AllScope() || OneAtom())) {
        answer_ = QStringLiteral("none");
        return false;
    }
    if (AllScope()) ranAll_ = true;
    if (OneAtom()) {
        const double v = Val(answer_);
        if (v < 1 || v > NumAtoms || v != std::floor(v)) {
            answer_ = QStringLiteral("none");
            return false;
        }
        centre_ = static_cast<int>(v);
        if (!(AtomType(centre_) >= FirstMetalType || AtomType(centre_) <= typeLimit_)) {
            answer_ = QStringLiteral("none");
            return false;
        }
    }
    const bool tooMany = HooksSt().TooManyAtoms && HooksSt().TooManyAtoms();
    if (tooMany && (AllScope() || spare_ < 20)) {
        TooManyAtomsMsg();
        capacityStop_ = true;
        Analyse(0);
        return false;
    }
    const int hold = EngTableHold;
    EngTableHold = 1;
    int sel = 0;
    first_ = -1;
    last_ = 0;
    SelectMolAB(sel, molecule_, first_, last_, OneAtom() ? centre_ : 0);
    EngTableHold = hold;
    if (sel < 1 || sel > 3) {
        answer_ = QStringLiteral("none");
        return false;
    }
    endA_ = LastAtomA;
    endB_ = NumAtoms;
    if (AllScope()) centre_ = molecule_ == QLatin1String("B") ? FirstAtomB - 1 : 0;
    bFollows_ = false;
    if (molecule_ == QLatin1String("A_+_B")) {
        molecule_ = QStringLiteral("A");
        bFollows_ = true;
    }
    passEnd_ = NayStr;
    return true;
}

// The next centre of an all-atoms scan; false when the scan has passed its end.
bool Elaboration::ChooseCentre()
{
    if (stay_ != 0 && stay_ == centre_ && ++stayVisits_ <= 8) {
        // A "+" centre that still lacks its axial atoms is visited again.
    } else {
        stay_ = 0;
        stayVisits_ = 0;
        ++centre_;
    }
    for (;;) {
        const bool inB = molecule_ == QLatin1String("B");
        if (centre_ > (inB ? endB_ : endA_)) {
            if (!inB && bFollows_ && NumMols == 2) {
                Unpark();
                molecule_ = QStringLiteral("B");
                centre_ = FirstAtomB;
                endB_ = LastAtomB;
                continue;
            }
            return false;
        }
        if (centre_ >= 1 && AtomType(centre_) >= 1 && AtomType(centre_) <= typeLimit_) return true;
        ++centre_;
    }
}

Elaboration::Next Elaboration::ProcessCentre()
{
    const int c = centre_;
    onePos_ = NayStr;
    candCount_ = 0;
    Range(c);
    const bool inB = NumMols == 2 && c >= FirstAtomB;
    if (inB ? c >= FirstAtomB + MaxAtoms - 3 : c >= MaxAtoms - 3) {
        answer_ = QStringLiteral("atomerror");
        return Next::Finish;
    }
    ligCount_ = PartnerCount(c);
    lig_.fill(0);
    lig_[1] = Ligand(c, 1);
    lig_[2] = MaxLig >= 2 ? Ligand(c, 2) : 0;
    if (lig_[2] != 0 && lig_[2] < lig_[1]) std::swap(lig_[1], lig_[2]);
    for (int s = 3; s <= 5 && s <= MaxLig; ++s) lig_[static_cast<size_t>(s)] = Ligand(c, s);

    // Saturated centres, and centres with nothing to build on, are passed over.
    if (PiSymbol(c) == 1 && ligCount_ >= 5) {
        stay_ = 0;
        return Next::Finish;
    }
    // A carbon with four partners is saturated whatever its symbol says: a fifth would make it
    // five-coordinate.
    if ((PiSymbol(c) != 1 && ligCount_ >= 4) || (IsCarbon(c) && ligCount_ >= 4) ||
        (PiStatus(c) == 2 && ligCount_ >= 3 && !LacksHypervalentPartner(c)) ||
        (PiStatus(c) == 3 && ligCount_ >= 2) || ligCount_ == 0)
        return Next::Finish;
    if (ligCount_ == 2 && AngleAt(lig_[1], c, lig_[2]) >= 170.0) return Next::Finish;

    // From here on the centre may change the tables.
    unanalysed_ = true;

    // Planarity of a tetrahedral centre.
    if (PiStatus(c) == 1 && ligCount_ >= 2 && AngleAt(lig_[1], c, lig_[2]) >= PlanarAngle) {
        if (ligCount_ >= 3) {
            if (DihedAngle(lig_[1], lig_[2], lig_[3], c) < PlanarDihed) {
                if (PiSymbol(c) == 1) {
                    ListAtom(planarList_, c);
                } else if (ENegFlag(c) == 1) {
                    PiSymbol(c) = 1;
                    ListAtom(planarList_, c);
                } else {
                    PiStatus(c) = 2;
                }
            } else {
                // A distorted tetrahedral centre is listed for review and still completed: passed
                // over, it was a lone pair short and its whole molecule called incomplete (a
                // diarylamine's N-H at 126 degrees).
                ListAtom(coordList_, c);
                bool stored = false;
                for (int k = 1; k <= Sp3ListDim; ++k)
                    if (FixSp3Atoms(k) == c) stored = true;
                for (int k = 1; k <= Sp3ListDim && !stored; ++k) {
                    if (FixSp3Atoms(k) == 0) {
                        FixSp3Atoms(k) = c;
                        stored = true;
                    }
                }
                // Not flat, so no "+" centre either: it is completed tetrahedrally.
                if (PiSymbol(c) == 1) {
                    PiSymbol(c) = 0;
                    for (long k = PlusAtoms.LBound(1); k <= PlusAtoms.UBound(1); ++k)
                        if (PlusAtoms(k, 1) == c) PlusAtoms(k, 1) = 0;
                }
            }
        } else {
            ListAtom(planarList_, c);
        }
    }

    term_ = TermClass::Single;
    if (ligCount_ < 3 && statusSet_ == 0 && AtomType(c) <= LastHLpType) {
        if (OneAtom()) {
            UpdateCmdStack(1, QStringLiteral("SYx"));
            int a = c;
            if (HooksSt().AtomStatus) HooksSt().AtomStatus(a);
            statusSet_ = PiStatus(c);
            UpdateCmdStack(0, QStringLiteral("SYx"));
        }
        const int p = PiStatus(c), q = PiStatus(lig_[1]);
        if (p == 2) term_ = TermClass::Trig;
        else if (p == 1 && q == 3) term_ = TermClass::TetDig;
        else if (p == 3 && q == 2) term_ = TermClass::DigTrig;
        else if (p == 3 && (q == 1 || q == 3)) term_ = TermClass::Dig;
    }
    if (ligCount_ == 1) {
        TermAtom();
        return Next::Finish;
    }
    statusSet_ = 0;
    bool plusListed = false;
    for (long k = PlusAtoms.LBound(1); k <= PlusAtoms.UBound(1); ++k)
        if (PlusAtoms(k, 1) == c) plusListed = true;
    if (PiSymbol(c) == 1 && ligCount_ == 3 && plusListed) {
        // A carbon never takes a fifth partner: a flat one with three is a cation as drawn.
        if (IsCarbon(c)) return Next::Finish;
        geom_ = QStringLiteral("trigonalbipyramidal");
        AddAtom();
    } else {
        AddTwo();
        if (onePos_ == YeaStr) {
            AddAtom();
        } else {
            Restore();
            if (!ScanEnded()) AddAtom();
        }
    }
    if (capacityStop_) return Next::Finish;
    if (AllScope()) return Next::Cycle;
    return Next::Finish;
}

Elaboration::Next Elaboration::FinishCentre()
{
    // A centre passed over after another (or after the last analysis) changes nothing, and the
    // analysis of tables it has itself left gives them again: a saturated stretch of the scan
    // costs one analysis instead of one per centre.
    if (unanalysed_ || ConstructSt().ElabReanalyseAlways) Analyse(0);
    if (capacityStop_) return Next::End;
    const bool end = answer_ == QLatin1String("end");
    if (end || answer_ == plat::Str(centre_)) {
        Unpark();
        if (statusSet_ != 0 && centre_ >= 1) {
            PiStatus(centre_) = statusSet_;
            unanalysed_ = true;
        }
        // Each pass extends terminal centres by one atom; a structure that still asks for more
        // after as many passes as the analysis allows itself is left as it is.
        if (again_ == YeaStr && end) {
            if (++passes_ > AnalysePassCap) return Next::End;
            // Another pass over every molecule of the run.
            answer_ = QStringLiteral("all");
            again_ = NayStr;
            centre_ = 0;
            endA_ = LastAtomA;
            endB_ = NumAtoms;
            molecule_ = QStringLiteral("A");
            if (!bFollows_ && NumMols == 2 && endA_ < 1) molecule_ = QStringLiteral("B");
            if (molecule_ == QLatin1String("B")) centre_ = FirstAtomB - 1;
            passEnd_ = NayStr;
            return Next::Cycle;
        }
        if (again_ == YeaStr) {
            again_ = NayStr;
            return Next::Process;
        }
        if (end) return Next::End;
        answer_ = QStringLiteral("loop");
        centre_ = 0;
        return Next::Cycle;
    }
    if (answer_ == QLatin1String("atomerror") || answer_ == QLatin1String("none")) return Next::End;
    return Next::Cycle;
}

// A group the run placed on a terminal atom, free to turn about the atom's one bond: a hydroxyl's
// hydrogen and two lone pairs, a halogen's three lone pairs.
struct FreeGroup {
    int end = 0, atom = 0;  // the terminal atom and its one atom partner
    std::vector<int> moved, lps;
    // The turns to try, in degrees, the first `staggered` of them its staggered places.
    std::vector<double> turns;
    size_t staggered = 0;
    std::vector<ElabVec> from;
};

// The group on x when the run completed x as a hydroxyl or as a halogen with three lone pairs;
// otherwise one with no end.
FreeGroup GroupOn(int x)
{
    FreeGroup g;
    std::vector<int> hs;
    int atoms = 0;
    for (int s = 1; s <= PartnerCount(x); ++s) {
        const int y = Ligand(x, s);
        if (AtomSym(y) == ElemSymbolH) hs.push_back(y);
        else if (AtomSym(y) == LonePairSym) g.lps.push_back(y);
        else g.atom = y, ++atoms;
    }
    const bool hydroxyl = AtomSym(x) == ElemSymbolO && hs.size() == 1 && g.lps.size() == 2;
    const bool halogen = AtomSym(x) != ElemSymbolO && hs.empty() && g.lps.size() == 3;
    // A bond of no length has no axis to turn about.
    if (atoms != 1 || PartnerCount(x) != 4 || !(hydroxyl || halogen) || Norm(Pos(x) - Pos(g.atom)) == 0.0) return {};
    g.end = x;
    g.moved = hs;
    g.moved.insert(g.moved.end(), g.lps.begin(), g.lps.end());
    // A hydroxyl's staggered places lie a third of a turn apart; a halogen's three lone pairs
    // repeat every third of a turn, and half of one staggers them.
    g.turns = hydroxyl ? std::vector<double>{120.0, 240.0} : std::vector<double>{60.0};
    g.staggered = g.turns.size();
    const int period = hydroxyl ? 360 : 120;
    for (int k = 10; k < period; k += 10)
        if (std::find(g.turns.begin(), g.turns.end(), double(k)) == g.turns.end()) g.turns.push_back(k);
    return g;
}

// The group turned by `degrees` about its bond from where it stood when the search began (0 puts
// it back exactly).
void TurnGroup(const FreeGroup& g, double degrees)
{
    ElabVec u = Pos(g.end) - Pos(g.atom);
    u = u * (1.0 / Norm(u));
    const double t = degrees * kDeg, ct = std::cos(t), st = std::sin(t);
    for (size_t k = 0; k < g.moved.size(); ++k) {
        const ElabVec v = g.from[k] - Pos(g.end);
        const ElabVec p = degrees == 0.0 ? g.from[k] : Pos(g.end) + v * ct + Cross(u, v) * st + u * (Dot(u, v) * (1.0 - ct));
        AtomX(g.moved[k]) = p.x;
        AtomY(g.moved[k]) = p.y;
        AtomZ(g.moved[k]) = p.z;
    }
}

// How far from its terminal atom a group's lone pairs reach, their working radii counted.
double LonePairArm(const FreeGroup& g)
{
    double arm = 0;
    for (const int lp : g.lps) {
        double d = 0;
        AtomDist(lp, g.end, d);
        arm = std::max(arm, d + AtomRad(1, lp));
    }
    return arm;
}

// Whether lone pairs on q meet those on x in the lone-pair term: not when q is x or lies within
// two bonds of it.
bool LonePairsMeet(int x, int q)
{
    if (q == x || LigandSlot(q, x) != 0) return false;
    for (int s = 1; s <= PartnerCount(x); ++s)
        if (LigandSlot(q, Ligand(x, s)) != 0) return false;
    return true;
}

// How far the groups' lone pairs reach into other lone pseudo-atoms' contact distances (their two
// working radii and the lone-pair gap, inside which the lone-pair term acts): the farthest, and
// all of it added up, to tell apart places whose farthest contact is the same. 0 when they meet
// none.
struct Reach {
    double most = 0, sum = 0;
    bool operator<(const Reach& r) const { return most < r.most || (most == r.most && sum < r.sum); }
};

Reach ReachOf(const std::vector<FreeGroup*>& groups, const std::vector<int>& lone)
{
    Reach r;
    for (const FreeGroup* g : groups)
        for (const int j : lone) {
            if (!LonePairsMeet(g->end, Ligand(j, 1))) continue;
            for (const int i : g->lps) {
                double d = 0;
                AtomDist(i, j, d);
                const double in = AtomRad(1, i) + AtomRad(1, j) + LoneLoneGap - d;
                if (in <= 0.0) continue;
                r.most = std::max(r.most, in);
                r.sum += in;
            }
        }
    return r;
}

// The lone pseudo-atoms of the molecule (first to last) that the groups' lone pairs could meet at
// any turn: their own, and the others nearer a group's atom than its lone pairs' reach and the
// contact distance allow. Those of a large structure farther off are not measured at every turn.
std::vector<int> LoneWithinReach(const std::vector<FreeGroup*>& groups, int first, int last)
{
    std::vector<int> lone;
    for (int j = first; j <= last; ++j) {
        if (!SymIn(AtomSym(j), LoneSyms)) continue;
        bool within = false;
        for (const FreeGroup* g : groups) {
            double d = 0;
            AtomDist(g->end, j, d);
            within = within || std::find(g->lps.begin(), g->lps.end(), j) != g->lps.end() ||
                     d < LonePairArm(*g) + AtomRad(1, j) + LoneLoneGap;
        }
        if (within) lone.push_back(j);
    }
    return lone;
}

// Tries every combination of the groups' candidate turns (a list per group, whose first entry has
// been tried already) that `wanted` takes, keeping the one that reaches least far in `best`, until
// one clears every contact; whether one did.
template <class Wanted>
bool TryTurns(const std::vector<FreeGroup*>& groups, const std::vector<std::vector<double>>& lists, Wanted wanted,
              const std::vector<int>& lone, Reach& least, std::vector<double>& best)
{
    const size_t n = groups.size();
    std::vector<size_t> at(n, 0);
    for (;;) {
        size_t k = 0;
        while (k < n && ++at[k] == lists[k].size()) at[k++] = 0;
        if (k == n) return false;
        if (!wanted(at)) continue;
        for (size_t q = 0; q < n; ++q) TurnGroup(*groups[q], lists[q][at[q]]);
        const Reach r = ReachOf(groups, lone);
        if (r < least) {
            least = r;
            for (size_t q = 0; q < n; ++q) best[q] = lists[q][at[q]];
            if (least.most <= 0.0) return true;
        }
    }
}

// Turns the groups together until their lone pairs clear every contact: the combinations of their
// staggered places first, then every 10 degrees, then every degree about the best of those; else
// the combination that reaches least far. Nothing moves when they clear already or no turn does
// better. Whether they clear at the end.
bool SettleGroups(const std::vector<FreeGroup*>& groups, int first, int last)
{
    const std::vector<int> lone = LoneWithinReach(groups, first, last);
    Reach least = ReachOf(groups, lone);
    if (least.most <= 0.0) return true;
    const size_t n = groups.size();
    std::vector<std::vector<double>> lists(n);
    for (size_t k = 0; k < n; ++k) {
        FreeGroup& g = *groups[k];
        g.from.clear();
        for (const int y : g.moved) g.from.push_back(Pos(y));
        lists[k] = {0.0};
        lists[k].insert(lists[k].end(), g.turns.begin(), g.turns.end());
    }
    std::vector<double> best(n, 0.0);
    const auto staggered = [&](const std::vector<size_t>& at) {
        for (size_t q = 0; q < n; ++q)
            if (at[q] > groups[q]->staggered) return false;
        return true;
    };
    bool cleared = TryTurns(groups, lists, staggered, lone, least, best) ||
                   TryTurns(groups, lists, [&](const std::vector<size_t>& at) { return !staggered(at); }, lone, least, best);
    if (!cleared) {
        // A place that clears may lie between two of the grid's.
        for (size_t k = 0; k < n; ++k) {
            lists[k] = {best[k]};
            for (int d = -9; d <= 9; ++d)
                if (d != 0) lists[k].push_back(best[k] + d);
        }
        cleared = TryTurns(groups, lists, [](const std::vector<size_t>&) { return true; }, lone, least, best);
    }
    for (size_t q = 0; q < n; ++q) TurnGroup(*groups[q], best[q]);
    return cleared;
}

// A hydroxyl or halogen this run completed is free to turn about its bond. Where its lone pairs
// come within another lone pseudo-atom's contact distance (fluconazole's hydroxyl, 1.2 A from one
// of its ortho fluorine's), it takes the turn that clears every contact, the staggered places
// first, or else the one that reaches least far into any (every 10 degrees, then every degree
// about the best); where no turn of it alone clears, it turns together with each such group its
// lone pairs can meet, until both clear.
void Elaboration::TurnFreeGroups()
{
    std::vector<FreeGroup> groups;
    for (const int x : bareEnds_) {
        FreeGroup g = GroupOn(x);
        if (g.end != 0) groups.push_back(g);
    }
    for (FreeGroup& g : groups) {
        Range(g.end);
        if (SettleGroups({&g}, first_, last_)) continue;
        for (FreeGroup& other : groups) {
            if (&other == &g || other.end < first_ || other.end > last_ || !LonePairsMeet(g.end, other.end)) continue;
            double apart = 0;
            AtomDist(g.end, other.end, apart);
            if (apart < LonePairArm(g) + LonePairArm(other) + LoneLoneGap && SettleGroups({&g, &other}, first_, last_)) break;
        }
    }
}

void Elaboration::EndRun()
{
    // B always goes back behind A before the tables shrink to fit.
    Unpark();
    TurnFreeGroups();
    scope_.clear();
    SetCtlText(IOCtl::Label1, QString());
    QString report, summary;
    if (planarList_.size() > planarHead_) {
        report = planarList_;
        summary = QStringLiteral("Planar sp3 atoms found.");
    }
    QString errSummary;
    if (coordList_.size() > coordHead_) {
        errSummary = QStringLiteral("Atom coord errors found.");
        report = report.isEmpty() ? coordList_ : report + QStringLiteral(" , ") + coordList_;
    }
    if (!errSummary.isEmpty()) summary = summary.isEmpty() ? errSummary : summary + QLatin1Char(' ') + errSummary;
    scope_ = report;
    if (ranAll_ && !report.isEmpty()) {
        if (molecule_ == QLatin1String("A") || molecule_ == QLatin1String("A_+_B")) Elaborated(1) = NayStr;
        if (molecule_ == QLatin1String("B") || molecule_ == QLatin1String("A_+_B")) Elaborated(2) = NayStr;
    }
    if (XtalData == 1) XtalData = 0;
    if (XrayHLpOnly == 1) XrayHLpOnly = 2;
    const int countA = LastAtomA;
    const int countB = NumMols == 2 ? LastAtomB - FirstAtomB + 1 : 0;
    DimAtomArrays(std::max(countA, countB) + 1);
    MolChanged(1) = 1;
    // The closing analysis writes its summary: the one shown before the run still says the
    // structure is valence incomplete, which is no longer true.
    Analyse(1);
    int idx = 1;
    if (molecule_ == QLatin1String("B")) idx = 2;
    else if (molecule_ == QLatin1String("A_+_B")) idx = 3;
    if (leftShort_[1] || leftShort_[2]) {
        // The closing analysis judges by the classes, which read the short carbon as a complete
        // "+" centre: the run knows better and says so.
        for (int m = 1; m <= 2; ++m)
            if (leftShort_[static_cast<size_t>(m)]) Elaborated(m) = NayStr;
        Elaborated(3) = NayStr;
        AlertMsg = IncompleteMsg;
        SetCtlText(IOCtl::Text2, AlertMsg);
    }
    if (Elaborated(idx) == YeaStr) {
        EngTableHold = 0;
        StopReq = StopRequest::Nay;
        int sel = 0, first = -1, last = 0;
        SelectMolAB(sel, molecule_, first, last, 0);
        if (HooksSt().MolPairEnergies) HooksSt().MolPairEnergies(1);
    }
    QString shown = showMol_;
    ReDisplay(shown);
    if (!report.isEmpty()) {
        QString hint;
        if (report.contains(QLatin1String("N-"))) hint += QStringLiteral("N, ");
        if (report.contains(QLatin1String("O-"))) hint += QStringLiteral("O, ");
        if (report.contains(QLatin1String("S-"))) hint += QStringLiteral("S, ");
        if (!hint.isEmpty()) hint = QStringLiteral("The ") + hint + QStringLiteral("atoms were processed. ");
        Question q;
        if (report.size() >= 40 || summary.size() >= 40) {
            q.line1 = summary;
            q.line2 = report;
        } else {
            q.line1 = summary + QStringLiteral("  ") + report;
        }
        q.hint = hint + QStringLiteral("Review these atoms.");
        q.mode = 0;
        Ask(q);
    }
}

void Elaboration::Run()
{
    UpdateCmdStack(1, QStringLiteral("ELAB"));
    AnalyseStr(1);
    for (int a = 1; a <= NumAtoms; ++a) {
        const bool halogen = AtomType(a) > LastHeavyType && AtomType(a) <= LastHLpType;
        if ((AtomSym(a) == ElemSymbolO || halogen) && PartnerCount(a) == 1 && !SymIn(AtomSym(Ligand(a, 1)), TermSyms))
            bareEnds_.push_back(a);
    }
    DimAtomArrays(std::max(AtomCapacity, NumAtoms + 1));
    EngTableReady = 0;
    spare_ = MaxAtomCap - AtomCapacity;
    planarList_ = QStringLiteral("planar sp3 atoms - ");
    coordList_ = QStringLiteral("atom coord error (bond angle >") + plat::Str(PlanarAngle) + QStringLiteral(") - ");
    planarHead_ = static_cast<int>(planarList_.size());
    coordHead_ = static_cast<int>(coordList_.size());
    showMol_ = NumMols == 2 ? QStringLiteral("A_+_B") : QStringLiteral("A");
    for (int k = 0; k <= Sp3ListDim; ++k) FixSp3Atoms(k) = 0;
    if (mode_.isEmpty()) {
        Question q;
        q.line1 = QStringLiteral("Normal/default, Corvane, mode puts lone pairs on ALL heteroatoms. Others mimic MM2/MMX");
        q.line2 = SelectTheStr + QStringLiteral("mode to be used for atomic valence elaboration.");
        q.answers = {QStringLiteral("Corva"), QStringLiteral("MMX")};
        q.mode = 0;
        mode_ = Ask(q).choice;
    }
    typeLimit_ = mode_ == QLatin1String("Corva") ? LastHLpType : LastHeavyType;
    int all = 0;
    SetPiSymbols(all);
    elabScope_ = scope_;
    answer_ = QStringLiteral("none");

    Next next = Next::Cycle;
    while (next != Next::End) {
        if (next == Next::Cycle) {
            geom_ = QStringLiteral("tetrahedral");
            if (!(AllScope() || OneAtom())) {
                if (!SettleScope()) {
                    next = Next::End;
                    continue;
                }
            }
            if (AllScope() && !ChooseCentre()) {
                answer_ = QStringLiteral("end");
                passEnd_ = YeaStr;
                Restore();
                next = Next::Finish;
                continue;
            }
            next = Next::Process;
        }
        if (next == Next::Process) {
            geom_ = QStringLiteral("tetrahedral");
            next = ProcessCentre();
            continue;
        }
        if (next == Next::Finish) next = FinishCentre();
    }
    EndRun();
    UpdateCmdStack(0, QStringLiteral("ELAB"));
}

} // namespace

bool TetraPositions(const ElabVec& a, const ElabVec& b, ElabVec& p1, ElabVec& p2)
{
    bool tooWide = false;
    return TetraPositionsImpl(a, b, p1, p2, tooWide);
}

void ElabAtoms(QString& mode, QString& scope, QString& molecule)
{
    Elaboration run(mode, scope, molecule);
    run.Run();
}

} // namespace qb
