// Saving structures and the XYZ export.
#include "FilesFixture.h"

#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "app/SaveStructure.h"
#include "app/StructureFile.h"

using namespace qb;

TEST_F(FilesFixture, XyzExportNames)
{
    const struct {
        QString in, out;
    } cases[] = {
        {"C:\\d\\mol.sxs", "C:\\d\\mol.xyz"},
        {"C:\\d\\mol.first.sxs", "C:\\d\\mol.first.xyz"},  // the extension dot, not the first one
        {"c:\\my.dir\\mol.sxs", "c:\\my.dir\\mol.xyz"},  // a dot in a folder name does not count
        {"C:\\d\\mol", "C:\\d\\mol.xyz"},
    };
    for (const auto& c : cases) EXPECT_EQ(XyzExportName(c.in), c.out);
}

// The standard atom line other programs read: symbol, x, y, z (Z mirrored), fixed notation.
TEST_F(FilesFixture, XyzLineIsTheStandardAtomLine)
{
    EXPECT_EQ(XyzLine("C", 1.5, 0.25, 2.0), QStringLiteral("C 1.500000 0.250000 -2.000000"));
    EXPECT_EQ(XyzLine("O", -0.1234567, 0, -3.0000004), QStringLiteral("O -0.123457 0.000000 3.000000"));
    EXPECT_EQ(XyzLine("H", -0.0000001, 0, 0), QStringLiteral("H 0.000000 0.000000 0.000000"));
}

TEST_F(FilesFixture, XyzExportLeavesOutLonePairs)
{
    std::vector<TestAtom> atoms;
    atoms.push_back({"C", 1.5, 0.25, 2.0});
    for (int i = 1; i < 8; ++i) atoms.push_back({"H", double(i), 0, 0});
    for (int i = 0; i < 4; ++i) atoms.push_back({"lp", 0, double(i), 0});
    PutMolecules(atoms);
    MolFile(1) = DataPath("x.sxs");
    WithWindow();
    QString shown;
    Do([&] { shown = Prompt(1); });
    OK();  // "The XYZ file has been stored."
    WriteXyzFile();
    const QStringList lines = ReadLines(DataPath("x.xyz"));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("8"));
    EXPECT_EQ(lines[1], QStringLiteral("x")) << "the comment line: the file's stem";
    EXPECT_EQ(lines[2], QStringLiteral("C 1.500000 0.250000 -2.000000"));
    EXPECT_EQ(lines[9], QStringLiteral("H 7.000000 0.000000 0.000000"));
    EXPECT_EQ(shown, QStringLiteral("The XYZ file has been stored."));
    // Lines end in CR LF.
    EXPECT_TRUE(ReadBytes(DataPath("x.xyz")).endsWith("0.000000\r\n"));
}

TEST_F(FilesFixture, SaveWithTwoMoleculesWritesThreeFiles)
{
    PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}}, {{"H", 5, 0, 1}, {"H", 5.7, 0, 1}});
    MolFile(1) = DataPath("aa.sxs");
    MolFile(2) = DataPath("bb.sxs");
    MolFile(3) = DataPath("aa_+_bb.sxs");
    LogBase = "C:\\qelbrix\\logs\\AA";
    SaveStr(AsvMode, 3);
    ASSERT_TRUE(Exists(MolFile(1)));
    ASSERT_TRUE(Exists(MolFile(2)));
    ASSERT_TRUE(Exists(MolFile(3)));
    EXPECT_EQ(ReadLines(MolFile(1)).size(), 3);
    EXPECT_EQ(ReadLines(MolFile(2)).size(), 3);
    const QStringList pair = ReadLines(MolFile(3));
    ASSERT_EQ(pair.size(), 5);
    EXPECT_TRUE(pair[0].endsWith(QStringLiteral(",3")));
    EXPECT_TRUE(CurCmd.isEmpty());  // the save's command code is popped again
}

TEST_F(FilesFixture, SaveOfMoleculeBWritesAAndBButNotThePair)
{
    PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}}, {{"H", 5, 0, 1}, {"H", 5.7, 0, 1}});
    MolFile(1) = DataPath("aa.sxs");
    MolFile(2) = DataPath("bb.sxs");
    MolFile(3) = DataPath("aa_+_bb.sxs");
    LogBase = "C:\\qelbrix\\logs\\AA";
    SaveStr(AsvMode, 2);
    EXPECT_EQ(ReadLines(MolFile(1)).size(), 3);
    EXPECT_EQ(ReadLines(MolFile(2)).first(), QStringLiteral("5,0,-1,\"H\",1"));
    EXPECT_FALSE(Exists(MolFile(3)));
}

TEST_F(FilesFixture, XyzExportOfAPairUsesThePairFile)
{
    PutMolecules({{"C", 0, 0, 0}, {"lp", 0.5, 0, 0}}, {{"O", 5, 0, 1}, {"H", 5.9, 0, 1}});
    MolFile(1) = DataPath("aa.sxs");
    MolFile(2) = DataPath("bb.sxs");
    MolFile(3) = DataPath("aa_+_bb.sxs");
    WithWindow();
    OK();
    WriteXyzFile();
    const QStringList lines = ReadLines(DataPath("aa_+_bb.xyz"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("3"));
    EXPECT_EQ(lines[4], QStringLiteral("H 5.900000 0.000000 -1.000000"));
    EXPECT_EQ(CurMol, 1);
}

TEST_F(FilesFixture, SaveWithFewerThanTwoAtomsWritesNothing)
{
    WithWindow();
    PutMolecules({{"C", 0, 0, 0}});
    MolFile(1) = DataPath("single.sxs");
    SaveStr(AsvMode, 1);
    EXPECT_FALSE(Exists(DataPath("single.sxs")));
    // A single atom is not saved, and the status line says so.
    EXPECT_EQ(CtlText(IOCtl::Label1), QStringLiteral("A single atom is not saved."));
    NumAtoms = 0;
    SaveStr(SvaMode, 0);
    EXPECT_FALSE(Exists(DataPath("single.sxs")));
}

TEST_F(FilesFixture, AutoSaveRule)
{
    const struct {
        double stored, current;
        int trailer;
        bool save;
    } cases[] = {
        {0, -12.5, 0, true},    // read without a trailer, energy now known
        {0, 0, 0, false},       // still unknown
        {10, 9.5, 1, true},     // improved
        {10, 10.5, 1, false},   // worse
        {10, 0, 1, false},      // 0 is never saved
        {0, 5, 1, false},       // trailer with 0 energy: only lower values count
        {-3, -4, 1, true},
        {10, 9.5, 0, true},     // read without a trailer, energy computed at the load, then improved
        {10, 10.5, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoSaveWanted(c.stored, c.current, c.trailer), c.save) << c.stored << " " << c.current;
}
