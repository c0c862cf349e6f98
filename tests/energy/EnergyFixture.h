#pragma once
// Small molecules for the force-field tests, typed and sized by the installed atom data file as a
// user's run reads it: atoms placed from internal coordinates (or directly), the whole analysis
// run over them, then the work table of molecule A built on that geometry.
#include "bonding/BondingFixture.h"
#include "harness/QelbrixFixture.h"

#include "analysis/Analyse.h"
#include "analysis/Measure.h"
#include "app/Installation.h"
#include "dialogue/CommandStack.h"
#include "energy/DihedDriver.h"
#include "energy/Energy.h"
#include "energy/Sweep.h"
#include "model/AtomData.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "platform/Random.h"
#include "ui/MinQuestions.h"

#include <cmath>
#include <vector>

namespace entest {

using bondtest::P3;
using bondtest::Z;

// Staggered ethane with the C-C bond drawn at cc.
inline std::vector<Z> Ethane(double cc, double ch = 1.09)
{
    return {{"C"},
            {"C", 1, cc},
            {"H", 1, ch, 2, 109.47},
            {"H", 1, 1.09, 2, 109.47, 3, 120},
            {"H", 1, 1.09, 2, 109.47, 3, -120},
            {"H", 2, 1.09, 1, 109.47, 3, 180},
            {"H", 2, 1.09, 1, 109.47, 3, 60},
            {"H", 2, 1.09, 1, 109.47, 3, -60}};
}

// The bonding fixture's emptied tables, with the installed atom data read over its test table.
class EnergyFixture : public bondtest::BondingFixtureT<QelbrixFixture> {
protected:
    void SetUp() override
    {
        bondtest::BondingFixtureT<QelbrixFixture>::SetUp();
        qb::EnergySt() = qb::EnergyState();
        ASSERT_TRUE(qb::InstallIfFirstStart());
        qb::ProgDrive = QStringLiteral("c:");
        qb::CurDrive = qb::ProgDrive;
        qb::EngUnitFactor = 1.0;
        qb::LoadAtomData();
        qb::DelocDetect = qb::DelocMode::Nay;
        qb::QuietAnalysis = qb::Yea;
        qb::QueryAutoLog = qb::Nay;
        qb::StopReq = qb::StopRequest::Nay;
        qb::MolFile(1) = QStringLiteral("c:\\qelbrix\\data\\mol.sxs");
    }

    static int Put(const char* sym, P3 p)
    {
        const int a = ++qb::NumAtoms;
        qb::AtomSym(a) = QString::fromLatin1(sym);
        qb::AtomX(a) = p.x;
        qb::AtomY(a) = p.y;
        qb::AtomZ(a) = p.z;
        qb::LastAtomA = a;
        qb::FirstAtomB = a + 1;
        qb::NumMols = 1;
        return a;
    }
    static void Molecule(const std::vector<Z>& atoms)
    {
        const auto pos = bondtest::FromZ(atoms);
        for (std::size_t k = 0; k < atoms.size(); ++k)
            Put(atoms[k].sym, pos[k]);
    }
    // The analysis a load runs, then the table of molecule A.
    static void Analyse()
    {
        qb::AnalyseStr(qb::NumAtoms);
        qb::MolRange(1) = 1;
        qb::MolRange(2) = qb::LastAtomA;
    }
    static void Table()
    {
        qb::BuildEnergyTable(1, 1, qb::LastAtomA);
        ASSERT_EQ(qb::EngTableReady, 1);
    }
    // The analysis computes the molecule's energy, which fixes the bonds' reference lengths; the
    // table under test is built afresh on the geometry, as if nothing had been evaluated yet.
    static void Load(const std::vector<Z>& atoms)
    {
        Molecule(atoms);
        Analyse();
        qb::StructureChanged();
        Table();
    }
    static double Dist(int i, int j) { return qb::AtomDist(i, j); }
    // Slot of partner p in row w.
    static int Slot(int w, int p)
    {
        for (int s = 1; s <= qb::MaxLig; ++s)
            if (static_cast<int>(qb::EngTable(w, s, 0)) == p)
                return s;
        return 0;
    }
    static double Evaluate(int atom)
    {
        double e = 0;
        qb::AtomMoveEnergy(qb::EngRow(atom), 0.0, QStringLiteral("X"), 0, e);
        return e;
    }
    // Sum of every atom's evaluation.
    static double EvaluateAll()
    {
        double total = 0;
        for (int a = 1; a <= qb::LastAtomA; ++a)
            total += Evaluate(a);
        return total;
    }
};

// The sweep's callers: nothing shown, nothing stopping it, no command active; whole-molecule sweeps
// and the coordinates of every atom, taken and put back.
class SweepFixture : public EnergyFixture {
protected:
    void SetUp() override
    {
        EnergyFixture::SetUp();
        qb::ViewMinFlag = 0;
        qb::UpdateCmdStack(-1, QString());
    }
    // Staggered ethane's dihedral H3-C1-C2-H6 selected under the bond-examining command, C1's
    // side turning.
    static void SelectEthaneDihedral()
    {
        Load(Ethane(1.532));
        qb::Elaborated(1) = qb::YeaStr;
        qb::UpdateCmdStack(1, QStringLiteral("RB"));
        const int atoms[6] = {0, 3, 1, 2, 6, 6};
        for (int k = 1; k <= 5; ++k)
            qb::DihedAtoms(k) = atoms[k];
        qb::CollectDihedSide(6, 2, 1);
    }
    static double SweepOnce(int direction)
    {
        int count = 0, start = 0;
        double e = 0;
        qb::MinAtomSweep(count, start, direction, e);
        return e;
    }
    static std::vector<double> Coords()
    {
        std::vector<double> c;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            c.insert(c.end(), {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
        return c;
    }
    static void PutBack(const std::vector<double>& c)
    {
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            qb::AtomX(a) = c[3 * static_cast<std::size_t>(a) - 3];
            qb::AtomY(a) = c[3 * static_cast<std::size_t>(a) - 2];
            qb::AtomZ(a) = c[3 * static_cast<std::size_t>(a) - 1];
        }
    }
};

// Butane C1-C2-C3-C4 with the dihedral phi (degrees).
inline std::vector<Z> Butane(double phi)
{
    return {{"C"},
            {"C", 1, 1.532},
            {"C", 2, 1.532, 1, 109.47},
            {"C", 3, 1.532, 2, 109.47, 1, phi},
            {"H", 1, 1.09, 2, 109.47, 3, 180},
            {"H", 1, 1.09, 2, 109.47, 3, 60},
            {"H", 1, 1.09, 2, 109.47, 3, -60},
            {"H", 2, 1.09, 3, 109.47, 1, 120},
            {"H", 2, 1.09, 3, 109.47, 1, -120},
            {"H", 3, 1.09, 2, 109.47, 4, 120},
            {"H", 3, 1.09, 2, 109.47, 4, -120},
            {"H", 4, 1.09, 3, 109.47, 2, 180},
            {"H", 4, 1.09, 3, 109.47, 2, 60},
            {"H", 4, 1.09, 3, 109.47, 2, -60}};
}

// Ethylene with the two CH2 planes twisted by `twist` degrees.
inline std::vector<Z> Ethylene(double twist)
{
    return {{"C"},
            {"C", 1, 1.337},
            {"H", 1, 1.08, 2, 121.5},
            {"H", 1, 1.08, 2, 121.5, 3, 180},
            {"H", 2, 1.08, 1, 121.5, 3, twist},
            {"H", 2, 1.08, 1, 121.5, 3, 180 + twist}};
}

// Water with its two lone pairs.
inline std::vector<Z> Water()
{
    return {{"O"},
            {"H", 1, 0.96},
            {"H", 1, 0.96, 2, 104.5},
            {"lp", 1, 0.88, 2, 109.5, 3, 120},
            {"lp", 1, 0.88, 2, 109.5, 3, -120}};
}

// What a batch run leaves: its energies, cycle count, result and every coordinate.
struct RunOutcome {
    double start = 0, final = 0, energy = 0;
    long cycles = 0;
    QString result;
    std::vector<double> coords;
};

// One batch minimisation of the loaded molecule from seed 11, and what it leaves.
inline RunOutcome MinimiseFromSeed11()
{
    plat::SeedRandom(11);
    RunOutcome out;
    qb::MinimiseHere(out.energy);
    out.start = qb::EnergySt().StartStrainE;
    out.final = qb::MinSt().FinalStrainE;
    out.cycles = qb::MinSt().MinTotalCycles;
    out.result = qb::EnergySt().MinResult;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        out.coords.insert(out.coords.end(), {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
    return out;
}

// Two runs the same to the last bit: energies, cycles, result and coordinates.
inline void ExpectSameRun(const RunOutcome& a, const RunOutcome& b)
{
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.final, b.final);
    EXPECT_EQ(a.energy, b.energy);
    EXPECT_EQ(a.cycles, b.cycles);
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.coords, b.coords);
}

} // namespace entest
