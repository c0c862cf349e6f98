// The readers hand over a Structure: a file is read into a value of its own, the molecules in
// memory and the reading's state untouched, and the value is the file's molecule: its atoms,
// elements and coordinates as written, no partners (no file names any), its molecules' ranges,
// title, file and energy. A copy of a Structure is a molecule of its own.
#include "FilesFixture.h"

#include "app/CrystalFile.h"
#include "app/StructureFile.h"
#include "model/AtomRecord.h"
#include "model/ModelState.h"
#include "platform/RtError.h"

#include <QFile>

#include <map>

using namespace qb;

namespace {

// Two structures hold the same molecules: counters, ranges, every atom's record and partner row,
// and the molecules' names, files, titles and energies, over the whole of every table.
void ExpectSameStructure(const Structure& a, const Structure& b)
{
    EXPECT_EQ(a.NumAtoms, b.NumAtoms);
    EXPECT_EQ(a.NumMols, b.NumMols);
    EXPECT_EQ(a.A, b.A);
    EXPECT_EQ(a.B, b.B);
    ASSERT_EQ(a.AtomSym.UBound(), b.AtomSym.UBound());
    ASSERT_EQ(a.Ligand.UBound(2), b.Ligand.UBound(2));
    for (int i = 0; i <= a.AtomSym.UBound(); ++i) {
        EXPECT_EQ(TakeAtom(a, i), TakeAtom(b, i)) << "atom " << i;
        EXPECT_EQ(a.AromIdx(i), b.AromIdx(i));
        for (int s = 0; s <= a.Ligand.UBound(2); ++s) EXPECT_EQ(a.Ligand(i, s), b.Ligand(i, s));
    }
    for (int m = 0; m <= 5; ++m) EXPECT_EQ(a.Mols.MolFile(m), b.Mols.MolFile(m));
    for (int m = 0; m <= 3; ++m) {
        EXPECT_EQ(a.Mols.MolTitle(m), b.Mols.MolTitle(m));
        EXPECT_EQ(a.Mols.MolEnergy(m, 0), b.Mols.MolEnergy(m, 0));
        EXPECT_EQ(a.Mols.MolEnergy(m, 1), b.Mols.MolEnergy(m, 1));
    }
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(a.Mols.MolName(m), b.Mols.MolName(m));
}

// The atom lines of a structure file as its text gives them: x, y, z, symbol.
struct FileAtom {
    double x, y, z;
    QString sym;
};
std::vector<FileAtom> AtomLinesOf(const QByteArray& text)
{
    std::vector<FileAtom> atoms;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(',');
        if (f.size() != 5 || f[3].startsWith("\"#")) continue;
        atoms.push_back({f[0].toDouble(), f[1].toDouble(), f[2].toDouble(),
                         QString::fromLatin1(f[3]).remove(QLatin1Char('"'))});
    }
    return atoms;
}

} // namespace

class StructureValueTest : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        // Molecules in memory, and the reading's state set to what a read would change.
        PutMolecules({{"N", 9, 9, 9}, {"O", 8, 8, 8}}, {{"Cl", 7, 7, 7}});
        Ligand(1, 1) = 2;
        Ligand(2, 1) = 1;
        MolTitle(1) = QStringLiteral("in memory");
        MolFile(1) = DataPath("memory.sxs");
        MolEnergy(1, 0) = 12.5;
        RFactorText = QStringLiteral("kept");
        TrailerRead = 7;
        PeakAtomNeed = 5;
        memory = ModelSt();
    }

    // The molecules in memory and the reading's state are as the set-up left them.
    void ExpectMemoryUntouched()
    {
        ExpectSameStructure(ModelSt(), memory);
        EXPECT_EQ(RFactorText, QStringLiteral("kept"));
        EXPECT_EQ(TrailerRead, 7);
        EXPECT_EQ(PeakAtomNeed, 5);
        EXPECT_EQ(TooManyAtoms, Nay);
        EXPECT_EQ(MaxAtoms, 11);
    }

    Structure memory;
};

// A molecule the modeller saved, read as it is: every atom's element and coordinates against the
// file's own lines, nothing else of an atom set, no partners, one molecule of all its atoms.
TEST_F(StructureValueTest, AStructureFileIsReadIntoAValueOfItsOwn)
{
    QFile source(QStringLiteral(QELBRIX_SOURCE_DIR "/bench/alkanes/c6h14.sxs"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray text = source.readAll();
    WriteBytes(DataPath("c6h14.sxs"), text);
    const std::vector<FileAtom> lines = AtomLinesOf(text);
    ASSERT_EQ(lines.size(), 20u);

    StructureFileFacts facts;
    const Structure s = ReadStructureFile(DataPath("c6h14.sxs"), facts);
    ExpectMemoryUntouched();

    EXPECT_EQ(s.NumAtoms, 20);
    EXPECT_EQ(s.NumMols, 1);
    EXPECT_EQ(s.A, (AtomRange{1, 20}));
    EXPECT_EQ(s.B.Count(), 0);
    std::map<QString, int> elements;
    for (int i = 1; i <= s.NumAtoms; ++i) {
        const FileAtom& f = lines[static_cast<size_t>(i - 1)];
        AtomRecord expected;
        expected.x = f.x;
        expected.y = f.y;
        expected.z = f.z;  // as written: the load mirrors it into the tables' convention
        expected.sym = f.sym;
        EXPECT_EQ(TakeAtom(s, i), expected) << "atom " << i;
        for (int slot = 0; slot <= s.Ligand.UBound(2); ++slot) EXPECT_EQ(s.Ligand(i, slot), 0) << "atom " << i;
        ++elements[s.AtomSym(i)];
    }
    EXPECT_EQ(elements, (std::map<QString, int>{{"C", 6}, {"H", 14}}));
    EXPECT_EQ(s.Mols.MolTitle(1), QStringLiteral("c6h14"));
    EXPECT_EQ(s.Mols.MolFile(1), DataPath("c6h14.sxs"));
    EXPECT_TRUE(facts.hasTrailer);
    EXPECT_EQ(facts.unit, 1);
}

// What the molecules are comes from the file alone: a pair the modeller wrote is A and B, serial
// markers of a converter are one molecule, a file without a trailer is one molecule untitled.
TEST_F(StructureValueTest, TheFileSaysWhichMoleculesItHolds)
{
    struct Case {
        const char* name;
        QStringList lines;
        int mols;
        AtomRange a, b;
        QString title;
        int energyIndex;
        double energy;
    };
    const Case cases[] = {
        {"pair.sxs",
         {"0,0,0,\"C\",3", "1.2,0,0,\"O\",3", "5,0,1,\"H\",3", "5.7,0,1,\"H\",3", "1,0,0,\"#the pair\",-7.25"},
         2, {1, 2}, {3, 4}, "the pair", 3, -7.25},
        {"serial.sxs", {"0,0,0,\"C\",1", "1.2,0,0,\"O\",2", "2,0,0,\"H\",3", "0,0,0,\"#converted\",4"},
         1, {1, 3}, {4, 0}, "converted", 1, 4},
        {"bare.sxs", {"0,0,0,\"C\",1", "1.2,0,0,\"O\",1"}, 1, {1, 2}, {3, 0}, "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLines(DataPath(c.name), c.lines);
        const Structure s = ReadStructureFile(DataPath(c.name));
        ExpectMemoryUntouched();
        EXPECT_EQ(s.NumMols, c.mols);
        EXPECT_EQ(s.A, c.a);
        EXPECT_EQ(s.B, c.b);
        EXPECT_EQ(s.NumAtoms, c.a.Count() + c.b.Count());
        EXPECT_EQ(s.Mols.MolTitle(1), c.title);
        EXPECT_EQ(s.Mols.MolTitle(2), c.mols == 2 ? c.title : QString());
        EXPECT_EQ(s.Mols.MolFile(c.energyIndex), DataPath(c.name));
        EXPECT_EQ(s.Mols.MolEnergy(c.energyIndex, 0), c.energy);
        const std::vector<FileAtom> lines = AtomLinesOf(ReadBytes(DataPath(c.name)));
        for (int i = 1; i <= s.NumAtoms; ++i) EXPECT_EQ(s.AtomSym(i), lines[static_cast<size_t>(i - 1)].sym);
    }
}

// A damaged file is refused with the reader's error before anything is read; the molecules in
// memory stay as they were.
TEST_F(StructureValueTest, ADamagedFileLeavesTheMemoryAsItWas)
{
    WriteLines(DataPath("text.sxs"), {"0,0,0,\"C\",1", "1.2,abc,0,\"O\",1", "1,0,0,\"#t\",0"});
    try {
        (void)ReadStructureFile(DataPath("text.sxs"));
        ADD_FAILURE() << "no error";
    } catch (const plat::RtError& e) {
        EXPECT_EQ(e.number(), 62);
    }
    ExpectMemoryUntouched();
}

// A crystal file becomes a molecule at the Cartesian coordinates its cell gives, with the file's
// title; the crystal's R-factor field comes back beside it. An impossible cell gives no atoms.
TEST_F(StructureValueTest, ACrystalFileIsReadIntoAValueOfItsOwn)
{
    WriteLines(DataPath("cub.xcc"),
               {"10,20,10,\"cubic test\"", "90,90,90,\"0.05\"", ".1,.2,.3,\"C\"", ".5,.5,.5,\"O\""});
    QString rField, refusal;
    const Structure s = ReadCrystalStructure(DataPath("cub.xcc"), rField, refusal);
    ExpectMemoryUntouched();
    EXPECT_TRUE(refusal.isEmpty());
    EXPECT_EQ(rField, QStringLiteral("0.05"));
    ASSERT_EQ(s.NumAtoms, 2);
    EXPECT_EQ(s.NumMols, 1);
    EXPECT_EQ(s.A, (AtomRange{1, 2}));
    EXPECT_EQ(s.AtomSym(1), QStringLiteral("C"));
    EXPECT_EQ(s.AtomSym(2), QStringLiteral("O"));
    EXPECT_NEAR(s.AtomX(1), 1.0, 1e-12);
    EXPECT_NEAR(s.AtomY(1), 4.0, 1e-12);
    EXPECT_NEAR(s.AtomZ(1), 3.0, 1e-12);
    EXPECT_NEAR(s.AtomY(2), 10.0, 1e-12);
    for (int slot = 0; slot <= s.Ligand.UBound(2); ++slot) EXPECT_EQ(s.Ligand(1, slot), 0);
    EXPECT_EQ(s.Mols.MolTitle(1), QStringLiteral("cubic test"));

    WriteLines(DataPath("bad.xcc"), {"10,10,10,\"bad\"", "120,120,120,\"^\"", ".1,.2,.3,\"C\""});
    const Structure bad = ReadCrystalStructure(DataPath("bad.xcc"), rField, refusal);
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(bad.NumAtoms, 0);
    ExpectMemoryUntouched();
}

// A Structure is a value: a copy of the molecules in memory keeps them as they were while the
// memory changes, and putting it back gives them back whole.
TEST_F(StructureValueTest, ACopyIsAMoleculeOfItsOwn)
{
    Structure copy = ModelSt();
    AtomX(1) = -1;
    AtomSym(3) = QStringLiteral("Br");
    Ligand(1, 1) = 0;
    LastAtomA = 1;
    MolTitle(1) = QStringLiteral("changed");
    EXPECT_EQ(copy.AtomX(1), 9.0);
    EXPECT_EQ(copy.AtomSym(3), QStringLiteral("Cl"));
    EXPECT_EQ(copy.Ligand(1, 1), 2);
    EXPECT_EQ(copy.A, (AtomRange{1, 2}));
    EXPECT_EQ(copy.Mols.MolTitle(1), QStringLiteral("in memory"));
    copy.AtomY(2) = 0.5;
    EXPECT_EQ(AtomY(2), 8.0);

    static_cast<Structure&>(ModelSt()) = memory;
    ExpectMemoryUntouched();
}

// The load puts a read structure into the tables after the molecules there, each atom whole: its
// slot cleared of what was there before, its partner row emptied.
TEST_F(StructureValueTest, InstallingPutsTheAtomsAfterTheGivenAtom)
{
    WriteLines(DataPath("two.sxs"), {"0,0,0,\"C\",1", "1.5,-2,3.25,\"H\",1", "1,0,0,\"#two\",0"});
    const Structure s = ReadStructureFile(DataPath("two.sxs"));
    AtomType(4) = 9;
    PartCharge(4) = 0.5;
    Ligand(4, 2) = 1;
    EXPECT_EQ(InstallStructure(s, 3), 5);
    EXPECT_EQ(TakeAtom(4), TakeAtom(s, 1));
    EXPECT_EQ(TakeAtom(5), TakeAtom(s, 2));
    EXPECT_EQ(Ligand(4, 2), 0);
    EXPECT_EQ(AtomY(5), -2.0);
    // What lay before stays.
    EXPECT_EQ(TakeAtom(3), TakeAtom(memory, 3));
    EXPECT_EQ(Ligand(1, 1), 2);
}
