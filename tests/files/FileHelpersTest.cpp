// File, name and element helpers.
#include "FilesFixture.h"

#include "app/FileHelpers.h"
#include "model/Globals.h"
#include "platform/Paths.h"
#include "model/PathNames.h"

using namespace qb;

TEST_F(FilesFixture, ElementIndexNormalisesAndFindsTheFirstEntry)
{
    struct Case {
        QString in;
        int idxIn;
        QString sym;
        int idx;
    };
    const Case cases[] = {
        {" cL ", 0, "Cl", 3},   // first of the two Cl entries
        {"LP", 0, "lp", 5},
        {"le", 0, "le", 6},
        {"xyzw", 0, "C", 1},    // cut to "Xyz", unknown, default carbon
        {"xyzw", -1, "Xyz", 0}, // no default asked for
        {"", 0, "C", 1},
        {"", -1, "C", 1},       // empty gives carbon even without default
        {"o", 0, "O", 7},
    };
    for (const Case& c : cases) {
        QString sym = c.in;
        int idx = c.idxIn;
        ElementIndex(sym, idx);
        EXPECT_EQ(sym, c.sym) << c.in.toStdString();
        EXPECT_EQ(idx, c.idx) << c.in.toStdString();
    }
}

TEST_F(FilesFixture, AtomicWeightComparesExactly)
{
    double w = -1;
    AtomicWeight(QStringLiteral("Cl"), w);
    EXPECT_DOUBLE_EQ(w, 35.453);
    AtomicWeight(QStringLiteral("cl"), w);
    EXPECT_EQ(w, 0.0);
    AtomicWeight(QStringLiteral("Zz"), w);
    EXPECT_EQ(w, 0.0);
}

TEST_F(FilesFixture, SplitPairNameTable)
{
    struct Case {
        QString pair, a, b, p;
    };
    const Case cases[] = {
        {"C:\\m\\ab_+_cd.sxs", "C:\\m\\ab.sxs", "C:\\m\\cd.sxs", "C:\\m\\ab_+_cd.sxs"},
        {"C:\\m\\ab_+_.sxs", "C:\\m\\ab.sxs", "C:\\m\\unnamed.sxs", "C:\\m\\ab_+_.sxs"},
        // A pair file named without the separator stays the pair's; A and B are named beside it.
        {"C:\\m\\ab.sxs", "C:\\m\\ab_a.sxs", "C:\\m\\ab_b.sxs", "C:\\m\\ab.sxs"},
        // Only the file name tells a pair: a folder named with the separator does not.
        {"C:\\x_+_y\\ab.sxs", "C:\\x_+_y\\ab_a.sxs", "C:\\x_+_y\\ab_b.sxs", "C:\\x_+_y\\ab.sxs"},
        {"C:\\x_+_y\\ab_+_cd.sxs", "C:\\x_+_y\\ab.sxs", "C:\\x_+_y\\cd.sxs", "C:\\x_+_y\\ab_+_cd.sxs"},
    };
    for (const Case& c : cases) {
        NumMols = 2;
        MolFile(1) = c.pair;
        MolFile(2).clear();
        MolFile(3).clear();
        SplitPairName();
        EXPECT_EQ(MolFile(1), c.a);
        EXPECT_EQ(MolFile(2), c.b);
        EXPECT_EQ(MolFile(3), c.p);
    }
    // Only right after a pair file was read: with entry 3 set nothing changes.
    MolFile(1) = "C:\\m\\x_+_y.sxs";
    MolFile(2) = "keep";
    MolFile(3) = "C:\\m\\x_+_y.sxs";
    SplitPairName();
    EXPECT_EQ(MolFile(2), QStringLiteral("keep"));
}

TEST_F(FilesFixture, WhichMolByAtomsAndByName)
{
    PutMolecules({{"C", 0, 0, 0}, {"C", 1, 0, 0}}, {{"O", 5, 0, 0}, {"H", 6, 0, 0}});
    struct Case {
        int a1, a2;
        QString nameIn;
        int idx;
        QString name;
    };
    const Case cases[] = {
        {1, 0, "", 1, "A"},      {2, 1, "", 1, "A"},     {3, 1, "", 3, "A_+_B"},
        {3, 0, "", 2, "B"},      {4, 3, "", 2, "B"},     {1, 4, "", 3, "A_+_B"},
        {0, 0, "B", 2, "B"},     {0, 0, "", 3, "A_+_B"},
    };
    for (const Case& c : cases) {
        QString name = c.nameIn;
        int idx = 0;
        WhichMol(c.a1, c.a2, name, idx);
        EXPECT_EQ(idx, c.idx) << c.a1 << "," << c.a2;
        EXPECT_EQ(name, c.name) << c.a1 << "," << c.a2;
    }
    // One molecule, no name: index 1 and the name stays empty.
    NumMols = 1;
    QString name;
    int idx = 0;
    WhichMol(0, 0, name, idx);
    EXPECT_EQ(idx, 1);
    EXPECT_TRUE(name.isEmpty());
    // An unknown name leaves the index alone.
    name = "Q";
    idx = 7;
    WhichMol(0, 0, name, idx);
    EXPECT_EQ(idx, 7);
}

TEST_F(FilesFixture, NamesFromPaths)
{
    QString file, base = "old";
    SplitFileName("C:\\a.b\\mol.first.sxs", file, base);
    EXPECT_EQ(file, QStringLiteral("mol.first.sxs"));
    EXPECT_EQ(base, QStringLiteral("mol"));
    SplitFileName("C:\\a\\.hidden", file, base);
    EXPECT_EQ(base, QStringLiteral("mol"));  // empty stem keeps the earlier base

    EXPECT_EQ(ChangeExt("C:\\my.dir\\mol.sxs", "txs"), QStringLiteral("C:\\my.dir\\mol.txs"));
    EXPECT_EQ(ChangeExt("C:\\my.dir\\mol", "ixs"), QStringLiteral("C:\\my.dir\\mol.ixs"));
    EXPECT_EQ(ExtDotPos("C:\\my.dir\\mol"), 0);

    ReadSrcExt.clear();
    QString title;
    SourceTag(title, "C:\\x\\ab.xxs");
    EXPECT_EQ(title, QStringLiteral("ab.xxs"));
    ReadSrcExt = ".cif";
    SourceTag(title, "C:\\x\\ab.xxs");
    EXPECT_EQ(title, QStringLiteral("ab.xxs from ab.cif"));
    title = "keep";
    SourceTag(title, "");
    EXPECT_EQ(title, QStringLiteral("keep"));
    ReadSrcExt.clear();
}

TEST_F(FilesFixture, CopyFileOverOntoItselfKeepsTheFile)
{
    const QString p = DataPath("mol.sxs");
    WriteLines(p, {"1,2,3,\"C\",1", "1,0,0,\"#t\",0"});
    const QByteArray before = ReadBytes(p);
    CopyFileOver(p, "c:\\QELBRIX\\data\\MOL.SXS");
    ASSERT_TRUE(Exists(p));
    EXPECT_EQ(ReadBytes(p), before);

    CopyFileOver(p, DataPath("copy.sxs"));
    EXPECT_EQ(ReadBytes(DataPath("copy.sxs")), before);
}

TEST_F(FilesFixture, XCopyFileCopiesIntoFoldersAndOverReadOnlyTargets)
{
    const QString src = QStringLiteral("C:\\my files\\crystal one.xcc");
    WriteLines(src, {"10,10,10,\"t\"", "90,90,90,\"^\"", ".1,.2,.3,\"C\"", ".2,.2,.2,\"O\""});
    // A folder target (trailing backslash) is created when missing; blanks in names are fine.
    EXPECT_TRUE(XCopyFile(src, "C:\\new folder\\deeper\\"));
    EXPECT_EQ(ReadBytes("C:\\new folder\\deeper\\crystal one.xcc"), ReadBytes(src));
    // A file target that does not exist yet is a file, never a question.
    EXPECT_TRUE(XCopyFile(src, "C:\\other\\renamed.xcc"));
    EXPECT_TRUE(Exists("C:\\other\\renamed.xcc"));
    // Read-only targets are overwritten.
    WriteLines("C:\\ro\\t.xcc", {"old"});
    plat::SetAttr("C:\\ro\\t.xcc", plat::AttrReadOnly);
    EXPECT_TRUE(XCopyFile(src, "C:\\ro\\t.xcc"));
    EXPECT_EQ(ReadBytes("C:\\ro\\t.xcc"), ReadBytes(src));
    EXPECT_FALSE(XCopyFile("C:\\missing.xcc", "C:\\ro\\"));
}

TEST_F(FilesFixture, KillFilesSkipsLogoAndEmptyFiles)
{
    WriteLines(DataPath("k1.sxs"), {"x"});
    WriteLines(DataPath("k2.sxs"), {"x"});
    WriteLines(DataPath("k3.lxs"), {"x"});
    WriteBytes(DataPath("k4.sxs"), QByteArray());
    KillFiles(DataPath("k*.*"));
    EXPECT_FALSE(Exists(DataPath("k1.sxs")));
    EXPECT_FALSE(Exists(DataPath("k2.sxs")));
    EXPECT_TRUE(Exists(DataPath("k3.lxs")));
    EXPECT_TRUE(Exists(DataPath("k4.sxs")));
    KillFiles(DataPath("nothing*.*"));  // no match: nothing happens
}

TEST_F(FilesFixture, LogLineOnceWritesEachRecordOnce)
{
    QString path = QStringLiteral("C:\\qelbrix\\logs\\MOL-DAT.log");
    LogLineOnce("C=O bond", path);
    LogLineOnce("C=O bond", path);
    EXPECT_EQ(ReadLines(path), QStringList({"\"C=O bond\""}));
    // A line that merely contains the text is another record: the shorter text is written too.
    LogLineOnce("C=O", path);
    EXPECT_EQ(ReadLines(path), QStringList({"\"C=O bond\"", "\"C=O\""}));
}

TEST_F(FilesFixture, SetScaleRatiosFromTheReferenceLength)
{
    CCRefLen(1) = 1.54;
    ModelCCLen = 3.08;
    SetScaleRatios();
    EXPECT_DOUBLE_EQ(AngToUnit, 2.0);
    EXPECT_DOUBLE_EQ(UnitToAng, 0.5);
}
