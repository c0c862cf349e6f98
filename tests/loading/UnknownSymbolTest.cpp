// A chemist's file may carry element symbols the atom data do not know ("Xq"). The load says how
// many atoms were not recognised and which symbols; a file of nothing but such atoms loads
// nothing, says so and leaves the program idle; and the next structure of the run is judged on
// its own atoms only.
#include "loading/LoadingWorld.h"

#include "analysis/Analyse.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "app/ErrorReport.h"
#include "app/QbForm1.h"
#include "dialogue/DialogueState.h"

using namespace loadtest;

namespace {

const QString kWaterXq = QStringLiteral("C:\\work\\waterxq.sxs");
const QString kAllUnknown = QStringLiteral("C:\\work\\junk.sxs");

std::vector<AtomLine> WaterWithTwoXq()
{
    std::vector<AtomLine> atoms = Water();
    atoms.push_back({4.0, 0, 0, "Xq"});
    atoms.push_back({-4.0, 0, 0, "Xq"});
    return atoms;
}

class UnknownSymbolTest : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        WriteStructure(kWaterXq, WaterWithTwoXq(), QStringLiteral("water"));
        WriteStructure(kAllUnknown, {{0, 0, 0, "Xq"}, {1.5, 0, 0, "Qz"}, {3, 0, 0, "Xq"}}, QStringLiteral("junk"));
        WriteStructure(kBenzene, Benzene(), QStringLiteral("benzene"));
    }
    // Loads with an O K queued for a notice, and returns what the I/O BOX showed then.
    static QString LoadAndReadNotice(const QString& path)
    {
        QString shown;
        Answer(path);
        Do([&] { shown = Label1() + QStringLiteral(" | ") + Label2(); });
        OK();
        LoadByMenu(QString());
        return shown;
    }
    static QString DatLog(const QString& stem)
    {
        const QString log = qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\logs\\") + stem + QStringLiteral("-DAT.log");
        return Exists(log) ? ReadText(log) : QString();
    }
};

TEST_F(UnknownSymbolTest, UnrecognisedAtomsAreCountedAndNamed)
{
    // The molecular summary comes first, then the notice.
    QString notice;
    Answer(kWaterXq);
    OK();
    Do([&] { notice = Label1() + QStringLiteral(" | ") + Label2(); });
    OK();
    LoadByMenu(QString());
    EXPECT_TRUE(notice.startsWith(
        QStringLiteral(" 2 atoms were not recognised: Xq | The atom data file holds no entry for these symbols.")))
        << notice.toStdString();
    // The known atoms are the structure.
    EXPECT_EQ(qb::NumAtoms, 3);
    EXPECT_EQ(qb::AtomSym(1), QStringLiteral("O"));
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

TEST_F(UnknownSymbolTest, AFileOfUnknownAtomsOnlyLoadsNothingAndSaysSo)
{
    const QString notice = LoadAndReadNotice(kAllUnknown);
    EXPECT_TRUE(notice.contains(QStringLiteral(" 3 atoms were not recognised: Xq  Qz"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("Nothing was loaded."))) << notice.toStdString();
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(qb::NumMols, 0);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_FALSE(Label1().contains(QStringLiteral("Connectivity"))) << Label1().toStdString();

    // With a molecule in memory it stays as it was.
    LoadByMenu(kBenzene);
    ASSERT_EQ(qb::NumAtoms, 12);
    LoadAndReadNotice(kAllUnknown);
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
}

// No hand reset between the two loads: the load itself starts the count afresh.
TEST_F(UnknownSymbolTest, TheNextLoadOfTheRunHasNoStaleNoDataAlert)
{
    LoadAndReadNotice(kWaterXq);
    ASSERT_NE(qb::NumNoData, 0);
    qb::ClearMem(QStringLiteral("ReNew"));
    LoadByMenu(kBenzene);
    ASSERT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::NumNoData, 0);
    EXPECT_FALSE(qb::AlertMsg.contains(QStringLiteral("No Data for"))) << qb::AlertMsg.toStdString();
    EXPECT_FALSE(DatLog(QStringLiteral("BENZENE")).contains(QStringLiteral("No Data for")));
}

} // namespace
