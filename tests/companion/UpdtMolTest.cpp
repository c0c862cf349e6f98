// The molecule database update as a user runs it: BEGIN counts, each GO transfers at most one
// subfile's room by the field map and marks the log; a "temp.sxs" record is consumed without
// fields; a full subfile makes the next; a GO waits for a rewrite of the log that holds its lock
// and keeps every record and mark.
#include "ToolsFixture.h"

#include "companion/tools/UpdtMol.h"
#include "platform/Paths.h"

#include <QDir>
#include <QLockFile>

using namespace qb::tools;

namespace {

class UpdtMol : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        QStringList sub{"8,0,10,1,0"};
        for (int i = 1; i <= 11; ++i) sub << QStringLiteral("\"t%1\"").arg(i);
        WriteLines("C:\\ostrel\\molecule.001", sub);
        WriteLines("C:\\qelbrix\\updtmol.dat",
                   {"\"max\",4", "\"desc\",1,2,3", "\"formula\",4", "\"path\",5", "\"energy\",6", "\"date\",7"});
        QStringList log{"\"File path/Name\"", "\"Molecule Description\"", "\"Molecular Formula\"",
                        "\"Molecular Energy\"", "\"01-02-2025\""};
        for (int k = 1; k <= 12; ++k) log << Record(k, k <= 5);
        WriteLines("C:\\qelbrix\\molecule.log", log);
    }
    static QStringList Record(int k, bool marked)
    {
        const QString name = k == 7 ? QStringLiteral("temp") : QStringLiteral("m%1").arg(k);
        return {QStringLiteral("\"c:\\qelbrix\\data\\%1.sxs\"").arg(name),
                k == 6 ? QStringLiteral("\"abcdefghijk\"") : QStringLiteral("\"ring\""), "\"C6H6\"",
                "\"A - 1.5 kcal/mol\"", QStringLiteral("\"01-02-2025,  # - %1\"").arg(k) + (marked ? "*" : "")};
    }
    static QStringList Labels(UpdtMolWindow* w)
    {
        QStringList l;
        for (int i = 3; i <= 6; ++i) l << w->Label[i]->text();
        return l;
    }
    static int Marked(const QStringList& log)
    {
        int n = 0;
        for (int g = 0; 5 * g + 4 < log.size(); ++g) n += log[5 * g + 4].endsWith('*');
        return n;
    }
};

TEST_F(UpdtMol, EachGoTransfersOneSubfilesRoomAndMarksTheLog)
{
    UpdtMolWindow* w = UpdtMolStart();
    EXPECT_EQ(w->Label[1]->text(), QStringLiteral("Tranfer Data from \\Qelbrix\\Molecule.log to database \\Ostrel\\Molecule"));
    w->Command1->click();
    EXPECT_EQ(w->Command1->text(), QStringLiteral("GO"));
    EXPECT_EQ(Labels(w), (QStringList{"12 records are present in the Molecule.Log.", "5 of these have been transferred",
                                      "7 new records have not yet been transferred.", "Click GO to transfer these records."}));
    w->Command1->click();
    EXPECT_EQ(Labels(w), (QStringList{"12 records are present in the Molecule.Log.", "9 of these have been transferred",
                                      "3 new records have not yet been transferred.",
                                      "Continue to transfer these records by clicking GO"}));
    const QStringList sub = ReadLines("C:\\ostrel\\molecule.001");
    EXPECT_EQ(sub[0], QStringLiteral("8,0,10,1,4"));
    // Records 6, 8 and 9: eight fields each; record 7 ("temp.sxs") none.
    ASSERT_EQ(sub.size(), 12 + 3 * 8);
    EXPECT_EQ(sub.mid(12, 8), (QStringList{"\"abcdefghi\"", "\"jk\"", "\"V\"", "\"C6H6\"",
                                           "\"c:\\qelbrix\\data\\m6.sxs * qelbrix *\"", "\"A - 1.5 kcal/mol\"",
                                           "\"<01-02-2025,  # - 6>\"", "\"V\""}));
    EXPECT_EQ(sub[20 + 4], QStringLiteral("\"c:\\qelbrix\\data\\m8.sxs * qelbrix *\""));
    const QStringList log = ReadLines("C:\\qelbrix\\molecule.log");
    EXPECT_EQ(log.size(), 65);
    EXPECT_EQ(log[4], QStringLiteral("\"01-02-2025\"*"));
    EXPECT_EQ(Marked(log), 10); // the header and records 1 to 9
    EXPECT_FALSE(log[5 + 5 * 9 + 4].endsWith('*'));

    // The full subfile makes the next, from molecule.001's layout and template.
    w->Command1->click();
    const QStringList next = ReadLines("C:\\ostrel\\molecule.002");
    EXPECT_EQ(next.value(0), QStringLiteral("8,0,10,2,3"));
    EXPECT_EQ(next.value(11), QStringLiteral("\"t11\""));
    EXPECT_EQ(next.size(), 12 + 3 * 8);
    EXPECT_EQ(w->Label[6]->text(), QStringLiteral("All the relevant OSTREL Molecule Database subfiles have been updated"));
    EXPECT_FALSE(w->Command1->isVisible());
    EXPECT_EQ(Marked(ReadLines("C:\\qelbrix\\molecule.log")), 13);
}

// The only subfile full and no next one to be made (its name taken by a folder): the GO says that
// the database needs a new record added by hand, and transfers and marks nothing.
TEST_F(UpdtMol, WithNoSubfileThatHasRoomTheGoSaysSoAndTransfersNothing)
{
    QStringList full{"8,0,10,1,4"};
    for (int i = 1; i <= 11; ++i) full << QStringLiteral("\"t%1\"").arg(i);
    for (int k = 1; k <= 4 * 8; ++k) full << QStringLiteral("\"x\"");
    WriteLines("C:\\ostrel\\molecule.001", full);
    ASSERT_TRUE(QDir().mkpath(Host("C:\\ostrel\\molecule.002")));
    const QStringList log = ReadLines("C:\\qelbrix\\molecule.log");
    UpdtMolWindow* w = UpdtMolStart();
    w->Command1->click();
    ASSERT_EQ(w->Command1->text(), QStringLiteral("GO"));
    w->Command1->click();
    EXPECT_EQ(w->Label[5]->text(), QStringLiteral("You must manually add a new record to the database '\\Ostrel\\Molecule'"));
    EXPECT_EQ(w->Label[6]->text(), QStringLiteral("in order to create a new subfile in that database."));
    EXPECT_EQ(ReadLines("C:\\ostrel\\molecule.001"), full);
    EXPECT_EQ(ReadLines("C:\\qelbrix\\molecule.log"), log);
    EXPECT_EQ(Marked(log), 5);
}

TEST_F(UpdtMol, DescriptionPartsOfAFieldLength)
{
    const struct {
        const char* text;
        std::array<const char*, 3> parts;
    } cases[] = {{"abcdefghij", {"abcdefghij", "V", "V"}},
                 {"abcdefghijk", {"abcdefghi", "jk", "V"}},
                 {"", {"V", "V", "V"}},
                 {"abcdefghijklmnopqrstuvwxyz0123", {"abcdefghi", "jklmnopqr", "stuvwxyz0"}}};
    for (const auto& c : cases) {
        const auto parts = DescriptionParts(QString::fromLatin1(c.text), 10);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(parts[i], QString::fromLatin1(c.parts[i])) << c.text << ' ' << i;
    }
}

TEST_F(UpdtMol, AMissingMapIsReported)
{
    QFile::remove(Host("C:\\qelbrix\\updtmol.dat"));
    UpdtMolWindow* w = UpdtMolStart();
    w->Command1->click();
    w->Command1->click();
    EXPECT_EQ(w->Label[6]->text(), QStringLiteral("No UPDTMOL.DAT file was found.  Must terminate."));
    EXPECT_EQ(Marked(ReadLines("C:\\qelbrix\\molecule.log")), 5);
}

// The modeller rewrites the log (adding a record) while holding its lock; the GO waits for it and
// counts, transfers and marks the log as it is afterwards.
TEST_F(UpdtMol, AGoWaitsForARewriteAndKeepsEveryRecordAndMark)
{
    UpdtMolWindow* w = UpdtMolStart();
    w->Command1->click();
    QLockFile modeller(QFileInfo(Host("C:\\qelbrix\\molecule.log")).absolutePath() + "/molecule.log.lock");
    ASSERT_TRUE(modeller.tryLock(0));
    QTimer::singleShot(100, [&] {
        QStringList log = ReadLines("C:\\qelbrix\\molecule.log");
        log << Record(13, false);
        WriteLines("C:\\qelbrix\\molecule.log", log);
        modeller.unlock();
    });
    w->Command1->click();
    const QStringList log = ReadLines("C:\\qelbrix\\molecule.log");
    EXPECT_EQ(log.size(), 70);
    EXPECT_EQ(log.last(), QStringLiteral("\"01-02-2025,  # - 13\""));
    EXPECT_EQ(Marked(log), 10);
    EXPECT_EQ(w->Label[3]->text(), QStringLiteral("13 records are present in the Molecule.Log."));
}

} // namespace
