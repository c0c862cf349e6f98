// The molecule log on the running modeller: the keyword question after a load and the record it
// writes (with the copy in the data tree), a structure already logged, the keyword update, the
// source tag of a structure without groups, the old one-line header, the log check, the batch
// runs, and the search with its copied hits.
#include "harness/ProgramRuns.h"
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "dialogue/Idle.h"
#include "environment/Environment.h"
#include "environment/InfoList.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "ui/AtomicTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace loadtest;

namespace {

const QString kLog = QStringLiteral("C:\\qelbrix\\molecule.log");
const QString kKeywordLine = QStringLiteral("Enter keywords, a IUPAC/CIF/PDB name into the I/O Box for the Molecule Log.");

QStringList Header(const QString& date)
{
    return {QStringLiteral("\"File path/Name\""), QStringLiteral("\"Molecule Description\""),
            QStringLiteral("\"Molecular Formula\""), QStringLiteral("\"Molecular Energy\""),
            QStringLiteral("\"") + date + QStringLiteral("\"")};
}

class MoleculeLogRunTest : public LoadingWorld {
protected:
    // The installed logo, an elaborated ethanol, as a user's structure file.
    void WriteElaboratedEthanol(const QString& path) { WriteLines(path, ReadLines(QStringLiteral("C:\\qelbrix\\QbLogo.lxs"))); }
    // Loads a file by the menu and answers the keyword question (when it comes) with `keywords`;
    // returns the question's first line ("" when none was asked).
    // With two molecules in memory, `replace` (1 A, 2 B) answers which one the file replaces.
    QString LoadAndAnswer(const QString& path, const QString& keywords, int replace = 0)
    {
        if (replace > 0) Choose(replace);
        Answer(path);
        // The loaded molecule's line waits for its O K.
        OK();
        qb::Form1()->MenuItem(QStringLiteral("mnuStrLoad"))->trigger();
        Settle();
        plat::ClearScriptedActions();
        // Back at idle (the user moves the mouse) the idle chores ask for the keywords.
        QString asked;
        Do([&] { asked = Label1(); });
        Answer(keywords);
        qb::SetIdle();
        Settle();
        plat::ClearScriptedActions();
        return asked;
    }
    static QStringList Records() { return ReadLines(kLog).mid(5); }
};

TEST_F(MoleculeLogRunTest, ALoadAsksForKeywordsAndLogsTheStructureWithItsGroupsAndEnergy)
{
    const QString today = QStringLiteral("03-14-2026"); // the day the test programs fix
    WriteElaboratedEthanol(kEthanol);
    EXPECT_EQ(LoadAndAnswer(kEthanol, QStringLiteral("grain spirit")), kKeywordLine);
    const QStringList lines = ReadLines(kLog);
    ASSERT_EQ(lines.size(), 15) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.at(5), QStringLiteral("\"c:\\work\\ethanol.sxs\""));
    EXPECT_EQ(lines.at(6), QStringLiteral("\"grain spirit #; Alcohol\""));
    EXPECT_EQ(lines.at(7), QStringLiteral("\"C2 O1 H6 lp2\""));
    // The installed ethanol's energy, as the force field gives it on every machine. Its lone
    // pairs leave out the atoms within two bonds of their oxygen: each lost, by
    // e = kLP qi qj (c - d)^3 with kLP = 4.14401 x 25.0001 = 103.6006644, qi = -1 and
    // c = 0.2013 + r + 1.922, its pairs with the methylene carbon (q -0.086659, r 0.766, d 1.864343:
    // 9.667044), the hydroxyl hydrogen (q 0.088469, r 0.32, d 1.448572: -9.021245), the methyl
    // carbon (q -0.017749, d 2.539302: 0.078839) and the nearer methylene hydrogen (q 0.04333,
    // d 2.261345: -0.027042), 0.697596 each: 18.879789 - 2 x 0.697596 = 17.484597.
    EXPECT_EQ(lines.at(8), QStringLiteral("\"A - 17.4846 kcal/mol\""));
    EXPECT_EQ(lines.at(9), QStringLiteral("\"") + today + QStringLiteral(",  # - 1\""));
    // The copy in the program's data tree has its own record with the same description.
    EXPECT_TRUE(Exists(QStringLiteral("C:\\qelbrix\\data\\ethanol.sxs")));
    EXPECT_EQ(lines.at(10), QStringLiteral("\"c:\\qelbrix\\data\\ethanol.sxs\""));
    EXPECT_EQ(lines.at(11), QStringLiteral("\"grain spirit #; Alcohol\""));
    EXPECT_EQ(lines.at(14), QStringLiteral("\"") + today + QStringLiteral(",  # - 2\""));
    EXPECT_EQ(qb::MolLogDesc, QStringLiteral("grain spirit #; Alcohol"));

    // The keyword update asks again; choosing "write" without keywords keeps the earlier ones.
    QString asked;
    Do([&] { asked = Label1(); });
    Choose(1);
    qb::Form1()->MenuItem(QStringLiteral("mnuStrMollogUpdt"))->trigger();
    Settle();
    EXPECT_EQ(asked, kKeywordLine);
    EXPECT_EQ(ReadLines(kLog).at(6), QStringLiteral("\"grain spirit #; Alcohol\""));
    EXPECT_EQ(ReadLines(kLog).size(), 15);
}

// The keyword question takes the user's typed keywords: an element clicked in an open atomic table
// meanwhile is no keyword, neither written into the box nor logged.
TEST_F(MoleculeLogRunTest, AnElementClickedAtTheKeywordQuestionIsNoKeyword)
{
    WriteElaboratedEthanol(kEthanol);
    LoadAndAnswer(kEthanol, QStringLiteral("grain spirit"));
    qb::ShowAtomicTable();
    ASSERT_NE(qb::Form11(), nullptr);
    QString asked, offered, box;
    Do([&] {
        asked = Label1();
        offered = Text2();
        QelbrixFixture::ClickWidget(qb::Form11()->Cell(QStringLiteral("Fe")));
        box = Text2();
    });
    Answer(QStringLiteral("ethyl alcohol"));
    qb::Form1()->MenuItem(QStringLiteral("mnuStrMollogUpdt"))->trigger();
    Settle();
    qb::UnloadAtomicTable();
    EXPECT_EQ(asked, kKeywordLine);
    EXPECT_TRUE(offered.startsWith(QStringLiteral("grain spirit"))) << offered.toStdString();
    EXPECT_EQ(box, offered) << "the box keeps what the question offered";
    EXPECT_EQ(ReadLines(kLog).at(6), QStringLiteral("\"ethyl alcohol #; Alcohol\""));
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

// A bare carbon skeleton, as the builder saves a ring of six carbons built by hand: its carbons
// lack their hydrogens, so it is no elaborated molecule and its record gives no energy.
TEST_F(MoleculeLogRunTest, ABareCarbonRingIsLoggedAsAPartialStructure)
{
    const QString ring = QStringLiteral("C:\\work\\benzene_built.sxs");
    std::vector<AtomLine> carbons = Benzene();
    carbons.resize(6);
    WriteStructure(ring, carbons, QStringLiteral("benzene_built.sxs"));
    LoadAndAnswer(ring, QStringLiteral("benzene ring"));
    EXPECT_NE(qb::Elaborated(1), qb::YeaStr);
    const QStringList records = Records();
    ASSERT_GE(records.size(), 5) << ReadLines(kLog).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(records.at(0), QStringLiteral("\"c:\\work\\benzene_built.sxs\""));
    EXPECT_EQ(records.at(3), QStringLiteral("\"A - Partial Structure.\""));
}

TEST_F(MoleculeLogRunTest, OnlyAStructureNotYetLoggedIsAskedForWhicheverMoleculeItBecomes)
{
    WriteElaboratedEthanol(kEthanol);
    WriteStructure(kMethanol, Methanol());
    EXPECT_EQ(LoadAndAnswer(kEthanol, QStringLiteral("grain spirit")), kKeywordLine);
    // Methanol, new to the log, becomes molecule B: asked for, and logged under its own path.
    EXPECT_EQ(LoadAndAnswer(kMethanol, QStringLiteral("wood spirit")), kKeywordLine);
    ASSERT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::MolLogDesc, QStringLiteral("wood spirit #; Alcohol"));
    const QStringList log = ReadLines(kLog);
    ASSERT_TRUE(log.contains(QStringLiteral("\"c:\\work\\methanol.sxs\"")));
    EXPECT_EQ(log.at(log.indexOf(QStringLiteral("\"c:\\work\\methanol.sxs\"")) + 1), QStringLiteral("\"wood spirit #; Alcohol\""));
    // Logged structures loaded again, as B and as A: no question, the log unchanged, and the
    // description found is the structure's own.
    struct Case {
        const char* name;
        int replace;
        const QString& path;
        const char* desc;
    };
    for (const Case& c : {Case{"methanol again as B", 2, kMethanol, "wood spirit"},
                          Case{"ethanol again as A", 1, kEthanol, "grain spirit"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadAndAnswer(c.path, QStringLiteral("unwanted"), c.replace), QString());
        EXPECT_EQ(qb::MolLogDesc, QString::fromLatin1(c.desc));
        EXPECT_EQ(ReadLines(kLog), log);
    }
}

TEST_F(MoleculeLogRunTest, TheViewOpensTheLogAndKeepsTheTidyUpAway)
{
    ASSERT_TRUE(Exists(kLog)) << "made at start-up";
    qb::NoTidy = 0;
    plat::ClearStartedCommands();
    qb::Form1()->MenuItem(QStringLiteral("mnuStrMollogView"))->trigger();
    Settle();
    ASSERT_EQ(plat::StartedCommands().size(), 1u);
    EXPECT_EQ(plat::StartedCommands().front().commandLine, QStringLiteral("notepad.exe c:\\qelbrix\\molecule.log"));
    EXPECT_EQ(qb::NoTidy, 1);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

TEST_F(MoleculeLogRunTest, DecliningKeepsTheStructureOutOfTheLog)
{
    WriteElaboratedEthanol(kEthanol);
    EXPECT_EQ(LoadAndAnswer(kEthanol, QStringLiteral("Omitted")), kKeywordLine);
    EXPECT_EQ(qb::MolLogDesc, QStringLiteral("omitted"));
    EXPECT_EQ(ReadLines(kLog).size(), 5);
}

TEST_F(MoleculeLogRunTest, AStructureWithoutGroupsIsDescribedByItsSourceTag)
{
    WriteStructure(QStringLiteral("C:\\work\\h2.sxs"), {{0, 0, 0, "H"}, {0.74, 0, 0, "H"}});
    LoadAndAnswer(QStringLiteral("C:\\work\\h2.sxs"), QString());
    const QStringList records = Records();
    ASSERT_GE(records.size(), 5);
    // The description is the tag naming the structure file.
    const QString path = records.at(0).mid(1, records.at(0).size() - 2);
    EXPECT_TRUE(path.startsWith(QStringLiteral("c:\\work\\h2."))) << path.toStdString();
    EXPECT_EQ(records.at(1), QStringLiteral("\"h2.sxs\""));
}

TEST_F(MoleculeLogRunTest, AnOldOneLineHeaderBecomesFiveLinesAtTheFirstWrite)
{
    WriteLines(kLog, {QStringLiteral("\"File path/Name\",\"Molecule Description\",\"Molecular Formula\",\"Molecular Energy\",\"05-06-2025\"")});
    WriteElaboratedEthanol(kEthanol);
    LoadAndAnswer(kEthanol, QStringLiteral("spirit"));
    const QStringList lines = ReadLines(kLog);
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines.mid(0, 5), Header(QStringLiteral("05-06-2025")));
    EXPECT_EQ(lines.at(5), QStringLiteral("\"c:\\work\\ethanol.sxs\""));
    EXPECT_TRUE(lines.at(9).endsWith(QStringLiteral(",  # - 1\"")));
}

TEST_F(MoleculeLogRunTest, TheCheckMarksAVanishedFileAndTheNextWriteTakesItsPlace)
{
    WriteLines(kLog, Header(QStringLiteral("01-01-2026")) +
                         QStringList{QStringLiteral("\"c:\\work\\gone.sxs\""), QStringLiteral("\"old #; Alkane\""),
                                     QStringLiteral("\"C1 H4\""), QStringLiteral("\"A - 1 kcal/mol\""),
                                     QStringLiteral("\"01-01-2026,  # - 1\"")});
    // A file too short to be a structure is not deleted by the check.
    WriteLines(QStringLiteral("C:\\work\\short.sxs"), {QStringLiteral("x")});
    qb::ChkMolLog();
    EXPECT_EQ(ReadLines(kLog).at(5), QStringLiteral("\"Datafile c:\\work\\gone.sxs is missing\""));
    EXPECT_EQ(ReadLines(kLog).at(6), QStringLiteral("\"Pending\""));
    EXPECT_TRUE(Exists(QStringLiteral("C:\\work\\short.sxs")));
    WriteElaboratedEthanol(kEthanol);
    LoadAndAnswer(kEthanol, QStringLiteral("spirit"));
    const QStringList records = Records();
    ASSERT_GE(records.size(), 5);
    EXPECT_EQ(records.at(0), QStringLiteral("\"c:\\work\\ethanol.sxs\""));
    EXPECT_TRUE(records.at(4).endsWith(QStringLiteral(",  # - 1\"")));
    EXPECT_FALSE(ReadLines(kLog).join(QString()).contains(QStringLiteral("gone.sxs")));
}

// The log search: records holding every term are listed, their files and companion files copied.
class MoleculeLogSearchTest : public MoleculeLogRunTest {
protected:
    void SetUp() override
    {
        MoleculeLogRunTest::SetUp();
        QStringList log = Header(QStringLiteral("01-01-2026"));
        const char* const records[][2] = {{"c:\\work\\acetophenone.sxs", "Ketone; Aromatic-6"},
                                          {"c:\\work\\acetone.sxs", "Ketone"},
                                          {"c:\\work\\benzene.sxs", "Aromatic-6"},
                                          {"c:\\work\\v1.2\\benzophenone.sxs", "ketone #; Ketone; Aromatic-6"}};
        int n = 0;
        for (const auto& r : records) {
            log << QStringLiteral("\"%1\"").arg(QString::fromLatin1(r[0])) << QStringLiteral("\"%1\"").arg(QString::fromLatin1(r[1]))
                << QStringLiteral("\"C3\"") << QStringLiteral("\"A - 1 kcal/mol\"")
                << QStringLiteral("\"01-01-2026,  # - %1\"").arg(++n);
            WriteLines(QString::fromLatin1(r[0]), {QStringLiteral("0,0,0,\"C\",1")});
        }
        WriteLines(kLog, log);
        WriteLines(QStringLiteral("C:\\work\\acetophenone_sxs.log"), {QStringLiteral("companion")});
        WriteLines(QStringLiteral("C:\\work\\v1.2\\benzophenone_sxs.log"), {QStringLiteral("companion")});
        WriteLines(QStringLiteral("C:\\qelbrix\\Searches\\old.sxs"), {QStringLiteral("old hit")});
        WriteLines(QStringLiteral("C:\\qelbrix\\Searches\\keep.lxs"), {QStringLiteral("logo")});
    }
    struct Seen {
        QString line1, line2;
        QStringList list;
    };
    Seen Search(const QString& terms)
    {
        Seen seen;
        Answer(terms);
        Do([&] {
            seen.line1 = Label1();
            seen.line2 = Label2().remove(QStringLiteral("  Click {OK}"));
            if (qb::QbForm10* f = qb::Form10())
                for (int i = 0; i < f->List1->count(); ++i) seen.list << f->List1->item(i)->text();
        });
        OK();
        plat::ClearStartedCommands();
        qb::Form1()->MenuItem(QStringLiteral("mnuStrMollogSearch"))->trigger();
        Settle();
        return seen;
    }
    static QStringList Copied()
    {
        return QDir(Host(QStringLiteral("C:\\qelbrix\\Searches"))).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(MoleculeLogSearchTest, RecordsHoldingEveryTermAreListedAndTheirFilesCopied)
{
    const Seen s = Search(QStringLiteral("ketone aromatic"));
    EXPECT_EQ(s.line1, QStringLiteral("The files for  2 matches/hits have been copied into ") +
                           Host(QStringLiteral("C:\\qelbrix\\Searches")));
    EXPECT_EQ(s.line2, QStringLiteral(" and will be shown. Clicking on any file name will start a new Corvane session with that molecule."));
    EXPECT_EQ(s.list, QStringList({QStringLiteral("Search Terms - ketone aromatic"), QStringLiteral("\"c:\\work\\acetophenone.sxs\""),
                                   QStringLiteral("\"c:\\work\\v1.2\\benzophenone.sxs\"")}));
    EXPECT_EQ(Copied(), QStringList({QStringLiteral("acetophenone.sxs"), QStringLiteral("acetophenone_sxs.log"),
                                     QStringLiteral("benzophenone.sxs"), QStringLiteral("benzophenone_sxs.log"),
                                     QStringLiteral("keep.lxs")}));
    ASSERT_FALSE(plat::StartedCommands().empty());
    EXPECT_EQ(plat::StartedCommands().back().commandLine, QStringLiteral("Explorer.Exe c:\\qelbrix\\Searches"));
    EXPECT_EQ(qb::Form10(), nullptr) << "the list window is closed at the end";
}

// A structure logged from the user's folder also has a record of the program's own copy: it is
// listed once. A file manager that does not open the folder is told, with the folder's place.
TEST_F(MoleculeLogSearchTest, EachStructureIsListedOnceAndAFailedOpenerIsTold)
{
    QStringList log = ReadLines(kLog);
    log << QStringLiteral("\"c:\\qelbrix\\data\\acetophenone.sxs\"") << QStringLiteral("\"Ketone; Aromatic-6\"")
        << QStringLiteral("\"C3\"") << QStringLiteral("\"A - 1 kcal/mol\"") << QStringLiteral("\"01-01-2026,  # - 5\"");
    WriteLines(kLog, log);
    WriteLines(QStringLiteral("C:\\qelbrix\\data\\acetophenone.sxs"), {QStringLiteral("0,0,0,\"C\",1")});
    qputenv("QELBRIX_OPENER", "false");
    Seen s;
    QString failed1, failed2;
    Answer(QStringLiteral("ketone aromatic"));
    Do([&] {
        s.line1 = Label1();
        if (qb::QbForm10* f = qb::Form10())
            for (int i = 0; i < f->List1->count(); ++i) s.list << f->List1->item(i)->text();
    });
    OK();
    Do([&] {
        failed1 = Label1();
        failed2 = Label2();
    });
    OK();
    qb::Form1()->MenuItem(QStringLiteral("mnuStrMollogSearch"))->trigger();
    Settle();
    qunsetenv("QELBRIX_OPENER");
    EXPECT_TRUE(s.line1.startsWith(QStringLiteral("The files for  2 matches/hits"))) << s.line1.toStdString();
    EXPECT_EQ(s.list, QStringList({QStringLiteral("Search Terms - ketone aromatic"), QStringLiteral("\"c:\\work\\acetophenone.sxs\""),
                                   QStringLiteral("\"c:\\work\\v1.2\\benzophenone.sxs\"")}));
    EXPECT_EQ(failed1, QStringLiteral("No file manager opened ") + Host(QStringLiteral("C:\\qelbrix\\Searches")) +
                           QStringLiteral(": open it yourself."));
    EXPECT_TRUE(failed2.startsWith(QStringLiteral("Set QELBRIX_OPENER to a file manager"))) << failed2.toStdString();
}

// A file manager that takes longer than the program's first look at it and then fails (the
// desktop's opener ends with status 3) is told when it ends, in the I/O BOX, with the folder's
// place. The stand-in opener waits on a pipe the test writes to, so it fails when the test says.
TEST_F(MoleculeLogSearchTest, AnOpenerThatFailsLateIsTold)
{
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    const QByteArray pipe = QFile::encodeName(place.filePath(QStringLiteral("go")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const QString opener = place.filePath(QStringLiteral("late-opener"));
    {
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nread line < '" + pipe + "'\nexit 3\n");
    }
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QELBRIX_OPENER", QFile::encodeName(opener));
    Answer(QStringLiteral("ketone aromatic"));
    OK();
    qb::Form1()->MenuItem(QStringLiteral("mnuStrMollogSearch"))->trigger();
    Settle();
    qunsetenv("QELBRIX_OPENER");
    ASSERT_EQ(plat::PendingScriptedActions(), 0) << "nothing was said while the opener ran";
    EXPECT_TRUE(qb::CurCmd.isEmpty());

    QString told1, told2;
    bool told = false;
    Do([&] {
        told1 = Label1();
        told2 = Label2();
        told = true;
    });
    OK();
    {
        QFile go(QString::fromLocal8Bit(pipe));
        ASSERT_TRUE(go.open(QIODevice::WriteOnly)); // the opener is reading: it fails now
        go.write("fail\n");
    }
    // The opener's end arrives as an event; a guard only keeps a broken build from hanging.
    plat::EventWait guard(60000);
    while (!told && guard.next()) {
    }
    EXPECT_TRUE(told) << "the late failure was not told";
    EXPECT_EQ(told1, QStringLiteral("No file manager opened ") + Host(QStringLiteral("C:\\qelbrix\\Searches")) +
                         QStringLiteral(": open it yourself."));
    EXPECT_TRUE(told2.startsWith(QStringLiteral("Set QELBRIX_OPENER to a file manager"))) << told2.toStdString();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

TEST_F(MoleculeLogSearchTest, NoHitsTwoBlanksTheHeaderAndExitTellTheSame)
{
    for (const char* terms : {"ketone  aromatic", "nitrile", "formula", "Exit"}) {
        SCOPED_TRACE(terms);
        const Seen s = Search(QString::fromLatin1(terms));
        EXPECT_EQ(s.line1, QStringLiteral("There were no matches/hits, based on ALL of your search terms."));
        EXPECT_EQ(s.line2, QStringLiteral("A less rigorous search, fewer search terms, might be productive."));
        EXPECT_EQ(Copied(), QStringList({QStringLiteral("keep.lxs")})) << "the folder was emptied, the logo kept";
    }
}

// The built modeller run from outside with a batch keyword: it asks nothing and ends.
int RunCorvane(const QString& root, const QStringList& args)
{
    QProcess corvane;
    corvane.setProcessEnvironment(harness::RunEnvironment(root, QStringLiteral("7")));
    corvane.start(QStringLiteral(QELBRIX_CORVANE_BIN), args);
    if (!harness::WaitForEnd(corvane)) return -1;
    return corvane.exitCode();
}

TEST(MoleculeLogBatchRun, InventoryLogsItsStructureAndMinimisationAsksNothing)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + "/root";
    QDir().mkpath(root + "/c/work");
    const QString ethane = root + "/c/work/ethane.sxs";
    QFile f(ethane);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0,0,0,\"C\",1\r\n1.532,0,0,\"C\",1\r\n-0.363,-1.028,0,\"H\",1\r\n-0.363,0.514,0.89,\"H\",1\r\n"
            "-0.363,0.514,-0.89,\"H\",1\r\n1.895,1.028,0,\"H\",1\r\n1.895,-0.514,0.89,\"H\",1\r\n"
            "1.895,-0.514,-0.89,\"H\",1\r\n1,0,0,\"#ethane\",0\r\n");
    f.close();
    const auto logLines = [&] {
        QFile log(root + "/c/qelbrix/molecule.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                                             : QStringList();
    };
    ASSERT_EQ(RunCorvane(root, {QStringLiteral("C:\\work\\ethane.sxs"), QStringLiteral("minx"), QStringLiteral("a"),
                                QStringLiteral("s"), QStringLiteral("newlog")}),
              0);
    EXPECT_EQ(logLines().size(), 5) << "the minimisation run logs nothing";
    ASSERT_EQ(RunCorvane(root, {QStringLiteral("C:\\work\\ethane.sxs"), QStringLiteral("invnt")}), 0);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.at(5), QStringLiteral("\"c:\\work\\ethane.sxs\""));
    EXPECT_EQ(lines.at(6), QStringLiteral("\"Alkane\""));
    EXPECT_TRUE(lines.at(9).endsWith(QStringLiteral(",  # - 1\"")));
}

} // namespace
