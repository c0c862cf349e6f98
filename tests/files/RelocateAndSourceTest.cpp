// Moving molecule B inside the tables, finding a structure's foreign source, and log names.
#include "FilesFixture.h"

#include "app/FileHelpers.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/IOBoxControls.h"
#include "app/StructureFile.h"

using namespace qb;

namespace {
// A zigzag chain with 1.54 Angstrom bonds.
std::vector<TestAtom> Chain(const QString& sym, int n, double x0)
{
    std::vector<TestAtom> v;
    // The steps of 1.26 in x and 0.89 in y give a bond of sqrt(1.5876 + 0.7921), about 1.54. As x
    // grows with every atom, x alone identifies an atom in the checks below.
    for (int i = 0; i < n; ++i) v.push_back({sym, x0 + 1.26 * i, 0.89 * (i % 2), 0});
    return v;
}
} // namespace

TEST_F(FilesFixture, RelocateMolBWithNoMoveOnlyTidies)
{
    PutMolecules(Chain("C", 3, 0));
    // 0 means that no move is wanted. The call still clears the slot behind the last atom, which
    // is why AtomType(4) must be 0.
    MolBNewFirst = 0;
    RelocateMolB();
    EXPECT_EQ(NumAtoms, 3);
    EXPECT_EQ(LastAtomA, 3);
    EXPECT_EQ(AtomSym(3), QStringLiteral("C"));
    EXPECT_EQ(AtomType(4), 0);
}

TEST_F(FilesFixture, RelocateMolBWithOneMoleculeOnlySetsTheFirstSlot)
{
    PutMolecules(Chain("C", 3, 0));
    // With no B atoms to carry, the request only sets FirstAtomB to 9; MolBNewFirst then returns
    // to 0, so the same request isn't carried out twice.
    MolBNewFirst = 9;
    RelocateMolB();
    EXPECT_EQ(FirstAtomB, 9);
    EXPECT_EQ(NumAtoms, 3);
    EXPECT_EQ(MolBNewFirst, 0);
    EXPECT_EQ(AtomType(9), 0);
    EXPECT_EQ(AtomSym(2), QStringLiteral("C"));
}

TEST_F(FilesFixture, RelocateMolBParkingKeepsALongMoleculeWhole)
{
    // B is longer than the room behind the parking slot: it must keep every atom.
    PutMolecules(Chain("C", 2, -50), Chain("C", 15, 50));
    // The 17 atoms fit the fixture's tables, so PutMolecules doesn't enlarge them and MaxAtoms
    // stays 11. The slot numbers below depend on this.
    ASSERT_EQ(MaxAtoms, 11);
    // B starts in slots 3 to 17, so these partner numbers link its first three atoms. The move to
    // slot 11 adds 8 to both the slots and the numbers stored in them: Ligand(4, 2) = 5 becomes
    // Ligand(12, 2) = 13.
    Ligand(3, 1) = 4;
    Ligand(4, 1) = 3;
    Ligand(4, 2) = 5;
    const int park = MaxAtoms;
    MolBNewFirst = park;
    RelocateMolB();
    EXPECT_EQ(FirstAtomB, park);
    EXPECT_EQ(LastAtomB, park + 14);
    EXPECT_EQ(NumAtoms, LastAtomB);
    EXPECT_GE(AtomDim, LastAtomB);
    EXPECT_EQ(MolBNewFirst, 0);
    // The old slots 3 to 17 and the new slots 11 to 25 overlap. Copying upwards from the first
    // atom would overwrite atoms 11 to 17 before they were moved, and the x values checked here
    // would reveal it.
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(AtomSym(park + k), QStringLiteral("C"));
        EXPECT_DOUBLE_EQ(AtomX(park + k), 50 + 1.26 * k);
    }
    // Partner numbers move with the atoms; A stays where it was.
    EXPECT_EQ(Ligand(park, 1), park + 1);
    EXPECT_EQ(Ligand(park + 1, 1), park);
    EXPECT_EQ(Ligand(park + 1, 2), park + 2);
    EXPECT_DOUBLE_EQ(AtomX(2), -50 + 1.26);
    EXPECT_EQ(LastAtomA, 2);
}

TEST_F(FilesFixture, ReadingANewMoleculeANeverOverrunsAParkedB)
{
    // B is oxygen and the file's A is carbon, so a B atom overwritten by the read shows up in its
    // symbol.
    PutMolecules(Chain("C", 2, 0), Chain("O", 3, 50));
    MolBNewFirst = MaxAtoms;
    RelocateMolB();
    const int parked = FirstAtomB;
    // A new molecule A larger than the room below the parked B.
    QStringList lines;
    // B is parked from slot 11, and 11 + 5 = 16 atoms need slots 1 to 16, right across it.
    // ReadStrFile has to move B further up before A's atoms reach it.
    for (int i = 0; i < parked + 5; ++i) lines << QStringLiteral("%1,0,0,\"C\",1").arg(i);
    lines << "1,0,0,\"#long\",0";
    WriteLines(DataPath("longa.sxs"), lines);
    CurMol = 1;
    MolFile(1) = DataPath("longa.sxs");
    int counter = 0;
    QString name = "A";
    ReadStrFile(counter, name);
    // The closing "#long" line is not an atom and must not be counted.
    EXPECT_EQ(counter, parked + 5);
    EXPECT_GT(FirstAtomB, counter);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(AtomSym(FirstAtomB + k), QStringLiteral("O"));
        EXPECT_DOUBLE_EQ(AtomX(FirstAtomB + k), 50 + 1.26 * k);
    }
}

TEST_F(FilesFixture, FindSourceFileBesideTheStructureAndInTheCrystalFolders)
{
    // The label checks below read controls of the main window, so it must be loaded before the
    // first search.
    WithWindow();
    WriteLines(DataPath("x.xxs"), {"0,0,0,\"C\",1", "0,0,0,\"#x\",2"});
    WriteLines(DataPath("x.cif"), {"data_x", "_cell_length_a 10.0"});
    CurMol = 1;
    MolFile(1) = DataPath("x.xxs");
    FindSourceFile();
    EXPECT_EQ(ReadSrcFile, DataPath("x.cif"));
    EXPECT_EQ(ReadSrcExt, QStringLiteral(".cif"));
    EXPECT_EQ(ForeignSource, Yea);
    EXPECT_EQ(CtlText(IOCtl::Label6), QStringLiteral("Read CIF"));
    EXPECT_EQ(BackColour(IOCtl::Label6), 65280);

    // In the program's crystal folders: an .inp source lives in the mmx folder.
    WriteLines(DataPath("y.xxs"), {"0,0,0,\"C\",1", "0,0,0,\"#y\",2"});
    WriteLines("C:\\qelbrix\\xray\\mmx\\y.inp", {"y from an MM2 input", "1 2 3"});
    MolFile(1) = DataPath("y.xxs");
    // The globals still hold the x.cif result here, so the checks also show that a new search
    // replaces it.
    FindSourceFile();
    EXPECT_EQ(ReadSrcExt, QStringLiteral(".inp"));
    EXPECT_EQ(ReadSrcFile.toLower(), QStringLiteral("c:\\qelbrix\\xray\\mmx\\y.inp"));
    EXPECT_EQ(CtlText(IOCtl::Label6), QStringLiteral("Read INP"));

    // No source anywhere.
    WriteLines(DataPath("z.xxs"), {"0,0,0,\"C\",1", "0,0,0,\"#z\",2"});
    MolFile(1) = DataPath("z.xxs");
    FindSourceFile();
    // A failed search empties ReadSrcFile and puts the label back to its neutral text, so the
    // y.inp result doesn't linger.
    EXPECT_TRUE(ReadSrcFile.isEmpty());
    EXPECT_EQ(CtlText(IOCtl::Label6), QStringLiteral("I/O BOX ->"));
    // Only converted files are looked at.
    MolFile(1) = DataPath("x.sxs");
    FindSourceFile();
    EXPECT_TRUE(ReadSrcFile.isEmpty());
    // SourceTag reads this global too and would add " from ..." to titles.
    ReadSrcExt.clear();
}

TEST_F(FilesFixture, LogLineOnceRebuildsAPathMadeWithoutLogBase)
{
    PutMolecules(Chain("C", 2, 0));
    MolFile(1) = DataPath("ethane.sxs");
    // Without LogBase the log name has nothing before "-DAT", as in the path below. LogLineOnce
    // then takes the stem of MolFile(1) in capitals: ethane.sxs gives ETHANE-DAT.log.
    LogBase.clear();
    QString path = QStringLiteral("C:\\qelbrix\\logs\\-DAT.log");
    LogLineOnce("record", path);
    // The corrected name is handed back through path, so the caller's next records go to the same
    // log.
    EXPECT_EQ(path, QStringLiteral("C:\\qelbrix\\logs\\ETHANE-DAT.log"));
    EXPECT_EQ(ReadLines(path), QStringList({"\"record\""}));
    EXPECT_FALSE(Exists("C:\\qelbrix\\logs\\-DAT.log"));
}
