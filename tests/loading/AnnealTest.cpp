// Annealing through the Energy menu: methanol loaded from its file and annealed into numbered
// conformer files beside it, with the anneal log; the user's own file is never touched.
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "app/ShutDown.h"
#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "ui/Anneal.h"
#include "energy/Energy.h"
#include "model/Globals.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"

#include <QAction>
#include <QTimer>

#include <cmath>

using namespace loadtest;

namespace {

const QString kFile = QStringLiteral("C:\\work\\methanol.sxs");
const QString kStem = QStringLiteral("C:\\work\\methanolAnn");
class Anneal : public LoadingWorld {
protected:
    void TearDown() override
    {
        qb::UpdateCmdStack(-1, QString());
        LoadingWorld::TearDown();
    }
    static void Run(const char* item)
    {
        qb::Form1()->MenuItem(QString::fromLatin1(item))->trigger();
        Settle();
    }
    static QString Conformer(int k) { return kStem + QString::number(k) + QStringLiteral(".sxs"); }
    static QStringList LogRecords() { return ReadLines(kStem + QStringLiteral(".log")); }
    // The energy a fresh Calculate gives the file: the memory cleared, the file loaded.
    static double CalculatedEnergyOf(const QString& file)
    {
        Choose(1); // "No": no reload
        Run("mnuStrClr");
        LoadByMenu(file);
        Run("mnuEngyMsr");
        return qb::MolEnergy(1, 1);
    }
};

TEST(AnnealStem, CutsAtTheExtensionDotAndDropsAnEarlierAnnealNumber)
{
    const struct {
        const char* file;
        const char* stem;
    } cases[] = {
        {"C:\\work\\methanol.sxs", "C:\\work\\methanolAnn"},
        {"C:\\work\\methanolAnn3.sxs", "C:\\work\\methanolAnn"},
        {"C:\\work\\methanolann12.sxs", "C:\\work\\methanolAnn"},
        {"C:\\my.data\\ring.sxs", "C:\\my.data\\ringAnn"},
        {"C:\\Ann1\\x.y.sxs", "C:\\Ann1\\x.yAnn"},
        {"C:\\work\\Anne.sxs", "C:\\work\\AnneAnn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qb::AnnealStem(QString::fromLatin1(c.file)), QString::fromLatin1(c.stem)) << c.file;
}

TEST_F(Anneal, NumberingContinuesAboveEveryExistingFile)
{
    EXPECT_EQ(qb::NextAnnealNumber(kStem), 1);
    for (const char* name : {"methanolAnn2.sxs", "METHANOLANN1000.SXS", "methanolAnnX.sxs", "methanolAnn.sxs"})
        WriteLines(QStringLiteral("C:\\work\\") + QString::fromLatin1(name), {QStringLiteral("x")});
    EXPECT_EQ(qb::NextAnnealNumber(kStem), 1001);
}

// 3 cycles write files 1 to 3 and three records; a second command of 2 goes on with 4 and 5;
// every logged energy is the energy a fresh Calculate gives its file; the user's file stays as
// it was after the commands.
TEST_F(Anneal, ThreeThenTwoCyclesWriteOneToFive)
{
    WriteStructure(kFile, Methanol(), QStringLiteral("methanol"));
    const QByteArray original = ReadBytes(kFile);
    LoadByMenu(kFile);
    const qb::YesNo batch = qb::BatchMode;
    QString asked;
    Do([&] { asked = Label2(); });
    Answer(QStringLiteral("3"));
    Run("mnuEngyMolAnn");
    EXPECT_EQ(asked.toLower(),
              (QStringLiteral("For each cycle, the data will be stored in ") + kStem + QStringLiteral(".log")).toLower());
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(Exists(Conformer(k))) << k;
    EXPECT_FALSE(Exists(Conformer(4)));
    EXPECT_EQ(LogRecords().size(), 3);
    EXPECT_EQ(qb::MolFile(1).toLower(), Conformer(3).toLower());
    EXPECT_EQ(qb::BatchMode, batch);
    EXPECT_TRUE(qb::CurCmd.isEmpty());

    Answer(QStringLiteral("2"));
    Run("mnuEngyMolAnn");
    for (int k = 1; k <= 5; ++k)
        EXPECT_TRUE(Exists(Conformer(k))) << k;
    EXPECT_FALSE(Exists(Conformer(6)));
    const QStringList records = LogRecords();
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(ReadBytes(kFile), original);

    for (int k = 1; k <= 5; ++k) {
        const QStringList r = records[k - 1].split(QLatin1Char(','));
        ASSERT_EQ(r.size(), 2) << records[k - 1].toStdString();
        EXPECT_EQ(r[0].toLower(), QStringLiteral("\"") + Conformer(k).toLower() + QStringLiteral("\""));
        EXPECT_NEAR(plat::Val(r[1]), CalculatedEnergyOf(Conformer(k)), 5e-5) << k;
    }
    // The structure in memory is named after its conformer: nothing later saves it over the user's file.
    EXPECT_NE(qb::MolFile(1).toLower(), kFile.toLower());
    // Each cycle heats and then minimises: every conformer lies lower than the structure the
    // chemist started from.
    const double start = CalculatedEnergyOf(kFile);
    for (int k = 1; k <= 5; ++k)
        EXPECT_LT(plat::Val(records[k - 1].split(QLatin1Char(','))[1]), start) << k << ": " << records[k - 1].toStdString() << " against " << start;
}

// The user's file is byte-identical after the command and after shut-down: the structure in
// memory carries its last conformer's name, so the shut-down's auto-save of the changed structure
// writes that conformer and nothing else.
class AnnealShutDown : public Anneal {
protected:
    // The shut-down has freed the tables: nothing is left on the command stack to clear.
    void TearDown() override { LoadingWorld::TearDown(); }
};

TEST_F(AnnealShutDown, TheUsersFileIsByteIdenticalAfterShutDown)
{
    WriteStructure(kFile, Methanol(), QStringLiteral("methanol"));
    const QByteArray original = ReadBytes(kFile);
    LoadByMenu(kFile);
    Answer(QStringLiteral("2"));
    Run("mnuEngyMolAnn");
    ASSERT_TRUE(Exists(Conformer(2)));
    EXPECT_EQ(ReadBytes(kFile), original);
    const QStringList conformer = ReadLines(Conformer(2));
    EXPECT_THROW(qb::ShutDown(), qb::ProgramEnded);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(ReadBytes(kFile), original);
    // The last conformer's file keeps its atoms where the anneal left them.
    const QStringList after = ReadLines(Conformer(2));
    ASSERT_EQ(after.size(), conformer.size());
    for (int k = 0; k + 1 < after.size(); ++k)
        EXPECT_EQ(after[k], conformer[k]) << k;
    EXPECT_FALSE(Exists(Conformer(3)));
}

// TERMINATE during cycle 2 of 3: the cycle is aborted, logged and not written; cycle 3 runs.
TEST_F(Anneal, TerminateAbortsOnlyTheCycleItStops)
{
    WriteStructure(kFile, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(kFile);
    QTimer terminate;
    terminate.setInterval(0);
    bool pressed = false;
    QObject::connect(&terminate, &QTimer::timeout, [&] {
        // In cycle 2's rounds, once a cycle has run (TERMINATE at the very start is not taken).
        if (!pressed && qb::MolFile(1).endsWith(QLatin1String("Ann2.sxs")) &&
            qb::CurCmd.startsWith(QLatin1String("MINM")) && qb::MinCycles > 1) {
            pressed = true;
            qb::Command1Click();
        }
    });
    terminate.start();
    Answer(QStringLiteral("3"));
    Run("mnuEngyMolAnn");
    terminate.stop();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(LogRecords().size(), 3);
    EXPECT_TRUE(Exists(Conformer(1)));
    EXPECT_FALSE(Exists(Conformer(2)));
    EXPECT_TRUE(Exists(Conformer(3)));
    EXPECT_EQ(qb::MolFile(1).toLower(), Conformer(3).toLower());
}

// An unelaborated structure answered "No" at the valence question ends the command: no record,
// no file; a non-numeric answer ends it too; two molecules are refused.
TEST_F(Anneal, RefusalsWriteNothing)
{
    WriteStructure(QStringLiteral("C:\\work\\water.sxs"), Water(), QStringLiteral("water"));
    LoadByMenu(QStringLiteral("C:\\work\\water.sxs"));
    const QString stem = QStringLiteral("C:\\work\\waterAnn");
    Answer(QStringLiteral("2"));
    QString valence;
    Do([&] { valence = Label1(); });
    Choose(1); // "No"
    Run("mnuEngyMolAnn");
    EXPECT_EQ(valence, QStringLiteral("The valencies of some of the atoms in the structure are incomplete."));
    EXPECT_FALSE(Exists(stem + QStringLiteral(".log")));
    EXPECT_FALSE(Exists(stem + QStringLiteral("1.sxs")));
    EXPECT_EQ(qb::BatchMode, qb::Nay);

    Answer(QStringLiteral("many"));
    Run("mnuEngyMolAnn");
    EXPECT_FALSE(Exists(stem + QStringLiteral(".log")));
    EXPECT_EQ(plat::PendingScriptedActions(), 0);

    WriteStructure(kFile, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(kFile);
    ASSERT_EQ(qb::NumMols, 2) << "methanol loaded beside the water";
    Run("mnuEngyMolAnn");
    EXPECT_EQ(qb::Prompt(1), QStringLiteral("There can only be one logical structure in memory."));
    EXPECT_EQ(qb::Prompt(2), QStringLiteral("Erase the molecule whose structure will not be annealed."));
    EXPECT_FALSE(Exists(kStem + QStringLiteral(".log")));
}

// Ethane drawn with its C-C bond at 1.75 Angstrom holds a partial bond, which the anneal's
// unattended cycles cannot settle: the refusal is told in the I/O BOX, and no conformer file and
// no log record is written.
TEST_F(Anneal, APartialBondIsRefusedInTheIOBoxAndNothingIsWritten)
{
    const QString file = QStringLiteral("C:\\work\\ethane.sxs");
    WriteBytes(file, "0,0,0,\"C\",1\r\n1.75,0,0,\"C\",1\r\n-0.363,-1.028,0,\"H\",1\r\n-0.363,0.514,0.89,\"H\",1\r\n"
                     "-0.363,0.514,-0.89,\"H\",1\r\n2.113,1.028,0,\"H\",1\r\n2.113,-0.514,0.89,\"H\",1\r\n"
                     "2.113,-0.514,-0.89,\"H\",1\r\n1,0,0,\"#partial\",0\r\n");
    LoadByMenu(file);
    ASSERT_EQ(qb::NumAtoms, 8);
    const QString stem = QStringLiteral("C:\\work\\ethaneAnn");
    Answer(QStringLiteral("3"));
    QString told1, told2;
    Do([&] {
        told1 = qb::Prompt(1);
        told2 = qb::Prompt(2);
    });
    OK();
    Run("mnuEngyMolAnn");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(told1, QStringLiteral("The structure holds partial bonds at atoms 1,2, which annealing cannot settle."));
    EXPECT_TRUE(told2.startsWith(QStringLiteral("Nothing has been annealed or written."))) << told2.toStdString();
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(Exists(stem + QString::number(k) + QStringLiteral(".sxs"))) << k;
    EXPECT_FALSE(Exists(stem + QStringLiteral(".log")));
    EXPECT_EQ(qb::MolFile(1).toLower(), file.toLower());
    EXPECT_EQ(qb::BatchMode, qb::Nay);
}

} // namespace
