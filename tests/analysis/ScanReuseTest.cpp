// Whole analyses that take the last bond scan's result wherever a scan is given exactly the same
// atoms and options, beside the same analyses scanning every time: the tables, counts and
// summaries come out identical, and the scans that repeat are really taken from the record.
#include "AnalysisFixture.h"

#include "analysis/AnalysisState.h"
#include "model/SettingsState.h"

using namespace qb;
using antest::AnalysisFixture;
using bondtest::P3;

namespace {

// Everything two runs are compared on. The reals are compared with ==, without a tolerance, so a
// reused scan must reproduce coordinates and radii exactly.
struct Snapshot {
    std::vector<QString> syms;
    std::vector<long> ints;
    std::vector<double> reals;
    QString summary;
    bool operator==(const Snapshot&) const = default;
};

// Flattens the global tables in a fixed order, atom by atom, so equal vectors mean equal tables.
// Each atom adds nine reals (three coordinates, the dispersion radius and five radii) and BondTol
// closes the list: eight atoms give 8 x 9 + 1 = 73.
Snapshot Take()
{
    Snapshot s;
    for (int a = 1; a <= NumAtoms; ++a) {
        s.syms.push_back(AtomSym(a));
        s.ints.insert(s.ints.end(), {AtomType(a), PiStatus(a), PiSymbol(a), ENegFlag(a), AromRingSize(a)});
        for (int k = 0; k <= MaxLig; ++k) s.ints.push_back(Ligand(a, k));
        s.reals.insert(s.reals.end(), {AtomX(a), AtomY(a), AtomZ(a), DispRad(a)});
        for (int r = 0; r <= 4; ++r) s.reals.push_back(AtomRad(r, a));
    }
    s.ints.insert(s.ints.end(), {NumAtoms, LastAtomA, FirstAtomB, LastAtomB, NumMols, MaxLig, NumUnbonded,
                                 NumCoordErr, AnalysisSt().NumBondEnds, AnalysisSt().NumDataAlerts});
    s.reals.push_back(BondTol);
    // The separators keep a text that moved from one field to its neighbour from comparing equal.
    s.summary = AlertMsg + "|" + AlertMsg2 + "|" + AnalysisSt().DataAlert + "|" + Elaborated(1) + "|" + Elaborated(2);
    return s;
}

struct Input {
    QString sym;
    P3 p;
    bool molB;
};

// The atoms come from a function, not a stored list, so each run builds its input anew.
struct ReuseCase {
    const char* name;
    std::vector<Input> (*atoms)();
    int fixHLengths;
};

std::vector<Input> Inputs(const std::vector<bondtest::Z>& z, bool molB = false)
{
    const auto p = bondtest::FromZ(z);
    std::vector<Input> out;
    for (size_t k = 0; k < z.size(); ++k) out.push_back({QString::fromLatin1(z[k].sym), p[k], molB});
    return out;
}

// Takes the list by value, so the caller's atoms stay where they were.
std::vector<Input> Shifted(std::vector<Input> v, double dz)
{
    for (Input& i : v) i.p.z += dz;
    return v;
}

std::vector<Input> EthanolLp() { return Inputs(antest::Ethanol(true)); }
std::vector<Input> Acetic() { return Inputs(antest::AceticAcid()); }
std::vector<Input> ShortHMethane() { return Inputs(antest::Methane(0.9)); }
std::vector<Input> Dmso() { return Inputs(antest::Dmso()); }
std::vector<Input> Ethane() { return Inputs(antest::Ethane(1.53)); }
// Ethanol goes in first and acetic acid follows as molecule B, moved by 8 A along z.
std::vector<Input> Pair()
{
    std::vector<Input> a = Inputs(antest::Ethanol(true));
    const std::vector<Input> b = Shifted(Inputs(antest::AceticAcid(), true), 8.0);
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Four chlorines 2.2 A from the iron along plus and minus x and y, so the partners lie in one
// plane.
std::vector<Input> IronChloride()
{
    std::vector<Input> v;
    for (const P3 d : {P3{1, 0, 0}, P3{-1, 0, 0}, P3{0, 1, 0}, P3{0, -1, 0}})
        v.push_back({QStringLiteral("Cl"), P3{2.2 * d.x, 2.2 * d.y, 0}, false});
    v.push_back({QStringLiteral("Fe"), P3{0, 0, 0}, false});
    return v;
}

class ScanReuseTest : public AnalysisFixture, public ::testing::WithParamInterface<ReuseCase> {
protected:
    // The atoms as a load leaves them: symbols and coordinates in file order, nothing derived.
    void Fresh(const std::vector<Input>& atoms)
    {
        // Both runs of a test share the global tables, so whatever the first analysis derived must
        // be wiped or the second would start from its results instead of from bare atoms.
        Ligand.Fill(0);
        // Has to follow the Fill, which clears this cell too.
        Ligand(0, 0) = MaxLig;
        AtomType.Fill(0);
        AtomRad.Fill(0.0);
        PiStatus.Fill(0);
        PiSymbol.Fill(0);
        ENegFlag.Fill(0);
        AromRingSize.Fill(0);
        NumAtoms = LastAtomA = LastAtomB = NumMols = 0;
        FirstAtomB = 1;
        BondTol = DefBondTol;
        for (const Input& i : atoms) {
            const int a = Put(i.sym, i.p, i.molB);
            // Zeroed after Put, not before, so that a type or radius stored while placing the atom
            // does not reach the analysis.
            AtomType(a) = 0;
            for (int r = 0; r <= 4; ++r) AtomRad(r, a) = 0;
        }
        AnalysisSt().FixHLengths = GetParam().fixHLengths;
    }
    // One complete analysis from a bare start. The counter is reset so that it covers this run
    // alone, and the record is emptied so that no scan can be answered from the run before.
    Snapshot Run(bool reuse)
    {
        Fresh(GetParam().atoms());
        AnalysisSt().ReuseScans = reuse;
        AnalysisSt().ScansReused = 0;
        AnalysisSt().LastScan = ScanRecord{};
        Analyse();
        return Take();
    }
};

TEST_P(ScanReuseTest, SameResultAsScanningEveryTime)
{
    // The run that scans every time comes first and is the reference; its count of 0 shows that
    // the switch really turns reuse off.
    const Snapshot plain = Run(false);
    EXPECT_EQ(AnalysisSt().ScansReused, 0);
    const Snapshot fast = Run(true);
    // Compared member by member rather than with one ==, so a failure shows which group of values
    // differs.
    EXPECT_EQ(fast.syms, plain.syms);
    EXPECT_EQ(fast.ints, plain.ints);
    EXPECT_EQ(fast.reals, plain.reals);
    EXPECT_EQ(fast.summary, plain.summary);
    AnalysisSt().ReuseScans = true;
}

// The last argument turns each case's name into the test name suffix, which GoogleTest requires to
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Structures, ScanReuseTest,
                         ::testing::Values(ReuseCase{"ethanolWithLonePairs", EthanolLp, 0},
                                           ReuseCase{"aceticAcid", Acetic, 0},
                                           ReuseCase{"methaneShortHAfterLoad", ShortHMethane, 1},
                                           ReuseCase{"dmso", Dmso, 0}, ReuseCase{"ethane", Ethane, 0},
                                           ReuseCase{"twoMolecules", Pair, 1},
                                           ReuseCase{"ironChloride", IronChloride, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A saturated molecule repeats its scan unchanged after the first pass: the second connectivity
// pass, the count after the pi statuses and the final scan are all taken from the record, and the
// analysis ends exactly as one that scans every time.
TEST_F(AnalysisFixture, RepeatedScansOfASaturatedMoleculeAreTakenFromTheRecord)
{
    const auto run = [this](bool reuse) {
        ClearAtoms();
        Molecule(antest::Ethane(1.53));
        // Clears types and radii after the molecule is placed, so that the analysis has to derive
        // them itself in both runs.
        for (int a = 1; a <= NumAtoms; ++a) {
            AtomType(a) = 0;
            for (int r = 0; r <= 4; ++r) AtomRad(r, a) = 0;
        }
        AnalysisSt().ReuseScans = reuse;
        AnalysisSt().ScansReused = 0;
        // A record left by the plain run could otherwise answer the first scan of the fast run as
        // well, and the exact count of 3 below would no longer hold.
        AnalysisSt().LastScan = ScanRecord{};
        Analyse();
        return Take();
    };
    const Snapshot plain = run(false);
    EXPECT_EQ(AnalysisSt().ScansReused, 0);
    const Snapshot fast = run(true);
    EXPECT_EQ(AnalysisSt().ScansReused, 3);
    EXPECT_EQ(fast.syms, plain.syms);
    EXPECT_EQ(fast.ints, plain.ints);
    EXPECT_EQ(fast.reals, plain.reals);
    EXPECT_EQ(fast.summary, plain.summary);
    AnalysisSt().ReuseScans = true;
}

} // namespace
