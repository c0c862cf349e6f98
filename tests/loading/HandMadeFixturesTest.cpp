// The members that no common program writes, loaded as a chemist loads them: each hand-made file
// of tests/loading/handmade/ (one methanol, in every such format) goes through Structure > Load and
// the real companion, and must give methanol's atoms where the file puts them; a cut copy and a
// damaged copy of each are told as faulty, load nothing and stay as they were.
#include "loading/FileAtoms.h"
#include "loading/LoadingWorld.h"

#include "model/Globals.h"

using namespace loadtest;

namespace {

// The molecule every file holds, in Angstrom (the crystal files hold it moved into their cell).
const std::vector<FileAtom> kMethanolAtoms = {{"C", 0, 0, 0},         {"O", 1.43, 0, 0},          {"H", 1.75, 0.9, 0},
                                         {"H", -0.36, 1.03, 0},  {"H", -0.36, -0.515, 0.89}, {"H", -0.36, -0.515, -0.89}};

struct HandMadeCase {
    const char* name;
    const char* file;     // in handmade/
    bool crystal;         // fractions of a cell: compared by distances
    const char* cutAt;    // the cut copy ends just before the first occurrence of this text
    const char* damaged;  // the damaged copy has the first occurrence of this text...
    const char* damage;   // ...replaced by this one
};

class HandMadeFixturesTest : public LoadingWorld, public ::testing::WithParamInterface<HandMadeCase> {
protected:
    static void ExpectMethanol(bool crystal)
    {
        if (crystal) EXPECT_TRUE(LoadedDistancesAre(kMethanolAtoms, 1e-4));
        else EXPECT_TRUE(LoadedAtomsAre(kMethanolAtoms, 1e-4));
    }
};

TEST_P(HandMadeFixturesTest, LoadsMethanolAndRefusesCutOrDamagedCopies)
{
    const HandMadeCase& c = GetParam();
    const QByteArray text = FixtureText("handmade", c.file);
    ASSERT_FALSE(text.isEmpty());
    const QByteArray cutAt(c.cutAt), damaged(c.damaged);
    ASSERT_GT(text.indexOf(cutAt), 0);
    ASSERT_GE(text.indexOf(damaged), 0);
    QByteArray broken = text;
    broken.replace(text.indexOf(damaged), damaged.size(), c.damage);
    const QString ext = QString::fromLatin1(c.file).section(u'.', -1);

    // Each faulty copy is told and loads nothing: into an empty modeller, and over methanol, which
    // stays as it was.
    const auto refused = [&](int atomsBefore) {
        for (const QByteArray& bad : {text.left(text.indexOf(cutAt)), broken}) {
            const QString badPath = QStringLiteral("C:\\work\\bad.") + ext;
            WriteBytes(badPath, bad);
            QString told;
            Answer(badPath);
            Do([&] { told = Label1(); });
            LoadByMenu(QString());
            EXPECT_EQ(told, QStringLiteral("Content or Format Errors.")) << bad.toStdString();
            EXPECT_EQ(ReadBytes(badPath), bad); // as it was
            ASSERT_EQ(qb::NumAtoms, atomsBefore) << bad.toStdString();
            if (atomsBefore > 0) ExpectMethanol(c.crystal);
        }
    };
    refused(0);

    const QString path = QStringLiteral("C:\\work\\") + QString::fromLatin1(c.file);
    WriteBytes(path, text);
    LoadByMenu(path);
    ASSERT_EQ(qb::NumAtoms, 6) << Label1().toStdString();
    EXPECT_EQ(qb::NumMols, 1);
    ExpectMethanol(c.crystal);
    EXPECT_EQ(ReadBytes(path), text);

    refused(6);
}

INSTANTIATE_TEST_SUITE_P(
    Members, HandMadeFixturesTest,
    ::testing::Values(HandMadeCase{"m3d", "methanol.m3d", false, " -0.8900\r\n1 2", "0.9000", "x.9000"},
                      HandMadeCase{"schakal", "methanol.sch", false, " -0.89\r\n", "0.90", "x.90"},
                      HandMadeCase{"mm2", "methanol.mm2", false, "  -0.89000    5", "0.90000", "x.90000"},
                      HandMadeCase{"mm3", "methanol.mm3", false, "  -0.89000 H6", "0.90000", "x.90000"},
                      // Two atoms a line; the cut leaves the last atom without its z.
                      HandMadeCase{"mm4", "methanol.mm4", false, "  -0.89000 H6", "0.90000", "x.90000"},
                      HandMadeCase{"mmx", "methanol.mmx", false, "  -0.89000    5", "0.90000", "x.90000"},
                      HandMadeCase{"cmf", "methanol.cmf", true, "  0.32200\r\n0 end", "0.54500", "x.54500"},
                      HandMadeCase{"csdText", "methanol.csd", true, "  0.32200\r\n", "0.54500", "x.54500"},
                      HandMadeCase{"scaledCrystal", "methanol.xcx", true, " 32200\r\nEND", "54500", "54x00"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
