// Work is never lost at Exit: after an elaboration or a minimisation (the movement panel open or
// not), Exit and the window's close button ask Save / Discard / Cancel; "Cancel" keeps the program
// and the work; a structure saved under a new name and then minimised is saved there with the
// energy it reached. A structure only looked at and turned is not asked about.
#include "loading/LoadingWorld.h"

#include "app/MenuCommands.h"
#include "app/QbForm1.h"
#include "app/ShutDown.h"
#include "dialogue/Idle.h"
#include "energy/Energy.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <QAction>

using namespace loadtest;

namespace {

class UnsavedAtExit : public LoadingWorld {
protected:
    // What the Exit question showed: its two lines and its answers.
    struct Asked {
        QString lines, answers;
    };
    static void SeeQuestion(Asked& asked)
    {
        Do([&asked] {
            asked.lines = Label1() + "|" + Label2();
            asked.answers = qb::Form1()->Label3->text() + "|" + qb::Form1()->Label4->text() + "|" +
                            qb::Form1()->Label5->text();
        });
    }
    static void Exit() { EXPECT_THROW(qb::RunMenuCommand(QStringLiteral("mnuStrExit")), qb::ProgramEnded); }
    static void Elaborate()
    {
        OK();          // the mode: "Corva"
        ClickLabel(1); // the scope: "all"
        OK();
        RunMenu("mnuConstHlp");
    }
    // Benzene loaded with the movement panel opening in its measuring state, then changed in a way
    // its file has not seen; returns the file as it was.
    static QByteArray LoadBenzeneAndChangeItUnderTheMeasuringPanel()
    {
        WriteStructure(kBenzene, Benzene(), QStringLiteral("benzene"));
        const QByteArray original = ReadBytes(kBenzene);
        qb::StartMoveWin = qb::Yea;
        LoadByMenu(kBenzene);
        qb::AtomX(1) += 0.5;
        return original;
    }
    // Ethanol as drawn without its lone pairs, loaded and completed by Add Atoms.
    static void LoadAndElaborateEthanol()
    {
        WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
        LoadByMenu(kEthanol);
        ASSERT_EQ(qb::NumAtoms, 9);
        Elaborate();
        ASSERT_GT(qb::NumAtoms, 9);
    }
};

struct ChangeCase {
    const char* name;
    bool savedThenMinimised; // elaborated, saved, then minimised; else only elaborated
    int answer;              // 1 "Save", 2 "Discard"
};

class ExitAfterChange : public UnsavedAtExit, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ExitAfterChange, ExitAsksAndSavesOrDiscardsAsAnswered)
{
    const ChangeCase& c = GetParam();
    WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol")); // no lone pairs yet
    LoadByMenu(kEthanol);
    const int atoms = qb::NumAtoms;
    Elaborate();
    ASSERT_GT(qb::NumAtoms, atoms) << "lone pairs were added";
    const QString file = qb::MolFile(1);
    QByteArray before = ReadBytes(file);
    if (c.savedThenMinimised) {
        RunMenu("mnuStrSave");
        before = ReadBytes(qb::MolFile(1));
        ASSERT_FALSE(before.isEmpty());
        RunMenu("mnuEngyMol");
        ASSERT_LT(qb::MolEnergy(1, 1), qb::EnergySt().StartStrainE) << "the minimiser moved atoms";
    }
    const QString saved = qb::MolFile(1);
    Asked asked;
    SeeQuestion(asked);
    Choose(c.answer);
    Exit();
    EXPECT_EQ(asked.lines, "The changed structure is not saved: its changes are lost when Corvane ends.|"
                           "Save it to " + saved + ", or discard the changes?");
    EXPECT_EQ(asked.answers, "Save|Discard|Cancel");
    if (c.answer == 2) {
        EXPECT_EQ(ReadBytes(saved), before);
    } else {
        EXPECT_NE(ReadBytes(saved), before);
        EXPECT_GT(ReadLines(saved).size(), atoms + 1) << "the lone pairs are in the file";
    }
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, ExitAfterChange,
                         ::testing::Values(ChangeCase{"elaborated", false, 1}, ChangeCase{"savedThenMinimised", true, 1},
                                           ChangeCase{"minimisedDiscarded", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Cancel" at Exit or at the window's close button keeps the program, the window and the work.
TEST_F(UnsavedAtExit, CancelKeepsTheProgramAndTheWork)
{
    LoadAndElaborateEthanol();
    RunMenu("mnuEngyMol");
    const int atoms = qb::NumAtoms;
    const double reached = qb::MolEnergy(1, 1);
    Choose(3);
    qb::RunMenuCommand(QStringLiteral("mnuStrExit"));
    EXPECT_TRUE(qb::Form1()->isVisible());
    Choose(3);
    qb::Form1()->close();
    Settle();
    EXPECT_TRUE(qb::Form1()->isVisible()) << "the close button was called off too";
    EXPECT_EQ(qb::NumAtoms, atoms);
    EXPECT_DOUBLE_EQ(qb::MolEnergy(1, 1), reached);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

// Saved under a new name, then minimised: Exit saves the new file with the energy reached, and the
// original keeps its own.
TEST_F(UnsavedAtExit, ARenamedStructureIsSavedWithTheEnergyItReached)
{
    LoadAndElaborateEthanol();
    const QByteArray original = ReadBytes(kEthanol);
    Answer("C:\\work\\ethanol2.sxs");
    RunMenu("mnuStrSavas");
    ASSERT_TRUE(Exists("C:\\work\\ethanol2.sxs"));
    const QByteArray renamed = ReadBytes("C:\\work\\ethanol2.sxs");
    RunMenu("mnuEngyMol");
    const double reached = qb::MolEnergy(1, 1);
    Choose(1);
    Exit();
    const QStringList lines = ReadLines("C:\\work\\ethanol2.sxs");
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_NE(ReadBytes("C:\\work\\ethanol2.sxs"), renamed);
    EXPECT_NEAR(lines.last().section(u',', -1).toDouble(), reached, 1e-3) << lines.last().toStdString();
    EXPECT_EQ(ReadBytes(kEthanol), original);
}

// A file written without a question (the lower energy of a minimised structure) is named in the
// I/O BOX; a file written by hand without the trailer line is saved the same way.
class AutoSaveOfFile : public UnsavedAtExit, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoSaveOfFile, TheAutoSaveSaysWhereItWrote)
{
    WriteStructure(kBenzene, Benzene(), QStringLiteral("benzene"));
    if (!GetParam()) {
        QStringList lines = ReadLines(kBenzene);
        lines.removeLast();
        WriteLines(kBenzene, lines);
    }
    const QByteArray original = ReadBytes(kBenzene);
    LoadByMenu(kBenzene);
    RunMenu("mnuEngyMol");
    ASSERT_EQ(ReadBytes(kBenzene), original);
    ClickWidget(qb::Form1()->Command2); // the result read, O K
    Settle();
    qb::SetIdle(); // the idle pass a mouse movement over the window makes
    EXPECT_EQ(Label1(), QStringLiteral("The lower energy was saved to c:\\work\\benzene.sxs."));
    const QStringList saved = ReadLines(kBenzene);
    ASSERT_EQ(saved.size(), 13);
    EXPECT_NEAR(saved.last().section(u',', -1).toDouble(), qb::MolEnergy(1, 1), 1e-3) << saved.last().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Trailer, AutoSaveOfFile, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "withTrailer" : "withoutTrailer"); });

// After a load the movement panel measures ("MVMSX"); the Exit question asked then takes a typed
// answer for what it names, and refuses other text, as it does under any other command: a typed
// "Discard" never saves over the user's file.
struct TypedCase {
    const char* name;
    std::vector<const char*> typed;  // each typed and entered in turn
    bool ends;                       // the program ends (else the exit was called off)
    bool saved;                      // the changed structure is in the file
};

class TypedAtExit : public UnsavedAtExit, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedAtExit, UnderTheMeasuringPanelATypedAnswerIsTheAnswerItNames)
{
    const TypedCase& c = GetParam();
    const QByteArray original = LoadBenzeneAndChangeItUnderTheMeasuringPanel();
    ASSERT_EQ(qb::CurCmd, QStringLiteral("MVMSX"));
    QString commandAsked, refusal;
    Do([&] { commandAsked = qb::CurCmd; });
    for (std::size_t i = 0; i < c.typed.size(); ++i) {
        Answer(QString::fromLatin1(c.typed[i]));
        if (i + 1 < c.typed.size()) Do([&] { refusal = qb::Form1()->Text2->text(); });
    }
    if (c.ends)
        Exit();
    else
        qb::RunMenuCommand(QStringLiteral("mnuStrExit"));
    EXPECT_EQ(commandAsked, QStringLiteral("MVMSX")) << "asked while the panel measures";
    if (c.typed.size() > 1)
        EXPECT_EQ(refusal, QStringLiteral("\"no thanks\" is not an answer here: type Save, Discard or Cancel, or click one."));
    EXPECT_EQ(ReadBytes(kBenzene) != original, c.saved);
    if (!c.ends) EXPECT_TRUE(qb::Form1()->isVisible());
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, TypedAtExit,
                         ::testing::Values(TypedCase{"Discard", {"Discard"}, true, false},
                                           TypedCase{"discardInLowerCase", {"discard"}, true, false},
                                           TypedCase{"Cancel", {"Cancel"}, false, false},
                                           TypedCase{"otherTextRefusedThenDiscard", {"no thanks", "Discard"}, true, false},
                                           TypedCase{"Save", {"Save"}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under the measuring panel, a click on an atom at the Exit question is no answer to it (neither
// button): the question and its box stay as they were, and the answer the user then chooses is
// the one taken.
class PickAtExit : public UnsavedAtExit, public ::testing::WithParamInterface<int> {};

TEST_P(PickAtExit, AnAtomClickedUnderTheMeasuringPanelIsNoAnswer)
{
    const QByteArray original = LoadBenzeneAndChangeItUnderTheMeasuringPanel();
    ASSERT_EQ(qb::CurCmd, QStringLiteral("MVMSX"));
    QString boxBefore, boxAfter, asked;
    Do([&] { boxBefore = qb::Form1()->Text2->text(); });
    ClickAtom(qb::AtomX(3), qb::AtomY(3), GetParam());
    Do([&] {
        boxAfter = qb::Form1()->Text2->text();
        asked = qb::Form1()->Label3->text() + "|" + qb::Form1()->Label4->text() + "|" + qb::Form1()->Label5->text();
    });
    Choose(2);  // "Discard"
    Exit();
    EXPECT_EQ(asked, QStringLiteral("Save|Discard|Cancel")) << "the question still stands after the click";
    EXPECT_EQ(boxAfter, boxBefore);
    EXPECT_EQ(ReadBytes(kBenzene), original) << "nothing was saved over the user's file";
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PickAtExit, ::testing::Values(1, 2),
                         [](const auto& info) { return std::string(info.param == 1 ? "leftClick" : "rightClick"); });

// Turning the model is looking at it: nothing to save, nothing asked.
TEST_F(UnsavedAtExit, AStructureOnlyTurnedIsNotAskedAbout)
{
    WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
    const QByteArray original = ReadBytes(kEthanol);
    LoadByMenu(kEthanol);
    for (int i = 1; i <= qb::NumAtoms; ++i) {
        const double y = qb::AtomY(i), z = qb::AtomZ(i);
        qb::AtomY(i) = 0.6 * y - 0.8 * z;
        qb::AtomZ(i) = 0.8 * y + 0.6 * z;
    }
    Exit();
    EXPECT_EQ(ReadBytes(kEthanol), original);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

} // namespace
