// A chemist's minimisation session through the real main window: the mode prompt answered as the
// user answers it (Enter, a mode button, "exit"), ethanol drawn with its hydrogens, completed,
// calculated, minimised, saved and logged, and an evaluation that fails half way unwinding to a
// reloaded structure with the menus on.
#include "loading/LoadingWorld.h"

#include "analysis/Measure.h"
#include "app/BatchMinimise.h"
#include "app/ErrorReport.h"
#include "app/QbForm1.h"
#include "app/ShutDown.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/NumberHelpers.h"
#include "energy/Energy.h"
#include "energy/EnergyReport.h"
#include "energy/ForceField.h"
#include "energy/Minimise.h"
#include "energy/DihedDriver.h"
#include "energy/DihedProfile.h"
#include "ui/DriveQuestions.h"
#include "energy/Routes.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/StartupState.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Random.h"
#include "platform/ScriptedAnswers.h"
#include "ui/EnergyPanelReport.h"
#include "ui/QbForm7.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QWidget>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using namespace loadtest;

namespace {


class MinimiseSession : public LoadingWorld {
protected:
    static void Run(const char* item)
    {
        qb::Form1()->MenuItem(QString::fromLatin1(item))->trigger();
        Settle();
    }
    // Energy > Calculate; returns the main window's first line while the energy waits for a key.
    static QString Calculate()
    {
        QString line1;
        Do([&] { line1 = Label1(); });
        Key(13);
        Run("mnuEngyMsr");
        return line1;
    }
    // The mode captions the cycle loop shows while it runs, in order, each once.
    QStringList& WatchCaptions()
    {
        qb::HooksSt().RefreshEnergyPanel = [this] {
            const QString c = qb::MinSt().Progress.caption;
            if (!c.isEmpty() && (captions_.isEmpty() || captions_.back() != c))
                captions_ << c;
        };
        return captions_;
    }
    QStringList captions_;

    struct Minimised {
        QStringList saved;
        double energy = 0;
        long cycles = 0;
        long wakeups = 0; // times the run woke from waiting for events
        long carried = 0; // non-bonded lists the run carried from one evaluation to the next
    };
    // A session from a fresh start: what is loaded cleared, `file` written anew by `write` and
    // loaded by the menu, the run set up by `prepare`, minimised in the special mode from random
    // seed `seed` with the hooks put back as they were before it is saved over `file`.
    static Minimised MinimiseSpecial(const QString& file, const std::function<void()>& write,
                                     const std::function<void()>& prepare, std::uint32_t seed)
    {
        Minimised out;
        const qb::Hooks hooks = qb::HooksSt();
        if (qb::NumAtoms > 0)
            qb::ClearMem(QStringLiteral("ReNew"));
        write();
        LoadByMenu(file);
        prepare();
        plat::SeedRandom(seed);
        Do([] {});
        Key(13);
        Choose(1); // "Special"
        const long before = plat::EventWaitWakeups();
        Run("mnuEngyMol");
        out.wakeups = plat::EventWaitWakeups() - before;
        qb::HooksSt() = hooks;
        out.energy = qb::MolEnergy(1, 1);
        out.cycles = qb::MinSt().MinTotalCycles;
        out.carried = qb::EnergySt().counters.ListsCarried;
        Run("mnuStrSave");
        out.saved = ReadLines(file);
        return out;
    }
};

// Ethanol as a chemist draws it (its hydrogens, no lone pairs): completed through the Construction
// menu, calculated, minimised in the special mode, saved and logged; the minimum holds on a new
// calculation and in the saved file.
TEST_F(MinimiseSession, EthanolIsElaboratedMinimisedSavedAndLogged)
{
    WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
    const QStringList drawn = ReadLines(kEthanol);
    LoadByMenu(kEthanol);
    ASSERT_NE(qb::Elaborated(1), qb::YeaStr);
    Choose(1);                      // "Corva"
    Answer(QStringLiteral("all")); // every H and lp
    Run("mnuConstHlp");
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    ASSERT_EQ(qb::NumAtoms, 11);

    const QString line = Calculate();
    const double start = qb::MolEnergy(1, 1);
    EXPECT_GT(start, 0.0);
    EXPECT_EQ(line, QStringLiteral("The current molecular strain energy :") + qb::NumToStr(qb::ShownEnergy(start)));

    Do([] {});   // keeps the key from the pacing waits before the energy
    Key(13);     // the energy before the run
    Choose(1);   // "Special"
    Run("mnuEngyMol");
    const QString result = qb::EnergySt().MinResult;
    EXPECT_TRUE(result == QLatin1String("Successful") || result == QLatin1String("Searching")) << result.toStdString();
    const double minimum = qb::MolEnergy(1, 1);
    EXPECT_LT(minimum, start);
    EXPECT_EQ(qb::CmdDepth, 0) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);

    // Saved with its completed valences: the hydrogens and the oxygen's two lone pairs.
    Run("mnuStrSave");
    const QStringList saved = ReadLines(kEthanol);
    EXPECT_NE(saved, drawn);
    EXPECT_EQ(saved.filter(QStringLiteral(",\"lp\",")).size(), 2) << saved.join('|').toStdString();
    EXPECT_EQ(saved.filter(QStringLiteral(",\"H\",")).size(), 6) << saved.join('|').toStdString();

    // LOG on the energy data panel: one record under the header, with the minimum.
    QWidget* panel = qb::EnergyPanel();
    ASSERT_NE(panel, nullptr);
    auto* log = panel->findChild<QPushButton*>(QStringLiteral("Label20"));
    ASSERT_NE(log, nullptr);
    log->click();
    const QStringList lines = ReadLines(qb::LogBase + QStringLiteral("-SED.log"));
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], QLatin1Char('"') + qb::EnergyLogHeader() + QLatin1Char('"'));
    EXPECT_EQ(lines[1], QString());
    const QStringList fields = lines[2].split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 9) << lines[2].toStdString();
    EXPECT_EQ(fields[0], QLatin1Char('"') + qb::StrName + QLatin1Char('"'));
    EXPECT_EQ(fields[1], QLatin1Char('"') + qb::NumToStr(qb::ShownEnergy(minimum)) + QLatin1Char('"'));

    // A new calculation repeats the minimum to 4 decimals.
    Calculate();
    EXPECT_EQ(qb::NumToStr(qb::ShownEnergy(qb::MolEnergy(1, 1))), qb::NumToStr(qb::ShownEnergy(minimum)));
}

// Watched in the window, a minimisation shows its picture and its energy panel no faster than the
// eye follows, and pauses only when it shows them; what it computes is the same run to the last
// bit as one shown after every step: the same file saved, the same energy and cycles. The later
// passes of the special mode show the energies after every sweep, so the plain run refreshes the
// panel far more often.
TEST_F(MinimiseSession, APacedViewIsTheSameRunAsOneShownAfterEveryStep)
{
    struct Outcome : Minimised {
        int refreshes = 0;
    };
    const qb::Hooks hooks = qb::HooksSt();
    const auto minimise = [&](bool paced) {
        Outcome out;
        const auto write = [] { WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol")); };
        const auto prepare = [&] {
            qb::HooksSt().RefreshEnergyPanel = [&] {
                ++out.refreshes;
                if (hooks.RefreshEnergyPanel)
                    hooks.RefreshEnergyPanel();
            };
            qb::EngineRoutes().pacedView = paced;
        };
        static_cast<Minimised&>(out) = MinimiseSpecial(kMethanol, write, prepare, 11);
        return out;
    };
    const Outcome plain = minimise(false);
    const Outcome paced = minimise(true);
    ASSERT_GT(plain.cycles, 10);
    EXPECT_EQ(paced.saved, plain.saved);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(paced.energy), std::bit_cast<std::uint64_t>(plain.energy));
    EXPECT_EQ(paced.cycles, plain.cycles);
    EXPECT_LT(paced.refreshes * 2, plain.refreshes) << paced.refreshes << " " << plain.refreshes;
    EXPECT_LT(paced.wakeups * 2, plain.wakeups) << paced.wakeups << " " << plain.wakeups;
}

// A committed hexane start file minimised in the special mode, whose dihedral rounds evaluate the
// whole molecule at every step of their scans: with each row's non-bonded list carried from one
// such evaluation to the next, or gathered afresh for every one, the run saves the same file, ends
// at the same energy to the last bit and takes the same cycles.
TEST_F(MinimiseSession, CarriedListsAreTheRunOfListsGatheredAfresh)
{
    QFile start(QStringLiteral(QELBRIX_SOURCE_DIR "/bench/alkanes/c6h14.sxs"));
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    const QStringList startLines = QString::fromLatin1(start.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString hexane = QStringLiteral("C:\\work\\hexane.sxs");
    const auto minimise = [&](bool carry) {
        const auto write = [&] {
            QStringList lines;
            for (const QString& line : startLines)
                lines << line.trimmed();
            WriteLines(hexane, lines);
        };
        const auto prepare = [&] {
            qb::EngineRoutes().listCarry = carry;
            qb::EnergySt().counters.ListsCarried = 0;
        };
        return MinimiseSpecial(hexane, write, prepare, 7);
    };
    const Minimised fresh = minimise(false);
    const Minimised carried = minimise(true);
    qb::EngineRoutes().listCarry = true;
    ASSERT_GT(fresh.cycles, 10);
    EXPECT_EQ(fresh.carried, 0);
    EXPECT_GT(carried.carried, 0);
    EXPECT_NE(carried.saved, startLines);
    EXPECT_EQ(carried.saved, fresh.saved);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(carried.energy), std::bit_cast<std::uint64_t>(fresh.energy));
    EXPECT_EQ(carried.cycles, fresh.cycles);
}

// An evaluation that fails inside Calculate or Minimize (a bond's cached stretching constant no
// longer finite): the user is told, the command unwinds, the structure is reloaded from its
// recovery copy, and the program is left with its menus on and nothing on the command stack.
class FailedEvaluation : public MinimiseSession, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedEvaluation, UnwindsAndReloadsTheStructure)
{
    WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(kMethanol);
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    Calculate();
    const double sound = qb::MolEnergy(1, 1);
    ASSERT_NE(qb::EngTable(1, 1, 3), 0.0); // the first bond's reference, kept from the calculation
    qb::EngTable(1, 1, 4) = std::numeric_limits<double>::infinity();
    QString told, reloading;
    Do([] {});   // keeps the next actions from the pacing waits
    Do([&] { told = Label1(); });
    OK();
    Do([&] { reloading = Label1(); });
    OK();
    Run(GetParam());
    EXPECT_EQ(told, QStringLiteral("The energy minimization process has encountered unexpected errors."));
    EXPECT_EQ(reloading, QStringLiteral("Recovering. Reloading."));
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(qb::CmdDepth, 0) << qb::CurCmd.toStdString();
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
    EXPECT_EQ(qb::MinActive, 0);
    ASSERT_EQ(qb::NumAtoms, 8);
    for (int a = 1; a <= qb::NumAtoms; ++a)
        EXPECT_TRUE(std::isfinite(qb::AtomX(a)) && std::abs(qb::AtomX(a)) < 10) << a;
    // The reloaded structure calculates as before.
    EXPECT_EQ(qb::MolEngError(1), qb::Nay);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\methanolMinError.sxs")); // the error copy's name
    const QString again = Calculate();
    EXPECT_TRUE(again.startsWith(QStringLiteral("The current molecular strain energy :"))) << again.toStdString();
    EXPECT_NEAR(qb::MolEnergy(1, 1), sound, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Commands, FailedEvaluation, ::testing::Values("mnuEngyMsr", "mnuEngyMol"));

// The same failure in a batch run (the load starts it inside its trap): the run ends with the
// "Aborted" record and the structure is not saved over its file.
TEST_F(MinimiseSession, AFailedEvaluationInABatchRunLogsAborted)
{
    WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(kMethanol);
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    Calculate();
    const QStringList drawn = ReadLines(kMethanol);
    qb::EngTable(1, 1, 4) = std::numeric_limits<double>::infinity();
    qb::BatchMode = qb::Yea;
    qb::CmdArgs(1) = qb::MolFile(1);
    qb::CmdArgs(2) = QStringLiteral("minx");
    qb::CmdArgs(3) = QStringLiteral("a");
    qb::CmdArgs(4) = QStringLiteral("s");
    qb::CmdArgs(5) = QStringLiteral("alcohols");
    EXPECT_THROW(qb::TrapErrors(QStringLiteral("StartUpForm1"), [] { qb::BatchMinLog(); }), qb::ProgramEnded);
    qb::BatchMode = qb::Nay;
    const QStringList records = ReadLines(qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\alcohols.log"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].startsWith(QStringLiteral("\"c:\\work\\methanol"))) << records[0].toStdString();
    EXPECT_TRUE(records[0].contains(QStringLiteral("Aborted\","))) << records[0].toStdString();
    EXPECT_EQ(ReadLines(kMethanol), drawn);
}

// Crystal data minimised in the normal mode: the run asks whether only the hydrogens and lone
// pairs are to move. "Yes" leaves the skeleton as measured and moves the hydrogens; "No" lets
// every atom move.
TEST_F(MinimiseSession, CrystalDataAsksWhetherOnlyHydrogensAndLonePairsMove)
{
    const QString file = QStringLiteral("C:\\work\\methanol.xxs");
    const struct {
        const char* name;
        int choice;
        bool skeletonKept;
    } cases[] = {{"Yes", 1, true}, {"No", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (qb::NumAtoms > 0)
            qb::ClearMem(QStringLiteral("ReNew"));
        WriteStructure(file, Methanol(), QStringLiteral("methanol"));
        LoadByMenu(file);
        ASSERT_EQ(qb::NumAtoms, 8);
        ASSERT_EQ(qb::AtomSym(1), QStringLiteral("C"));
        ASSERT_EQ(qb::AtomSym(2), QStringLiteral("O"));
        const double co = qb::AtomDist(1, 2);
        std::vector<double> toCarbon;
        for (int a = 3; a <= 6; ++a) toCarbon.push_back(qb::AtomDist(1, a));
        QStringList asked;
        auto record = [&asked] { Do([&asked] { asked << Label1() + QStringLiteral("|") + Label2(); }); };
        Do([] {});
        Key(13);      // the energy before the run
        Choose(2);    // "Normal"
        Choose(2);    // "Quick"
        Choose(2);    // "No": nothing drawn on the way
        Choose(1);    // "All": every dihedral
        record();
        Choose(c.choice);
        Run("mnuEngyMol");
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0], QStringLiteral("These structure coordinates were generated by experimental diffraction studies.|"
                                           "Minimize only the energies of Hydrogens and Lone Pairs, and leave the skeleton alone?"));
        EXPECT_GT(qb::MinSt().MinTotalCycles, 0);
        if (c.skeletonKept)
            EXPECT_NEAR(qb::AtomDist(1, 2), co, 1e-9);
        else
            EXPECT_GT(std::abs(qb::AtomDist(1, 2) - co), 1e-6);
        double hydrogens = 0;
        for (int a = 3; a <= 6; ++a) hydrogens += std::abs(qb::AtomDist(1, a) - toCarbon[static_cast<size_t>(a - 3)]);
        EXPECT_GT(hydrogens, 1e-6) << "the hydrogens move either way";
        EXPECT_EQ(qb::CmdDepth, 0) << qb::CurCmd.toStdString();
    }
}

// Two molecules in memory, Energy > Minimize: which one is asked once, before the run puts its own
// step on the command stack (the energy before the run and the mode prompt come after it, inside
// the run), and the molecule answered is the one minimised: the other keeps its shape (the picture
// may move it as a whole).
TEST_F(MinimiseSession, WithTwoMoleculesTheMinimisationAsksWhichOnceBeforeTheRun)
{
    const QString kStretched = QStringLiteral("C:\\work\\stretched.sxs");
    std::vector<AtomLine> stretched = Methanol();
    for (int k : {1, 2, 6, 7}) stretched[static_cast<std::size_t>(k)].x += 0.07;
    const struct {
        const char* name;
        int pick;
    } cases[] = {{"A", 1}, {"B", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (qb::NumAtoms > 0)
            qb::ClearMem(QStringLiteral("ReNew"));
        WriteStructure(kMethanol, stretched, QStringLiteral("methanol"));
        WriteStructure(kStretched, stretched, QStringLiteral("stretched"));
        LoadByMenu(kMethanol);
        LoadByMenu(kStretched);
        ASSERT_EQ(qb::NumMols, 2);
        ASSERT_EQ(qb::Elaborated(3), qb::YeaStr);
        const int first = c.pick == 1 ? 1 : qb::FirstAtomB, last = c.pick == 1 ? qb::LastAtomA : qb::LastAtomB;
        // Every distance between two atoms of the range.
        const auto shape = [](int from, int to) {
            std::vector<double> d;
            for (int a = from; a <= to; ++a)
                for (int b = a + 1; b <= to; ++b)
                    d.push_back(std::hypot(qb::AtomX(a) - qb::AtomX(b), qb::AtomY(a) - qb::AtomY(b), qb::AtomZ(a) - qb::AtomZ(b)));
            return d;
        };
        const auto other = [&] { return c.pick == 1 ? shape(qb::FirstAtomB, qb::LastAtomB) : shape(1, qb::LastAtomA); };
        const std::vector<double> chosenBefore = shape(first, last), otherBefore = other();
        double start = 0;
        ASSERT_TRUE(qb::CalcMolEnergy(0, QString::fromLatin1(c.name), start));

        QStringList asked;
        std::vector<bool> inRun; // the run's own step on the command stack
        const auto record = [&] {
            Do([&] {
                asked << Label1();
                inRun.push_back(qb::CmdArrayLines().join(QLatin1Char('|')).contains(QLatin1String("MinmMolE")));
            });
        };
        record();
        Choose(c.pick); // "A" or "B"
        record();
        Key(13); // the energy before the run
        record();
        plat::QueueEnter(); // the default (special) mode
        Run("mnuEngyMol");

        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        ASSERT_EQ(asked.size(), 3);
        EXPECT_EQ(asked[0], QStringLiteral("Select molecule A, or B, or both (A_+_B)?"));
        EXPECT_TRUE(asked[1].startsWith(QStringLiteral("The current molecular strain energy :"))) << asked[1].toStdString();
        EXPECT_EQ(asked[2], QStringLiteral("Special minimization mode is the default. Normal allows you to select "
                                           "mode types."));
        EXPECT_EQ(inRun, (std::vector<bool>{false, true, true})) << "the molecule is chosen before the run stacks its step";
        EXPECT_GT(qb::MinSt().MinTotalCycles, 0);
        EXPECT_NE(shape(first, last), chosenBefore);
        const std::vector<double> otherAfter = other();
        ASSERT_EQ(otherAfter.size(), otherBefore.size());
        for (std::size_t k = 0; k < otherAfter.size(); ++k) EXPECT_NEAR(otherAfter[k], otherBefore[k], 1e-9) << k;
        EXPECT_LT(qb::MolEnergy(c.pick, 1), start);
        EXPECT_EQ(qb::CmdDepth, 0) << qb::CurCmd.toStdString();
    }
}

// Two molecules in memory, a dihedral profile of A with a quick minimisation of each conformer: the
// check asks which molecule, and so do the conformers' short minimisations, once for all of them,
// before the scan; each conformer of A is minimised and B keeps its shape.
TEST_F(MinimiseSession, AProfileOfOneOfTwoMoleculesAsksForTheConformersMoleculeOnceBeforeTheScan)
{
    const QString kSecond = QStringLiteral("C:\\work\\second.sxs");
    WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
    WriteStructure(kSecond, Methanol(), QStringLiteral("second"));
    LoadByMenu(kMethanol);
    LoadByMenu(kSecond);
    ASSERT_EQ(qb::NumMols, 2);
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    const auto shapeOfB = [] {
        std::vector<double> d;
        for (int a = qb::FirstAtomB; a <= qb::LastAtomB; ++a)
            for (int b = a + 1; b <= qb::LastAtomB; ++b)
                d.push_back(std::hypot(qb::AtomX(a) - qb::AtomX(b), qb::AtomY(a) - qb::AtomY(b), qb::AtomZ(a) - qb::AtomZ(b)));
        return d;
    };
    const std::vector<double> bBefore = shapeOfB();

    // H4-C1-O2-H3 of A, the oxygen's side turning, under the bond-examining command.
    qb::UpdateCmdStack(1, QStringLiteral("RB"));
    const int atoms[6] = {0, 4, 1, 2, 3, 3};
    for (int k = 1; k <= 5; ++k)
        qb::DihedAtoms(k) = atoms[k];
    qb::CollectDihedSide(3, 1, 2);
    qb::AngleScanPanel panel;
    qb::OrientDihed(panel.key, panel.pivot);
    qb::MinSt().MinTotalCycles = 0;

    QStringList asked;
    const auto record = [&asked] { Do([&asked] { asked << Label1(); }); };
    Choose(1); // "No": the profile is not stored
    Choose(2); // "Yes": each conformer minimised
    record();
    Choose(1); // the check's molecule: A
    Answer(QStringLiteral("90"));
    record();
    Choose(1); // the conformers' molecule: A
    Choose(3); // the chart: "No" copy
    Choose(3); // "No": stay where the scan ended
    qb::DihedEngProf(panel, 0);
    qb::UpdateCmdStack(0, QString());

    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(asked, QStringList({QStringLiteral("Select molecule A, or B, or both (A_+_B)?"),
                                  QStringLiteral("Select molecule A, or B, or both (A_+_B)?")}));
    EXPECT_GT(qb::MinSt().MinTotalCycles, 0) << "the conformers were minimised";
    const std::vector<double> bAfter = shapeOfB();
    ASSERT_EQ(bAfter.size(), bBefore.size());
    for (std::size_t k = 0; k < bAfter.size(); ++k) EXPECT_NEAR(bAfter[k], bBefore[k], 1e-9) << k;
}

// Energy > Minimize: the energy before the run waits for a key, then the mode prompt takes the
// user's answer. Enter takes the default (special) mode, the third button anneals through heat and
// cool before the special phase, and "exit" leaves without moving an atom.
struct ModeCase {
    const char* name;
    void (*answer)();
    QStringList captions;
    bool runs;
};

class ModePrompt : public MinimiseSession, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModePrompt, TakesTheUsersAnswer)
{
    const ModeCase& c = GetParam();
    WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(kMethanol);
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    const double x4 = qb::AtomX(4);
    const QStringList& seen = WatchCaptions();
    // The pacing waits before the energy take keys; the call in front keeps the key for the wait
    // that shows the energy.
    QString before, asked;
    Do([&] { before = Label1(); });
    Key(13);
    Do([&] { asked = Label1(); });
    c.answer();
    Run("mnuEngyMol");
    EXPECT_TRUE(before.startsWith(QStringLiteral("The current molecular strain energy :"))) << before.toStdString();
    EXPECT_EQ(asked, QStringLiteral("Special minimization mode is the default. Normal allows you to select "
                                    "mode types."));
    // Each pass of the run goes through the mode's phases again.
    if (c.captions.isEmpty()) {
        EXPECT_TRUE(seen.isEmpty()) << seen.join('|').toStdString();
    } else {
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.size() % c.captions.size(), 0) << seen.join('|').toStdString();
        for (qsizetype i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], c.captions[i % c.captions.size()]) << seen.join('|').toStdString();
    }
    EXPECT_EQ(qb::MinSt().MinTotalCycles > 0, c.runs);
    EXPECT_EQ(qb::AtomX(4) != x4, c.runs);
    if (c.runs) {
        const QString result = qb::EnergySt().MinResult;
        EXPECT_TRUE(result == QLatin1String("Successful") || result == QLatin1String("Searching"))
            << result.toStdString();
        EXPECT_LT(qb::MolEnergy(1, 1), qb::EnergySt().StartStrainE);
    }
    EXPECT_EQ(qb::EnergySt().MinModeCode, QStringLiteral("N"));
    EXPECT_EQ(qb::CmdDepth, 0) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);
    EXPECT_EQ(qb::MinActive, 0);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ModePrompt,
    ::testing::Values(ModeCase{"Enter", [] { plat::QueueEnter(); }, {QStringLiteral("Special Mode")}, true},
                      ModeCase{"Anneal",
                               [] {
                                   plat::QueueLabelClick(3);
                                   plat::QueueOK();
                               },
                               {QStringLiteral("Anneal heat"), QStringLiteral("Anneal Cool"), QStringLiteral("Special Mode")},
                               true},
                      ModeCase{"exit", [] { plat::QueueAnswer(QStringLiteral("exit")); }, {}, false}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

} // namespace
