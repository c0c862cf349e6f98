// Which files belong to a structure, and the safe deletion every delete and move goes through.
#include "files/FilesFixture.h"

#include "model/StructureFiles.h"
#include "platform/Paths.h"

namespace {

// One question and its expected answer. The source-file test below uses the same type, where own
// holds the answer of IsSourceFileOf instead.
struct OwnCase {
    const char* name;
    const char* stem;
    bool own;
};

// Case is ignored, and an underscore may be followed by digits only: model_12 is a part of model,
// while model_b and model_temp are structures of their own. A longer word such as modelling does
// not belong to model either, or deleting one structure would take another's files.
const OwnCase kOwn[] = {
    {"model.sxs", "model", true},       {"MODEL.SXS", "model", true},      {"model_1.sxs", "model", true},
    {"model_12.xcc", "model", true},    {"model.cif", "model", false},      {"MODEL-DAT.log", "model", true},
    {"model.log", "model", true},       {"model.sxs.bmp", "model", true},  {"model_sxs.jpg", "model", true},
    {"model_1.sxs", "model_1", true},   {"model.sxs", "model_1", false},   {"modelling.sxs", "model", false},
    {"model_b.sxs", "model", false},    {"model_.sxs", "model", false},    {"model.txt", "model", false},
    {"modelX-DAT.log", "model", false}, {"model", "model", false},         {"model.sxs.txt", "model", false},
    {"ab.sxs", "a", false},             {"model_temp.sxs", "model", false}, {"model_temp.sxs", "model_temp", true},
};

TEST(StructureFiles, OwnFilesAreTheStemItsPartsPicturesAndLogs)
{
    for (const OwnCase& c : kOwn)
        EXPECT_EQ(qb::IsOwnFileOf(QLatin1String(c.name), QLatin1String(c.stem)), c.own) << c.name << " / " << c.stem;
}

// The foreign file a structure was converted from is the user's: not one of the structure's own
// files, but a source that a deletion names for the user to confirm.
TEST(StructureFiles, AForeignSourceIsNotAnOwnFile)
{
    // The ending alone is not enough: the stem must match exactly. eth_1.xyz is no source of eth,
    // although eth_1.sxs would count as one of its numbered parts.
    const OwnCase sources[] = {
        {"eth.xyz", "eth", true},  {"ETH.PDB", "eth", true},   {"eth.mol2", "eth", true}, {"eth.sdf", "eth", true},
        {"eth.sxs", "eth", false}, {"eth_1.xyz", "eth", false}, {"ethyl.xyz", "eth", false}, {"eth.txt", "eth", false},
    };
    for (const OwnCase& c : sources) {
        EXPECT_EQ(qb::IsSourceFileOf(QLatin1String(c.name), QLatin1String(c.stem)), c.own) << c.name;
        // No source may also count as an own file, or it would be deleted without being named to
        // the user.
        if (c.own) EXPECT_FALSE(qb::IsOwnFileOf(QLatin1String(c.name), QLatin1String(c.stem))) << c.name;
    }
    EXPECT_TRUE(qb::IsOwnFileOf(QStringLiteral("eth_xyz.jpg"), QStringLiteral("eth"))) << "its picture is the modeller's";
}

TEST(StructureFiles, OnlyPlainNamesOfTwoOrMoreCharactersMayBeDeleted)
{
    // A wildcard could match other structures, a separator or colon could lead to another folder,
    // and a single letter or an empty stem is too short to stand for one structure. Spaces are
    // refused at the ends but allowed inside, as "a b" shows.
    for (const char* bad : {"", "a", "..", "a*", "a?", "x\\y", "x/y", "c:", " ab", "ab "})
        EXPECT_FALSE(qb::IsDeletableStem(QLatin1String(bad))) << bad;
    for (const char* good : {"ab", "model_1", "a b", "x.y"}) EXPECT_TRUE(qb::IsDeletableStem(QLatin1String(good))) << good;
}

// Adds nothing to the fixture but gives these tests their own suite name. They need its folders
// and file helpers, while the name rules above work on strings alone.
class SafeDeleteTest : public FilesFixture {};

// The program folder itself and the deleted folders are never places to delete in; a refused
// request touches nothing.
TEST_F(SafeDeleteTest, RefusedPlacesKeepEveryFile)
{
    const QStringList files = {"C:\\qelbrix\\prog.sxs", "C:\\qelbrix\\deleted\\prog.sxs"};
    for (const QString& f : files) WriteLines(f, {"x"});
    // The same place in several spellings: with and without the last backslash, and in another
    // case. An empty folder must be refused too and not read as the current one.
    for (const QString& folder : {QStringLiteral("C:\\qelbrix"), QStringLiteral("C:\\qelbrix\\"),
                                  QStringLiteral("c:\\QELBRIX\\deleted\\"), QString()}) {
        qb::DeleteRequest r;
        r.stem = QStringLiteral("prog");
        r.folder = folder;
        r.programFolder = QStringLiteral("C:\\qelbrix");
        const qb::DeleteOutcome out = qb::SafeDeleteStructureFiles(r);
        EXPECT_FALSE(out.refusal.isEmpty()) << folder.toStdString();
        EXPECT_TRUE(out.deleted.isEmpty());
    }
    for (const QString& f : files) EXPECT_TRUE(Exists(f)) << f.toStdString();
}

// Across the data folders: sub-folders count, the deleted folders and the program folder do not;
// every file is copied into the keep folder before it goes.
TEST_F(SafeDeleteTest, TheDataFoldersLoseTheStructureAndTheKeepFolderHoldsIt)
{
    // Covers a plain file, a numbered part two folders down and a log in capitals.
    const QStringList gone = {"C:\\qelbrix\\data\\benz.sxs", "C:\\qelbrix\\xray\\xlcxcc\\benz_2.xcc",
                              "C:\\qelbrix\\logs\\BENZ-DAT.log"};
    const QStringList kept = {"C:\\qelbrix\\benz.sxs", "C:\\qelbrix\\templates\\benz.sxs",
                              "C:\\qelbrix\\data\\deleted\\benz.sxs", "C:\\qelbrix\\data\\benzene.sxs"};
    // Each file holds its own path as text, so a copy found later shows which original it came
    // from.
    for (const QString& f : gone + kept) WriteLines(f, {f});
    qb::DeleteRequest r;
    r.stem = QStringLiteral("benz");
    r.scope = qb::DeleteScope::DataFolders;
    r.programFolder = QStringLiteral("C:\\qelbrix");
    r.keepFolder = QStringLiteral("C:\\qelbrix\\deleted");
    const qb::DeleteOutcome out = qb::SafeDeleteStructureFiles(r);
    EXPECT_TRUE(out.refusal.isEmpty());
    EXPECT_EQ(out.deleted.size(), gone.size());
    EXPECT_TRUE(out.failed.isEmpty());
    for (const QString& f : gone) {
        EXPECT_FALSE(Exists(f)) << f.toStdString();
        // The copies lie directly in the keep folder under their plain file names, without the
        // folders they came from.
        const QString copy = "C:\\qelbrix\\deleted\\" + f.mid(f.lastIndexOf('\\') + 1);
        ASSERT_TRUE(Exists(copy)) << copy.toStdString();
        EXPECT_EQ(ReadLines(copy), QStringList{f});
    }
    for (const QString& f : kept) EXPECT_TRUE(Exists(f)) << f.toStdString();
}

// Two files of one name from two folders both keep their copy.
TEST_F(SafeDeleteTest, SameNamedFilesFromTwoFoldersAreBothKept)
{
    const QStringList files = {"C:\\work\\benz.sxs", "C:\\qelbrix\\data\\benz.sxs", "C:\\qelbrix\\temp\\benz.sxs"};
    for (const QString& f : files) WriteLines(f, {f});
    // Takes the place that the second file's copy will need. The new copy must replace it, as the
    // check on files[1] shows.
    WriteLines("C:\\qelbrix\\deleted\\data\\benz.sxs", {"from an earlier deletion"});
    qb::DeleteRequest r;
    r.stem = QStringLiteral("benz");
    r.scope = qb::DeleteScope::DataFolders;
    // A folder given together with the DataFolders scope is searched as well. Its file is copied
    // first and gets the plain name; later files of that name go into sub-folders called after
    // their own folders, here data and temp.
    r.folder = QStringLiteral("C:\\work\\");
    r.programFolder = QStringLiteral("C:\\qelbrix");
    r.keepFolder = QStringLiteral("C:\\qelbrix\\deleted");
    const qb::DeleteOutcome out = qb::SafeDeleteStructureFiles(r);
    EXPECT_EQ(out.deleted.size(), 3);
    EXPECT_EQ(ReadLines("C:\\qelbrix\\deleted\\benz.sxs"), QStringList{files[0]});
    EXPECT_EQ(ReadLines("C:\\qelbrix\\deleted\\data\\benz.sxs"), QStringList{files[1]});
    EXPECT_EQ(ReadLines("C:\\qelbrix\\deleted\\temp\\benz.sxs"), QStringList{files[2]});
}

// A file whose copy cannot be made stays where it is.
TEST_F(SafeDeleteTest, AFileWhoseCopyFailsIsNotDeleted)
{
    // "mo" has two characters, the shortest stem that may be deleted, so the request is not
    // refused for its name.
    WriteLines("C:\\work\\mo.sxs", {"original"});
    WriteLines("C:\\keep\\mo.sxs", {"an earlier copy"});
    // The earlier copy is read-only and has the same name, so the new copy cannot be written over
    // it. The original must then be listed as failed and stay, because deleting it would lose its
    // contents.
    plat::SetAttr("C:\\keep\\mo.sxs", plat::AttrReadOnly);
    qb::DeleteRequest r;
    r.stem = QStringLiteral("mo");
    r.folder = QStringLiteral("C:\\work\\");
    r.programFolder = QStringLiteral("C:\\qelbrix");
    r.keepFolder = QStringLiteral("C:\\keep");
    const qb::DeleteOutcome out = qb::SafeDeleteStructureFiles(r);
    EXPECT_EQ(out.failed, QStringList{"C:\\work\\mo.sxs"});
    EXPECT_TRUE(out.deleted.isEmpty());
    EXPECT_EQ(ReadLines("C:\\work\\mo.sxs"), QStringList{"original"});
    // The attribute is taken off again so that the file can be changed or removed after the test.
    plat::SetAttr("C:\\keep\\mo.sxs", plat::AttrNormal);
}

} // namespace
