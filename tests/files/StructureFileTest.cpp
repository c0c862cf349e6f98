// Structure data file: reading, writing, trailers, pairs, cleaning and damaged files.
#include "FilesFixture.h"

#include "app/FileDialogue.h"
#include "app/FileHelpers.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "app/StructureFile.h"
#include "analysis/PartialBonds.h"
#include "platform/Paths.h"
#include "platform/RtError.h"

#include <cmath>
#include <random>
#include <vector>

using namespace qb;

namespace {

// The last line gets its CR LF too, so a file built here ends in a complete record. Tests about
// other line ends or cut files write their bytes directly. Latin-1 gives one byte per character.
QByteArray CrLfLines(const QStringList& lines)
{
    QByteArray b;
    for (const QString& l : lines) b += l.toLatin1() + "\r\n";
    return b;
}

// Reads path into empty tables as molecule A; returns the atom counter.
int ReadAsA(const QString& path, QString& name)
{
    // ReadStrFile is given neither path nor molecule number, so both have to stand in the globals
    // before the call. The tables are not emptied here: a test that must rule out leftovers resets
    // the counters itself.
    CurMol = 1;
    MolFile(1) = path;
    // Both arguments come back changed: the counter starts at 0 and returns the atoms read, and
    // the name starts as "A" and turns into "A_+_B" when the file proves to hold a pair.
    int counter = 0;
    name = QStringLiteral("A");
    ReadStrFile(counter, name);
    return counter;
}

// For tests that check just the atom count; the name the reader settles on is dropped.
int ReadAsA(const QString& path)
{
    QString name;
    return ReadAsA(path, name);
}

} // namespace

// Writer and reader work through shared globals: the name in MolFile, the atom tables, the energy
// unit and the command stack. SetUp leaves an auto-save command on the stack, so a plain write
// asks nothing; tests of the save dialogue push SvaMode on top and queue the answers before they
// write.
class StructureFileTest : public FilesFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the log base and the command pushed below are not undone
        // by it.
        FilesFixture::SetUp();
        LogBase = QStringLiteral("C:\\qelbrix\\logs\\TEST");
        UpdateCmdStack(1, QStringLiteral("ASV"));  // saves under the current names
    }

    // Writes molecule `index` and returns the file's lines.
    QStringList WriteAndRead(int index)
    {
        // The writer gets a copy of the index, and the name is looked up after the write with the
        // index asked for. That order matters because a save may rename MolFile(index), for
        // example from .lxs to .ixs.
        int i = index;
        WriteStrFile(i);
        return ReadLines(MolFile(index));
    }
};

// Shows what a round trip loses. 1.234567891 is cut to 1.2345679 and the pi mark goes, so the
// values checked after the reload differ from those put in and can have come just from the file.
TEST_F(StructureFileTest, OneMoleculeRoundTrip)
{
    const QString degC = QStringLiteral("C") + PiMark;
    PutMolecules({{degC, 1.234567891, -2.5, 0.33333333333}, {"H", 0.5, 0.0, 0.0}, {"Cl", 0, 0, -4}});
    MolFile(1) = DataPath("rt.sxs");
    MolTitle(1) = QStringLiteral("round trip");
    const QStringList lines = WriteAndRead(1);
    // Taken before the reload: the writer leaves the current energy in slot 1, while the reader
    // puts the trailer's energy in slot 0. The two are compared at the end.
    const double written = MolEnergy(1, 1);  // the current energy the writer refreshed
    ASSERT_EQ(lines.size(), 4);
    // Seven places, z mirrored, pi mark stripped, marker 1, shortest number form.
    EXPECT_EQ(lines[0], QStringLiteral("1.2345679,-2.5,-.3333333,\"C\",1"));
    EXPECT_EQ(lines[1], QStringLiteral(".5,0,0,\"H\",1"));
    EXPECT_EQ(lines[2], QStringLiteral("0,0,4,\"Cl\",1"));
    // The energy is computed during the save, so the text is checked only up to it. The # before
    // the title belongs to the file format and is gone again after the read.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("1,0,0,\"#round trip\",")));

    // The counters and the title are emptied so that the 3 atoms and the title below must come
    // from the file.
    NumAtoms = LastAtomA = 0;
    MolTitle(1).clear();
    QString name;
    EXPECT_EQ(ReadAsA(DataPath("rt.sxs"), name), 3);
    EXPECT_EQ(name, QStringLiteral("A"));
    EXPECT_EQ(AtomSym(1), QStringLiteral("C"));
    EXPECT_EQ(AtomSym(3), QStringLiteral("Cl"));
    EXPECT_DOUBLE_EQ(AtomX(1), 1.2345679);
    EXPECT_DOUBLE_EQ(AtomY(1), -2.5);
    // The reader hands over the file's z; the loader mirrors it back into the tables.
    EXPECT_DOUBLE_EQ(AtomZ(1), -0.3333333);
    // The Cl atom went in with z = -4, stands in the file as 4 and is still 4 here: ReadStrFile by
    // itself does not turn the mirrored z back.
    EXPECT_DOUBLE_EQ(AtomZ(3), 4.0);
    EXPECT_EQ(MolTitle(1), QStringLiteral("round trip"));
    EXPECT_EQ(TrailerRead, 1);
    EXPECT_DOUBLE_EQ(MolEnergy(1, 0), written);
}

TEST_F(StructureFileTest, UnitFieldFollowsTheEnergyUnit)
{
    PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}});
    MolFile(1) = DataPath("u.sxs");
    MolTitle(1) = "t";
    EngUnitFactor = 1.0;
    EXPECT_TRUE(WriteAndRead(1).last().startsWith(QStringLiteral("1,0,0,")));
    EngUnitFactor = 4.184083;
    MolFile(1) = DataPath("u.sxs");
    EXPECT_TRUE(WriteAndRead(1).last().startsWith(QStringLiteral("2,0,0,")));
}

// Index 3 writes both molecules into one file. Each atom line ends in 3, and the trailer carries
// the file name in place of the title set for molecule A.
TEST_F(StructureFileTest, PairRoundTrip)
{
    PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}}, {{"H", 5, 0, 1}, {"H", 5.7, 0, 1}});
    MolFile(3) = DataPath("ab_+_cd.sxs");
    MolTitle(1) = "pair title";
    const QStringList lines = WriteAndRead(3);
    ASSERT_EQ(lines.size(), 5);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(lines[i].endsWith(QStringLiteral(",3"))) << lines[i].toStdString();
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("1,0,0,\"#ab_+_cd.sxs\",")));

    // Puts the state back to a single molecule, so that the pair name, FirstAtomB and both titles
    // can be right only if the reader sets them.
    NumAtoms = LastAtomA = LastAtomB = 0;
    NumMols = 1;
    FirstAtomB = 1;
    MolTitle(1).clear();
    MolTitle(2).clear();
    QString name;
    EXPECT_EQ(ReadAsA(DataPath("ab_+_cd.sxs"), name), 4);
    EXPECT_EQ(name, QStringLiteral("A_+_B"));
    // The records do not say where B begins, as the marker is 3 on all four. The reader has to
    // work out the split after C and O from the atoms themselves.
    EXPECT_EQ(FirstAtomB, 3);
    EXPECT_EQ(MolTitle(1), QStringLiteral("ab_+_cd.sxs"));
    EXPECT_EQ(MolTitle(2), QStringLiteral("ab_+_cd.sxs"));
    EXPECT_EQ(AtomSym(3), QStringLiteral("H"));
    // Table z of 1 was written as -1, and the reader passes -1 on unmirrored.
    EXPECT_DOUBLE_EQ(AtomZ(4), -1.0);
}

// The caller expects a pair, but the markers are 1. The reader must correct both the name and
// NumMols, or later code would look for a molecule B that was not loaded.
TEST_F(StructureFileTest, OneMoleculeFileReadAsPairEndsAsA)
{
    WriteBytes(DataPath("one.sxs"), CrLfLines({"0,0,0,\"C\",1", "1.2,0,0,\"O\",1", "1,0,0,\"#one\",0"}));
    NumMols = 2;
    CurMol = 1;
    MolFile(1) = DataPath("one.sxs");
    int counter = 0;
    QString name = QStringLiteral("A_+_B");
    ReadStrFile(counter, name);
    EXPECT_EQ(name, QStringLiteral("A"));
    EXPECT_EQ(NumMols, 1);
    // Two atom records; the trailer is not counted.
    EXPECT_EQ(counter, 2);
}

// The energy in memory follows EngUnitFactor, whatever unit the file was written in. A kcal value
// of 10 read in kJ mode becomes 10 * 4.184083 = 41.84083, and 41.84083 kJ read in kcal mode
// becomes 10. With equal units the number is taken as it stands.
TEST_F(StructureFileTest, TrailerTable)
{
    struct Case {
        double unitFactor;
        QString trailer;
        double energy;
        QString title;
    };
    // The two "conv title" rows have no # and end in an atom count, 4 or 3 for the three atoms
    // written below. Such a count must not be taken for an energy, so 0 is expected.
    const Case cases[] = {
        {4.184083, "1,0,0,\"#t\",10", 41.84083, "t"},         // kcal file read in kJ mode
        {1.0, "2,0,0,\"#t\",41.84083", 10.0, "t"},            // kJ file read in kcal mode
        {1.0, "1,0,0,\"#t\",12.5", 12.5, "t"},
        {4.184083, "2,0,0,\"#t\",12.5", 12.5, "t"},
        {1.0, "0,0,0,\"conv title\",4", 0.0, "conv title"},   // converter: atom count + 1
        {1.0, "0,0,0,\"conv title\",3", 0.0, "conv title"},   // the atom count itself
        {1.0, "1,0,0,\"#t\",-1234.5678", -1234.5678, "t"},    // stored as written
        {1.0, "1,0,0,\"#t\",-123.4567", -123.4567, "t"},
        {4.184083, "9E+15,0,0,\"#t\",10", 41.84083, "t"},  // no unit named: kcal/mol, as from converters
    };
    for (const Case& c : cases) {
        EngUnitFactor = c.unitFactor;
        WriteBytes(DataPath("tr.sxs"),
                   CrLfLines({"0,0,0,\"C\",1", "1.2,0,0,\"O\",1", "0,1.1,0,\"H\",1", c.trailer}));
        EXPECT_EQ(ReadAsA(DataPath("tr.sxs")), 3);
        // A tolerance is needed because a converted energy has gone through floating-point
        // arithmetic.
        EXPECT_NEAR(MolEnergy(1, 0), c.energy, 1e-9) << c.trailer.toStdString();
        EXPECT_EQ(MolTitle(1), c.title);
        // The flag is set even where the energy comes out as 0, which keeps "trailer without an
        // energy" apart from "no trailer".
        EXPECT_EQ(TrailerRead, 1);
    }
}

TEST_F(StructureFileTest, ConverterSerialsStartingAtFiveMakeOneMolecule)
{
    // Here the last field is a running number, 5 to 8, and not a molecule marker. The trailer's 5
    // is the four atoms plus one. Taken as markers, these numbers would split or misname the
    // molecule.
    WriteBytes(DataPath("conv.sxs"),
               CrLfLines({"0,0,0,\"C\",5", "1.2,0,0,\"O\",6", "0,1.1,0,\"H\",7", "-1,0,0,\"H\",8",
                     "0,0,0,\"from pdb\",5"}));
    QString name;
    EXPECT_EQ(ReadAsA(DataPath("conv.sxs"), name), 4);
    EXPECT_EQ(name, QStringLiteral("A"));
    EXPECT_EQ(MolTitle(1), QStringLiteral("from pdb"));
    // Even one marker on every atom does not make a pair when a converter wrote it.
    WriteBytes(DataPath("conv2.sxs"),
               CrLfLines({"0,0,0,\"C\",2", "1.2,0,0,\"O\",2", "0,1.1,0,\"H\",2", "0,0,0,\"conv\",4"}));
    // The trailer has no # and its 4 is three atoms plus one, which tells the reader that the
    // equal 2s are a converter's numbers.
    EXPECT_EQ(ReadAsA(DataPath("conv2.sxs"), name), 3);
    EXPECT_EQ(name, QStringLiteral("A"));
    // Different markers in a modeller's file: not a pair either.
    WriteBytes(DataPath("mixed.sxs"),
               CrLfLines({"0,0,0,\"C\",2", "1.2,0,0,\"O\",3", "0,1.1,0,\"H\",2", "1,0,0,\"#m\",0"}));
    // The # marks a modeller's trailer, but the markers 2, 3, 2 disagree, so the file is read as
    // molecule A.
    EXPECT_EQ(ReadAsA(DataPath("mixed.sxs"), name), 3);
    EXPECT_EQ(name, QStringLiteral("A"));
}

TEST_F(StructureFileTest, FilesNeedingCleaningLoadAndStayUnchanged)
{
    // The same two atoms and trailer in four damaged layouts, so one set of expectations serves
    // them all. They are raw bytes because CrLfLines would repair the line ends.
    const QByteArray variants[] = {
        "0,0,0,\"C\",1\n\n1.2,0,0,\"O\",1\n1,0,0,\"#lf\",0\n",         // LF only, empty line
        "0,0,0,\"C\",1\r1.2,0,0,\"O\",1\r1,0,0,\"#lf\",0\r",           // lone CR
        "0,0,0,\"C\",1\r\n\r\n1.2,0,0,\"O\",1\r\n1,0,0,\"#lf\",0",     // empty line, no last CR LF
        "0,\t0,0,\"C\",1\r\n1.2,0,\t0,\"O\",1\r\n1,0,0,\"#lf\",0\r\n", // TABs between fields
    };
    for (const QByteArray& bytes : variants) {
        WriteBytes(DataPath("lf.sxs"), bytes);
        EXPECT_EQ(ReadAsA(DataPath("lf.sxs")), 2);
        EXPECT_EQ(AtomSym(2), QStringLiteral("O"));
        EXPECT_DOUBLE_EQ(AtomX(2), 1.2);
        EXPECT_EQ(MolTitle(1), QStringLiteral("lf"));
        EXPECT_EQ(ReadBytes(DataPath("lf.sxs")), bytes);  // the user's file is never rewritten
        // A cleaned copy that the read may have made beside the file must be gone once the read is
        // over.
        EXPECT_FALSE(Exists(CleanedCopyPath(DataPath("lf.sxs"))));
    }
}

TEST_F(StructureFileTest, CleaningPassOutput)
{
    // Starts as true, so the first check also shows that the function clears the flag for text
    // that needs no cleaning.
    bool changed = true;
    EXPECT_EQ(CleanStructureText("a\r\nb\r\n", changed), QByteArray("a\r\nb\r\n"));
    EXPECT_FALSE(changed);
    // The last line has no line end at all and still gets CR LF.
    EXPECT_EQ(CleanStructureText("a\nb", changed), QByteArray("a\r\nb\r\n"));
    EXPECT_TRUE(changed);
    // Two rules at once: the TAB turns into a space, and the record with an empty title is dropped
    // together with its line end.
    EXPECT_EQ(CleanStructureText("1,2\t3\r\n0,0,0,\"\",4\r\n", changed), QByteArray("1,2 3\r\n"));
    EXPECT_TRUE(changed);
}

namespace {

// The cleaning pass as written, character by character: the pass that reads a line at a time
// must give the same bytes and the same verdict.
QByteArray PlainCleanStructureText(const QByteArray& raw, bool& changed)
{
    changed = false;
    QByteArray out;
    const qsizetype n = raw.size();
    qsizetype i = 0;
    while (i < n) {
        // Each line is split in two: text is what may be written, controls collects the control
        // characters taken out. A line counts as unchanged only if controls is exactly CR LF. For
        // "a", TAB, "b", CR LF the text is "a b" and the extra TAB in controls reports the change.
        QByteArray text, controls;
        while (i < n) {
            const char c = raw[i++];
            if (c == '\n') {
                controls += c;
                break;
            }
            if (c == '\r') {
                controls += c;
                // An LF straight after a CR belongs to the same line end. Left for the next round
                // it would count as an empty line and mark every proper CR LF file as changed.
                if (i < n && raw[i] == '\n') controls += raw[i++];
                break;
            }
            if (c == '\t') {
                controls += c;
                text += ' ';
            } else if (c == '\b') {
                // A backspace is removed without a replacement, unlike the TAB, which leaves a
                // space so that neighbouring fields stay apart.
                controls += c;
            } else {
                text += c;
            }
        }
        bool leaveOut = false;
        // This also catches a last line without a line end, where controls is empty, and empty
        // lines, whose line end is correct but whose text is missing.
        if (controls != "\r\n" || text.isEmpty()) changed = true;
        // The empty-title record is looked for anywhere in the line, after TABs and backspaces
        // have been dealt with.
        if (text.contains("0,0,0,\"\"")) {
            changed = true;
            leaveOut = true;
        }
        // Trimming serves just the test for blankness; the text itself is written with its leading
        // and trailing spaces.
        if (!text.trimmed().isEmpty() && !leaveOut) {
            out += text;
            out += "\r\n";
        } else if (text.trimmed().isEmpty() && !text.isEmpty()) {
            // A line of spaces with a correct CR LF passes the first test above, yet it is left
            // out of the output, so the change has to be reported here.
            changed = true;
        }
    }
    return out;
}

} // namespace

TEST_F(StructureFileTest, CleaningALineAtATimeMatchesTheWrittenPass)
{
    // Random texts of the characters the pass treats apart, and records of real files.
    std::mt19937 gen(3);
    // The vertical tab is in the list because trimmed() treats it as white space while the pass
    // copies it as ordinary text.
    const char alphabet[] = {'0', ',', '"', 'C', ' ', '\t', '\b', '\r', '\n', '.', '#', '\v'};
    // Random text will hardly ever spell out the empty-title record, so that case and the bare
    // line ends are given by hand.
    std::vector<QByteArray> texts = {"", "\r\n", "\r", "\n", "a", "a\r", "\t\r\n", "0,0,0,\"\"",
                                     "1,2\t3\r\n0,0,0,\"\",4\r\n", "0,0,0,\"C\",1\r\n \r\n1,0,0,\"#x\",0"};
    // The fixed seed makes a failure repeatable. The distribution includes both bounds: lengths
    // run from 0 to 40, and 0 to 11 covers the twelve characters of the alphabet.
    for (int k = 0; k < 3000; ++k) {
        QByteArray t;
        const int len = std::uniform_int_distribution<int>(0, 40)(gen);
        for (int c = 0; c < len; ++c) t += alphabet[std::uniform_int_distribution<int>(0, 11)(gen)];
        texts.push_back(t);
    }
    for (const QByteArray& t : texts) {
        bool plainChanged = false, changed = false;
        const QByteArray plain = PlainCleanStructureText(t, plainChanged);
        // Percent encoding makes control characters visible in the message, and ASSERT stops at
        // the first mismatch instead of reporting thousands.
        ASSERT_EQ(CleanStructureText(t, changed), plain) << t.toPercentEncoding().constData();
        ASSERT_EQ(changed, plainChanged) << t.toPercentEncoding().constData();
    }
}

// A converter's file with an empty-title trailer reads the same whatever its line ends: the
// cleaning pass drops that trailer on LF and CR lines as it does on CR LF lines.
TEST_F(StructureFileTest, CleaningIsTheSameForEveryLineEnd)
{
    const QByteArrayList lines{"0,0,0,\"C\",1", "1.2,0,0,\"O\",2", "0,0,0,\"\",3"};
    const struct {
        const char* name;
        QByteArray end;
    } ends[] = {{"crlf", "\r\n"}, {"lf", "\n"}, {"cr", "\r"}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        // join() puts the line end between the lines only, so the last one is added by hand.
        const QByteArray text = lines.join(e.end) + e.end;
        bool changed = false;
        EXPECT_EQ(CleanStructureText(text, changed), QByteArray("0,0,0,\"C\",1\r\n1.2,0,0,\"O\",2\r\n"));
        EXPECT_TRUE(changed);
        const QString file = DataPath(QString::fromLatin1(e.name) + ".sxs");
        WriteBytes(file, text);
        EXPECT_EQ(ReadAsA(file), 2);
        // The trailer was dropped by the cleaning, so the reader meets the end of the file after
        // two atoms and reports that it saw no trailer.
        EXPECT_EQ(TrailerRead, 0);
    }
}

TEST_F(StructureFileTest, ReadOnlyFileLoads)
{
    // LF line ends make sure this file needs cleaning. The reader must manage that without writing
    // to the file or taking off its read-only attribute.
    WriteBytes(DataPath("ro.sxs"), "0,0,0,\"C\",1\n1.2,0,0,\"O\",1\n1,0,0,\"#ro\",0\n");
    plat::SetAttr(DataPath("ro.sxs"), plat::AttrReadOnly);
    EXPECT_EQ(ReadAsA(DataPath("ro.sxs")), 2);
    EXPECT_EQ(MolTitle(1), QStringLiteral("ro"));
    EXPECT_TRUE(plat::GetAttr(DataPath("ro.sxs")) & plat::AttrReadOnly);
}

TEST_F(StructureFileTest, DamagedFilesGiveTheirMessageAndLeaveTheTables)
{
    // 37 is odd, so the steps run through all 256 byte values before they repeat; 300 bytes
    // therefore include zeros, quotes and line ends.
    QByteArray binary;
    for (int i = 0; i < 300; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
    // In order: a word where a number belongs, a last record that stops after two fields,
    // random-looking bytes, blank lines only, and a marker of 3E+12, which is too large for a
    // 32-bit integer.
    const struct {
        QString name;
        QByteArray bytes;
    } cases[] = {
        {"text.sxs", CrLfLines({"0,0,0,\"C\",1", "1.2,abc,0,\"O\",1", "1,0,0,\"#t\",0"})},
        {"cut.sxs", CrLfLines({"0,0,0,\"C\",1", "1.2,0,0,\"O\",1", "1.5,2"})},
        {"bin.sxs", binary},
        {"blank.sxs", "            \r\n            \r\n"},  // plausible size, no record at all
        {"mark.sxs", CrLfLines({"0,0,0,\"C\",1", "1.2,0,0,\"O\",3E+12", "1,0,0,\"#t\",0"})},
    };
    for (const auto& c : cases) {
        // Known atoms go in before each file, so that a half-finished load would show as a changed
        // symbol, coordinate or title.
        PutMolecules({{"N", 9, 9, 9}, {"N", 8, 8, 8}});
        MolTitle(1) = "kept";
        WriteBytes(DataPath(c.name), c.bytes);
        CurMol = 1;
        MolFile(1) = DataPath(c.name);
        int counter = 0;
        QString name = "A";
        try {
            ReadStrFile(counter, name);
            // Reached when the read returns normally. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "no error for " << c.name.toStdString();
        } catch (const plat::RtError& e) {
            EXPECT_EQ(e.number(), 62);
            EXPECT_EQ(e.description(),
                      QStringLiteral("The structure data file has blank lines or bad format - ") + DataPath(c.name));
        }
        // text.sxs has a good atom before its bad line, and even that one must not be counted: a
        // load takes effect as a whole or not at all.
        EXPECT_EQ(counter, 0);
        EXPECT_EQ(AtomSym(1), QStringLiteral("N"));
        EXPECT_DOUBLE_EQ(AtomX(2), 8.0);
        EXPECT_EQ(MolTitle(1), QStringLiteral("kept"));
        EXPECT_EQ(ReadBytes(DataPath(c.name)), c.bytes);
        EXPECT_FALSE(Exists(CleanedCopyPath(DataPath(c.name))));
    }
    // An empty file is not plausible: nothing is read and the name carries the message.
    WriteBytes(DataPath("empty.sxs"), QByteArray());
    // Unlike the damaged files above, this one raises no error. The caller can tell from the count
    // of 0 and from the message that replaces the path in MolFile(1).
    EXPECT_EQ(ReadAsA(DataPath("empty.sxs")), 0);
    EXPECT_EQ(MolFile(1), QStringLiteral("Datafile ") + DataPath("empty.sxs") + QStringLiteral(" is missing"));
    EXPECT_EQ(AtomSym(1), QStringLiteral("N"));
    EXPECT_TRUE(Exists(DataPath("empty.sxs")));
}

TEST_F(StructureFileTest, SymbolRulesOfTheTwoPasses)
{
    // Three characters end the counting pass; after the two counted atoms that record is the
    // trailer.
    WriteBytes(DataPath("s3.sxs"), CrLfLines({"0,0,0,\"C\",1", "1.2,0,0,\"O\",1", "2,0,0,\"Abc\",0", "1,0,0,\"#t\",0"}));
    // "Abc" is taken as the title and its record as the trailer, so the real trailer "#t" after it
    // is not used.
    EXPECT_EQ(ReadAsA(DataPath("s3.sxs")), 2);
    EXPECT_EQ(MolTitle(1), QStringLiteral("Abc"));
    // An empty symbol ends the loading pass as a trailer.
    WriteBytes(DataPath("s0.sxs"), CrLfLines({"0,0,0,\"C\",1", "1.2,0,0,\"\",1", "2,0,0,\"O\",1", "1,0,0,\"#t\",0"}));
    // The second record ends the atoms although a valid O follows, which leaves one.
    EXPECT_EQ(ReadAsA(DataPath("s0.sxs")), 1);
    // No trailer at all: every atom up to the end of the file.
    WriteBytes(DataPath("nt.sxs"), CrLfLines({"0,0,0,\"C\",1", "1.2,0,0,\"O\",1"}));
    EXPECT_EQ(ReadAsA(DataPath("nt.sxs")), 2);
    EXPECT_EQ(TrailerRead, 0);
    EXPECT_EQ(MolEnergy(1, 0), 0.0);
    // What follows the trailer (a quoted or plain R-factor line) is not an atom.
    WriteBytes(DataPath("rf.xxs"), CrLfLines({"0,0,0,\"C\",1", "1.2,0,0,\"O\",2", "0,0,0,\"#x\",3", "R_Factor = 0.05"}));
    // Emptied first, so that the text compared below can come only from this read.
    RFactorText.clear();
    EXPECT_EQ(ReadAsA(DataPath("rf.xxs")), 2);
    EXPECT_EQ(RFactorText, QStringLiteral("R_Factor = 0.05"));
    WriteBytes(DataPath("rq.xxs"), CrLfLines({"0,0,0,\"C\",1", "1.2,0,0,\"O\",2", "0,0,0,\"xtal\",3", "\"Resolution_High = 2.1\""}));
    EXPECT_EQ(ReadAsA(DataPath("rq.xxs")), 2);
    // The surrounding quotes are taken off, so both ways of writing the line give plain text.
    EXPECT_EQ(RFactorText, QStringLiteral("Resolution_High = 2.1"));
}

TEST_F(StructureFileTest, TablesGrowForLargeStructures)
{
    QStringList lines;
    lines << "0,0,0,\"C\",1";
    // One C and 39 H make 40 atoms. Each x is the atom's number less one, so atom 40 must have x =
    // 39 if the atoms read before the growth kept their order.
    for (int i = 1; i < 40; ++i) lines << QStringLiteral("%1,0,0,\"H\",1").arg(i);
    lines << "1,0,0,\"#big\",0";
    WriteBytes(DataPath("big.sxs"), CrLfLines(lines));
    // Precondition of the test: if the tables already had room for 40 atoms, nothing would have to
    // grow and the checks below would prove nothing.
    ASSERT_LT(MaxAtoms, 40);
    EXPECT_EQ(ReadAsA(DataPath("big.sxs")), 40);
    EXPECT_GE(MaxAtoms, 40);
    EXPECT_DOUBLE_EQ(AtomX(40), 39.0);
}

TEST_F(StructureFileTest, TooManyAtomsIsRefusedWhole)
{
    QByteArray bytes;
    // The loop includes its upper bound, so the file holds one atom more than the limit. The load
    // must refuse it instead of filling the tables up to the cap.
    for (int i = 0; i <= MaxAtomCap; ++i) bytes += "0,0,0,\"C\",1\r\n";
    bytes += "1,0,0,\"#huge\",0\r\n";
    WriteBytes(DataPath("huge.sxs"), bytes);
    PutMolecules({{"N", 9, 9, 9}});
    WithWindow();
    OK();  // the too-many-atoms message waits for O K
    EXPECT_EQ(ReadAsA(DataPath("huge.sxs")), 0);
    EXPECT_EQ(AtomSym(1), QStringLiteral("N"));
}

// A double quote inside the title would end the quoted field too early, so the writer puts
// apostrophes in its place. The change is lasting: the title comes back with apostrophes.
TEST_F(StructureFileTest, TitlesWithQuotesStayReadable)
{
    PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}});
    MolFile(1) = DataPath("q.sxs");
    MolTitle(1) = QStringLiteral("the \"best\" one");
    const QStringList lines = WriteAndRead(1);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("1,0,0,\"#the 'best' one\",")));
    MolTitle(1).clear();
    EXPECT_EQ(ReadAsA(DataPath("q.sxs")), 2);
    EXPECT_EQ(MolTitle(1), QStringLiteral("the 'best' one"));
}

TEST_F(StructureFileTest, SaveRenamesByExtension)
{
    struct Case {
        QString file;
        int xrayHLp;
        QString saved;
    };
    // The new ending depends on the old one, and for .xxs also on XrayHLpOnly: 2 gives .dxs, 0
    // keeps .xxs. The last row has a dot in the folder, so the ending must be sought in the file
    // name and not at the first dot of the path.
    const Case cases[] = {
        {"C:\\qelbrix\\data\\m.sxs", 0, "C:\\qelbrix\\data\\m.sxs"},
        {"C:\\qelbrix\\data\\m.lxs", 0, "C:\\qelbrix\\data\\m.ixs"},
        {"C:\\qelbrix\\data\\m.rxs", 0, "C:\\qelbrix\\data\\m.rxs"},
        {"C:\\qelbrix\\data\\m.qxs", 0, "C:\\qelbrix\\data\\m.ixs"},
        {"C:\\qelbrix\\data\\m.xxs", 2, "C:\\qelbrix\\data\\m.dxs"},
        {"C:\\qelbrix\\data\\m.xxs", 0, "C:\\qelbrix\\data\\m.xxs"},
        {"C:\\qelbrix\\my.dir\\m.lxs", 0, "C:\\qelbrix\\my.dir\\m.ixs"},  // dotted folder
    };
    MakeFolder("C:\\qelbrix\\my.dir");
    for (const Case& c : cases) {
        PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}});
        XrayHLpOnly = c.xrayHLp;
        MolFile(1) = c.file;
        MolTitle(1) = "t";
        int i = 1;
        WriteStrFile(i);
        // The rename must reach MolFile itself, or the next save and the display would go on using
        // the old name.
        EXPECT_EQ(MolFile(1), c.saved);
        EXPECT_TRUE(Exists(c.saved)) << c.saved.toStdString();
    }
    // Back to 0, so that the cases below are decided by the bonds and the ending alone.
    XrayHLpOnly = 0;
    // Transition-state bonds in the molecule: an ordinary structure is saved as .txs.
    PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}});
    TSBond.ReDim(1, 3, 0, 3, 0, 1);
    // One entry other than 0 is enough to turn .sxs into .txs.
    TSBond(1, 0, 0) = 1;
    MolFile(1) = DataPath("ts.sxs");
    int ts = 1;
    WriteStrFile(ts);
    EXPECT_EQ(MolFile(1), DataPath("ts.txs"));
    EXPECT_TRUE(Exists(DataPath("ts.txs")));
    // Cleared so that the crystal file below is refused for its own ending and not renamed because
    // of the bond.
    TSBond(1, 0, 0) = 0;
    // Crystal coordinate files are never written here.
    MolFile(1) = DataPath("c.xcc");
    int i = 1;
    WriteStrFile(i);
    EXPECT_FALSE(Exists(DataPath("c.xcc")));
}

TEST_F(StructureFileTest, AutoSaveOfATemplateGoesToTheDataFolder)
{
    PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}});
    // These bytes are no valid structure, so any write to the template would show in the
    // comparison at the end.
    const QByteArray original = "template\r\n";
    WriteBytes("C:\\qelbrix\\templates\\tp.sxs", original);
    MolFile(1) = "C:\\qelbrix\\templates\\tp.sxs";
    int i = 1;
    WriteStrFile(i);
    // The molecule takes the data folder's name from now on, so later saves go there as well.
    EXPECT_EQ(MolFile(1), DataPath("tp.sxs"));
    EXPECT_TRUE(Exists(DataPath("tp.sxs")));
    EXPECT_EQ(ReadBytes("C:\\qelbrix\\templates\\tp.sxs"), original);
}

TEST_F(StructureFileTest, SecondCopyGetsTheSameRecords)
{
    PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}});
    MolFile(1) = DataPath("first.sxs");
    MolTitle(1) = "t";
    SecondCopy = DataPath("second.sxs");
    int i = 1;
    WriteStrFile(i);
    // Emptied at once, since SecondCopy is global and a later write would send its records there
    // too.
    SecondCopy.clear();
    EXPECT_EQ(ReadBytes(DataPath("second.sxs")), ReadBytes(DataPath("first.sxs")));
}

TEST_F(StructureFileTest, SaveAsWritesUnderTheChosenName)
{
    WithWindow();
    PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}});
    MolFile(1) = DataPath("old.sxs");
    MolTitle(1) = "t";
    UpdateCmdStack(1, SvaMode);
    // The name is queued before the write because WriteStrFile asks for it while it runs.
    Answer(DataPath("chosen.sxs"));
    int i = 1;
    WriteStrFile(i);
    EXPECT_EQ(i, 1);
    // The chosen name is stored in lower case, and the same form goes to the top of the recent
    // files.
    EXPECT_EQ(MolFile(1), DataPath("chosen.sxs").toLower());
    EXPECT_TRUE(Exists(DataPath("chosen.sxs")));
    EXPECT_FALSE(Exists(DataPath("old.sxs")));
    EXPECT_EQ(RecentFiles(1), MolFile(1));
}

TEST_F(StructureFileTest, AbandonedSaveAsKeepsTheNameAndWritesNothing)
{
    WithWindow();
    PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}});
    MolFile(1) = DataPath("old.sxs");
    CurMol = 1;
    UpdateCmdStack(1, SvaMode);
    // An empty name means the save is given up: no file may appear, not even under the old name,
    // and MolFile keeps its value.
    Answer("");  // the explorer is left without a name
    int i = 1;
    WriteStrFile(i);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(MolFile(1), DataPath("old.sxs"));
    EXPECT_FALSE(Exists(DataPath("old.sxs")));
}

TEST_F(StructureFileTest, WriteProtectedTargetIsWrittenOnlyAfterYes)
{
    WithWindow();
    const QString target = DataPath("prot.sxs");
    const QByteArray earlier = "9,9,9,\"N\",1\r\n1,0,0,\"#earlier\",0\r\n";
    for (const int answer : {1, 2}) {  // "No" (offered first, so O K alone keeps the file), then "Yes"
        PutMolecules({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}});
        // Contents and attribute are set up afresh for each answer, because the "Yes" round
        // changes both.
        WriteBytes(target, earlier);
        plat::SetAttr(target, plat::AttrReadOnly);
        MolFile(1) = DataPath("old.sxs");
        MolTitle(1) = "t";
        // Takes the top command off before the new one is pushed, so the stack does not grow from
        // round to round.
        UpdateCmdStack(-1, QString());
        UpdateCmdStack(1, SvaMode);
        // From here to the last OK the queue must follow the order of the questions: file name,
        // overwrite, keywords, write protection. One entry too few or too many would answer the
        // wrong prompt.
        Answer(target);
        ClickLabel(2);  // "That structure's data file already exists, still proceed?" Yes
        OK();
        Answer(QStringLiteral("omitted"));  // the molecule log's keywords for the new name
        QString line1, line2;
        // Runs at its place in the queue, while the write-protection question is on show; after
        // the write the prompt lines could hold something else.
        Do([&] {
            line1 = Prompt(1);
            line2 = Prompt(2);
        });
        ClickLabel(answer);
        OK();
        int i = 1;
        WriteStrFile(i);
        EXPECT_EQ(line1, QStringLiteral("File - ") + target.toLower() + QStringLiteral(" - is write protected."));
        EXPECT_EQ(line2, QStringLiteral("Change it's status back to read/write?"));
        if (answer == 1) {
            // "No" at this point must keep the earlier file even though overwriting was agreed to
            // one question before.
            EXPECT_EQ(ReadBytes(target), earlier);
            EXPECT_TRUE(plat::GetAttr(target) & plat::AttrReadOnly);
        } else {
            EXPECT_EQ(ReadLines(target).first(), QStringLiteral("0,0,0,\"C\",1"));
            // "Yes" takes the attribute off for good; it is not put back after the write.
            EXPECT_FALSE(plat::GetAttr(target) & plat::AttrReadOnly);
        }
    }
}

TEST_F(StructureFileTest, PairFileReadInPlaceOfAWithBLoadedFillsThePair)
{
    // A pair written earlier, then read as molecule A while another pair is in memory.
    WriteBytes(DataPath("p.sxs"), CrLfLines({"0,0,0,\"C\",3", "1.2,0,0,\"O\",3", "5,0,0,\"N\",3",
                                             "6,0,0,\"H\",3", "5,1,0,\"H\",3", "1,0,0,\"#pp\",0"}));
    // One atom in A and two in B, against two and three in the file, so old counts or an old
    // FirstAtomB would give wrong results below.
    PutMolecules({{"S", 0, 0, 0}}, {{"F", 9, 0, 0}, {"F", 9, 1.4, 0}});
    MolBNewFirst = MaxAtoms;
    // Molecule B is relocated before the read. The loaded pair must still lie in one run: atoms 1
    // and 2 are A, atoms 3 to 5 are B.
    RelocateMolB();
    CurMol = 1;
    MolFile(1) = DataPath("p.sxs");
    int counter = 0;
    QString name = "A";
    ReadStrFile(counter, name);
    EXPECT_EQ(name, QStringLiteral("A_+_B"));
    EXPECT_EQ(counter, 5);
    // All five markers are 3, so the start of B is again worked out from the atoms: C and O lie
    // together, and N with its two H lies apart.
    EXPECT_EQ(FirstAtomB, 3);
    EXPECT_EQ(AtomSym(3), QStringLiteral("N"));
    EXPECT_EQ(AtomSym(5), QStringLiteral("H"));
    EXPECT_EQ(MolTitle(2), QStringLiteral("pp"));
}
