// The force field run as a library: the atom data and the molecule's tables loaded, then an atom
// scored and the molecule minimised with a hooks table laid by the computing folders' own
// installers alone (nothing of the application's), a quiet observer, a stop of the caller's own
// and the options passed. The program's own path (its installed hooks, its dialogue observer, its
// batch command line) on the same molecule must give the same bits.
#include "energy/EnergyFixture.h"

#include "analysis/AnalysisEntries.h"
#include "construct/ConstructEntries.h"
#include "display/DisplayEntries.h"
#include "energy/EnergyEntries.h"
#include "energy/Minimise.h"
#include "energy/Routes.h"
#include "model/Hooks.h"
#include "model/RunStop.h"
#include "platform/Random.h"
#include "ui/EnergyRunObserver.h"
#include "ui/MinQuestions.h"

#include <vector>

namespace quietmin {

struct Outcome {
    double atomE = 0;
    double energy = 0;
    QString result;
    int cycles = 0;
    std::vector<double> coords;
};

// The table a run without the application lays: an empty one filled by the installers of the
// folders below the settings and the windows (the model's file tools, the analysis, the picture
// with its rigid turns, the force field and the construction tools).
qb::Hooks LowerLayersTable()
{
    qb::Hooks h;
    qb::InstallModelEntries(h);
    qb::InstallAnalysisEntries(h);
    qb::InstallDisplayEntries(h);
    qb::InstallEnergyEntries(h);
    qb::InstallConstructEntries(h);
    return h;
}

class QuietMinimiseTest : public entest::EnergyFixture {
protected:
    void TearDown() override
    {
        qb::HooksSt() = installed_;
        qb::MinSt() = qb::MinimiserState();
        qb::BatchMode = qb::Nay;
        entest::EnergyFixture::TearDown();
    }
    // The molecule freshly loaded, as a batch run finds it; with lowerOnly the load's analysis
    // already runs on the lower folders' table.
    void Fresh(bool lowerOnly)
    {
        SetUp();
        if (lowerOnly) {
            qb::HooksSt() = LowerLayersTable();
            qb::HooksSt().EnergyObserver = &qb::QuietRunObserver();
        }
        qb::NumAtoms = 0;
        qb::EnergySt() = qb::EnergyState();
        qb::MinSt() = qb::MinimiserState();
        Load(entest::Butane(75.0));
        qb::Elaborated(1) = qb::YeaStr;
        qb::BatchMode = qb::Yea;
        plat::SeedRandom(11);
    }
    static void Keep(Outcome& out)
    {
        out.cycles = qb::MinSt().MinTotalCycles;
        out.result = qb::EnergySt().MinResult;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            out.coords.insert(out.coords.end(), {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
    }
    // The program's path: its hooks, its observer, the batch command line "a s".
    Outcome Program()
    {
        Fresh(false);
        Outcome out;
        out.atomE = Evaluate(2);
        qb::CmdArgs(3) = QStringLiteral("a");
        qb::CmdArgs(4) = QStringLiteral("s");
        double e = 0;
        qb::MinimiseHere(e);
        out.energy = e;
        Keep(out);
        return out;
    }
    // The library's path: nothing of the application installed, everything passed. Scoring one
    // atom takes no parameters; the quiet observer is the only entry beside the lower folders'.
    Outcome Library()
    {
        Fresh(true);
        qb::CmdArgs(3).clear();
        qb::CmdArgs(4).clear();
        Outcome out;
        out.atomE = Evaluate(2);
        const qb::RunStop stop;
        const qb::Routes routes;
        const qb::MinOutcome run = qb::MinimizeMol(
            {.batch = true, .batchChoice = {.mode = QStringLiteral("S"), .thoroughness = QStringLiteral("Auto")}},
            qb::QuietRunObserver(), routes);
        EXPECT_FALSE(stop.Stopped());
        EXPECT_FALSE(run.refused);
        out.energy = run.energy;
        Keep(out);
        // The run put back the observer it found.
        EXPECT_EQ(qb::HooksSt().EnergyObserver, &qb::QuietRunObserver());
        qb::HooksSt() = installed_;
        return out;
    }

    const qb::Hooks installed_ = qb::HooksSt();
};

TEST_F(QuietMinimiseTest, ScoresAndMinimisesAsTheProgramDoesWithoutItsHooks)
{
    const Outcome program = Program();
    ASSERT_NE(program.atomE, 0.0);
    ASSERT_NE(program.energy, 0.0);
    ASSERT_GT(program.cycles, 0);
    ASSERT_FALSE(program.result.isEmpty());
    const Outcome library = Library();
    EXPECT_EQ(library.atomE, program.atomE);
    EXPECT_EQ(library.energy, program.energy);
    EXPECT_EQ(library.result, program.result);
    EXPECT_EQ(library.cycles, program.cycles);
    EXPECT_EQ(library.coords, program.coords);
}

} // namespace quietmin

namespace quietmin {
// Each lower folder's installer fills the entries it serves and none of a folder above it: the
// table they lay together holds what the analysis and the force field reach between passes, and
// nothing of the settings, the windows or the application.
TEST(LowerLayerInstallers, FillTheirOwnEntriesAndNothingOfTheWindows)
{
    const qb::Hooks h = LowerLayersTable();
    struct Entry {
        const char* name;
        bool set, expected;
    };
    const Entry table[] = {
        {"StructureChanged", bool(h.StructureChanged), true},
        {"AnalysisEnergies", bool(h.AnalysisEnergies), true},
        {"BuildEnergyTable", bool(h.BuildEnergyTable), true},
        {"RefreshEnergyTable", bool(h.RefreshEnergyTable), true},
        {"BondEnergy", bool(h.BondEnergy), true},
        {"TorsionEnergy", bool(h.TorsionEnergy), true},
        {"BondAngleCalc", bool(h.BondAngleCalc), true},
        {"BondAngle", bool(h.BondAngle), true},
        {"NonBondTotal", bool(h.NonBondTotal), true},
        {"DelocAromEnergy", bool(h.DelocAromEnergy), true},
        {"CollectSide", bool(h.CollectSide), true},
        {"SetBondLen", bool(h.SetBondLen), true},
        {"SetBondLen2", bool(h.SetBondLen2), true},
        {"MeasureSel", bool(h.MeasureSel), true},
        {"LogLineOnce", bool(h.LogLineOnce), true},
        {"TurnMolecule", bool(h.TurnMolecule), true},
        {"ReDisplay", bool(h.ReDisplay), true},
        {"EnergyObserver", h.EnergyObserver != nullptr, false},
        {"MinAsk", h.MinAsk != nullptr, false},
        {"SaveStructure", bool(h.SaveStructure), false},
        {"ShowExamPanel", bool(h.ShowExamPanel), false},
        {"ShowEnergyPanel", bool(h.ShowEnergyPanel), false},
        {"MinimizeMol", bool(h.MinimizeMol), false},
        {"GetDataFile", bool(h.GetDataFile), false},
        {"RecoveryReload", bool(h.RecoveryReload), false},
        {"MainWindow", bool(h.MainWindow), false},
        {"PlayEventSound", bool(h.PlayEventSound), false},
    };
    for (const Entry& e : table)
        EXPECT_EQ(e.set, e.expected) << e.name;
}


// The codes the force field once read from the command stack, each with the facts it must give
// the terms and loops now that they read the facts instead.
struct CodeFacts {
    const char* code;
    bool minimising, recordsOneAtom, faultsQuiet, moleculeRun, atomRun, marksPartialBonds;
    bool quickMeasure, turnsIntoPicture, dockAuto;
    qb::CallerFacts::Round round;
};

TEST(CallerFactsTable, EachCodeGivesTheFactsItsRunsRead)
{
    using R = qb::CallerFacts::Round;
    const CodeFacts table[] = {
        {"", false, false, true, false, false, false, false, false, false, R::None},
        {"MINM", true, false, false, true, false, true, false, false, false, R::Plain},
        {"MINMRB", true, false, false, true, false, true, false, true, false, R::Dihedral},
        {"MINMDH", true, false, false, true, false, false, false, true, false, R::DriverGlobal},
        {"MINMDHGlob", true, false, false, true, false, false, false, false, false, R::DriverGlobalStart},
        {"MINAM", true, true, false, false, true, false, false, false, false, R::None},
        {"MINQMS", true, false, false, false, false, false, true, false, false, R::None},
        {"MinmMolE", false, false, false, false, false, false, false, false, false, R::None},
        {"DOCKA", false, false, false, false, false, false, false, false, true, R::None},
        {"RCg", false, false, true, false, false, false, false, false, false, R::None},
    };
    for (const CodeFacts& c : table) {
        SCOPED_TRACE(c.code);
        const qb::CallerFacts f = qb::CallerFactsOf(QString::fromLatin1(c.code));
        EXPECT_EQ(f.minimising, c.minimising);
        EXPECT_EQ(f.recordsOneAtom, c.recordsOneAtom);
        EXPECT_EQ(f.faultsQuiet, c.faultsQuiet);
        EXPECT_EQ(f.moleculeRun, c.moleculeRun);
        EXPECT_EQ(f.atomRun, c.atomRun);
        EXPECT_EQ(f.marksPartialBonds, c.marksPartialBonds);
        EXPECT_EQ(f.quickMeasure, c.quickMeasure);
        EXPECT_EQ(f.turnsIntoPicture, c.turnsIntoPicture);
        EXPECT_EQ(f.dockAuto, c.dockAuto);
        EXPECT_EQ(f.round, c.round);
    }
}

} // namespace quietmin
