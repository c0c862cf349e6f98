// Foreign files loaded as a chemist does it, through the real companion program: Structure > Load
// (and the command line) hand an .xyz file to QelbrixUtils exactly as the modeller starts it (its
// internal path form, a hidden start, its default mode), and the converted molecule is drawn and
// analysed.
#include "harness/ProgramRuns.h"
#include "loading/LoadingWorld.h"

#include "app/ForeignImport.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "app/LoadStructure.h"
#include "app/QbForm1.h"
#include "model/ConversionFiles.h"
#include "app/StartUp.h"
#include "app/ShutDown.h"
#include "app/ErrorReport.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "platform/Environ.h"
#include "platform/Process.h"

#include <QAction>

using namespace loadtest;

namespace {

class CompanionImportTest : public LoadingWorld {
protected:
    // The real companion, sanitized and on a loaded machine, can take longer than the minute a
    // user's import waits for it: these tests wait for its answer, bounded only for a hang.
    void SetUp() override
    {
        LoadingWorld::SetUp();
        qb::ImportWaitLimitMs = harness::kHangMs;
    }
    static QString Symbols()
    {
        QStringList s;
        for (int i = 1; i <= qb::NumAtoms; ++i) s << qb::AtomSym(i);
        return s.join(u' ');
    }
    // The modeller started again with a file on its command line, as a user starts it.
    static bool StartWith(const QString& file)
    {
        qb::DiscardForm1();
        plat::SetCommandArguments({file});
        qb::StartCount = 0;
        qb::StartUpActionsDone = false;
        try {
            qb::Main();
        } catch (const qb::ProgramEnded&) {
            return false;
        }
        for (int i = 0; i < 200 && !qb::StartUpActionsDone; ++i) Settle();
        return qb::StartUpActionsDone;
    }
};

struct XyzCase {
    const char* name;
    const char* file;      // as the user names it
    QByteArray text;
    int atoms;
    const char* symbols;   // as the atom table holds them after the analysis
    const char* formula;
};

class XyzLoadTest : public CompanionImportTest, public ::testing::WithParamInterface<XyzCase> {};

TEST_P(XyzLoadTest, LoadsTheConvertedMoleculeByTheMenuAndTheCommandLine)
{
    const XyzCase& c = GetParam();
    const QString file = QString::fromLatin1(c.file);
    WriteBytes(file, c.text);
    for (const bool byMenu : {true, false}) {
        if (byMenu) {
            LoadByMenu(file);
        } else {
            qb::ClearMem(QString());
            ASSERT_TRUE(StartWith(file));
        }
        ASSERT_EQ(qb::NumAtoms, c.atoms) << Label1().toStdString();
        EXPECT_EQ(qb::NumMols, 1);
        EXPECT_EQ(Symbols(), QString::fromLatin1(c.symbols));
        EXPECT_EQ(qb::FormulaA.trimmed(), QString::fromLatin1(c.formula));
        EXPECT_TRUE(qb::MolFile(1).toLower().endsWith("xs")) << qb::MolFile(1).toStdString();
        EXPECT_EQ(ReadBytes(file), c.text); // the user's file as it was
    }
    // The companion was started as the modeller starts it: hidden, with its internal path form
    // and its default mode.
    bool started = false;
    for (const plat::StartedCommand& sc : plat::StartedCommands())
        if (sc.commandLine.contains("QelbrixUtils.Exe FileConv ")) {
            started = true;
            EXPECT_TRUE(sc.commandLine.endsWith(" 0")) << sc.commandLine.toStdString();
            EXPECT_TRUE(plat::IsHiddenStyle(sc.windowStyle));
        }
    EXPECT_TRUE(started);
}

const QByteArray kWaterAtoms = "O 0.000000 0.000000 0.117300\r\nH 0.000000 0.757200 -0.469200\r\n"
                               "H 0.000000 -0.757200 -0.469200\r\n";

INSTANTIATE_TEST_SUITE_P(
    Xyz, XyzLoadTest,
    ::testing::Values(
        XyzCase{"water", "C:\\work\\water.xyz", "3\r\nwater\r\n" + kWaterAtoms, 3, "O H H", "O1 H2"},
        XyzCase{"hcl", "C:\\work\\hcl.xyz", "2\r\nhydrogen chloride\r\nH 0 0 0\r\nCl 0 0 1.2746\r\n", 2, "Cl H",
                "Cl1 H1"},
        // A one-letter title is never read as one more atom.
        XyzCase{"oneLetterName", "C:\\work\\a.xyz", "3\r\nwater\r\n" + kWaterAtoms, 3, "O H H", "O1 H2"},
        XyzCase{"emptyComment", "C:\\work\\e.xyz", "3\r\n\r\n" + kWaterAtoms, 3, "O H H", "O1 H2"},
        XyzCase{"energyComment", "C:\\work\\en.xyz", "3\r\nEnergy: -230.12345678\r\n" + kWaterAtoms, 3, "O H H",
                "O1 H2"},
        XyzCase{"extendedComment", "C:\\work\\ext.xyz",
                "3\nProperties=species:S:1:pos:R:3 energy=-76.4 pbc=\"F F F\"\n" + kWaterAtoms, 3, "O H H", "O1 H2"},
        XyzCase{"twoFrames", "C:\\work\\frames.xyz",
                "3\r\nframe 1\r\n" + kWaterAtoms + "3\r\nframe 2\r\n" + kWaterAtoms, 3, "O H H", "O1 H2"},
        // "C 0 0 0" (bare zeros), and two-letter symbols in either case.
        XyzCase{"zerosAndSymbolsInEitherCase", "C:\\work\\cbr.xyz",
                "5\r\nbromochloromethane\r\nC 0 0 0\r\nCL 1.77 0 0\r\nbr -0.65 1.80 0\r\n"
                "H -0.36 -0.51 0.89\r\nH -0.36 -0.51 -0.89\r\n",
                5, "C Cl Br H H", "C1 Cl1 Br1 H2"},
        XyzCase{"lfAndNoFinalLineEnd", "C:\\work\\lf.xyz",
                "3\nwater\nO 0 0 0.1173\nH 0 0.7572 -0.4692\nH 0 -0.7572 -0.4692", 3, "O H H", "O1 H2"},
        XyzCase{"dottedFolder", "C:\\run.abc123\\w.xyz", "3\r\nwater\r\n" + kWaterAtoms, 3, "O H H", "O1 H2"},
        // A molfile through the MDL member: the name line empty, as many programs leave it.
        XyzCase{"molfile", "C:\\work\\ethanol.mol",
                "\r\n     RDKit          3D\r\n\r\n  9  8  0  0  0  0  0  0  0  0999 V2000\r\n"
                "    0.0000    0.0000    0.0000 C   0  0\r\n    1.5120    0.0000    0.0000 C   0  0\r\n"
                "    2.0120    1.3490    0.0000 O   0  0\r\n    2.9720    1.2990    0.0000 H   0  0\r\n"
                "   -0.3630   -1.0280    0.0000 H   0  0\r\n   -0.3630    0.5140    0.8900 H   0  0\r\n"
                "   -0.3630    0.5140   -0.8900 H   0  0\r\n    1.8750   -0.5140    0.8900 H   0  0\r\n"
                "    1.8750   -0.5140   -0.8900 H   0  0\r\n  1  2  1  0\r\nM  END\r\n",
                9, "C C O H H H H H H", "C2 O1 H6"},
        // A small-molecule PDB file through the PDB member: coordinates by their columns, the
        // element columns first, serials that do not start at 1.
        XyzCase{"pdbFile", "C:\\work\\ethanol.pdb",
                "HEADER    ETHANOL\r\n"
                "HETATM   11  C1  EOH A   1       0.000   0.000   0.000  1.00  0.00           C\r\n"
                "HETATM   12  C2  EOH A   1       1.512   0.000   0.000  1.00  0.00           C\r\n"
                "HETATM   13  O   EOH A   1       2.012   1.349   0.000  1.00  0.00           O\r\n"
                "HETATM   14  HO  EOH A   1       2.972   1.299   0.000  1.00  0.00           H\r\n"
                "HETATM   15  H11 EOH A   1      -0.363  -1.028   0.000  1.00  0.00           H\r\n"
                "HETATM   16  H12 EOH A   1      -0.363   0.514   0.890  1.00  0.00           H\r\n"
                "HETATM   17  H13 EOH A   1      -0.363   0.514  -0.890  1.00  0.00           H\r\n"
                "HETATM   18  H21 EOH A   1       1.875  -0.514   0.890  1.00  0.00           H\r\n"
                "HETATM   19  H22 EOH A   1       1.875  -0.514  -0.890  1.00  0.00           H\r\n"
                "END\r\n",
                9, "C C O H H H H H H", "C2 O1 H6"},
        XyzCase{"blankInTheName", "C:\\work\\my water.xyz", "3\r\nwater\r\n" + kWaterAtoms, 3, "O H H", "O1 H2"},
        // One file of every other member, each as its producers write it.
        XyzCase{"mol2", "C:\\work\\water.mol2",
                "@<TRIPOS>MOLECULE\r\nwater\r\n 3 2 0 0 0\r\nSMALL\r\nNO_CHARGES\r\n\r\n@<TRIPOS>ATOM\r\n"
                "      1 OW          0.0000    0.0000    0.1173 O.3     1  HOH1        0.0000\r\n"
                "      2 HW1         0.0000    0.7572   -0.4692 H       1  HOH1        0.0000\r\n"
                "      3 HW2         0.0000   -0.7572   -0.4692 H       1  HOH1        0.0000\r\n"
                "@<TRIPOS>BOND\r\n     1     1     2    1\r\n     2     1     3    1\r\n",
                3, "O H H", "O1 H2"},
        XyzCase{"alchemy", "C:\\work\\water.alc",
                "    3 ATOMS,     2 BONDS,     0 CHARGES\r\n    1 O3      0.0000   0.0000   0.1173     0.0000\r\n"
                "    2 H       0.0000   0.7572  -0.4692     0.0000\r\n    3 H       0.0000  -0.7572  -0.4692     0.0000\r\n"
                "    1     1     2  SINGLE\r\n    2     1     3  SINGLE\r\n",
                3, "O H H", "O1 H2"},
        XyzCase{"m3d", "C:\\work\\water.m3d",
                "m3d\r\nname water\r\n1 O 0.0000 0.0000 0.1173\r\n2 H 0.0000 0.7572 -0.4692\r\n"
                "3 H 0.0000 -0.7572 -0.4692\r\n1 2 single\r\n1 3 single\r\n",
                3, "O H H", "O1 H2"},
        XyzCase{"mopacDeck", "C:\\work\\water.mop",
                "PUT KEYWORDS HERE\r\nwater\r\n\r\nO   0.00000 1  0.00000 1  0.11730 1\r\n"
                "H   0.00000 1  0.75720 1 -0.46920 1\r\nH   0.00000 1 -0.75720 1 -0.46920 1\r\n\r\n",
                3, "O H H", "O1 H2"},
        XyzCase{"schakal", "C:\\work\\water.sch",
                "TITL water\r\nATOM O1 0.0 0.0 0.1173\r\nATOM H1 0.0 0.7572 -0.4692\r\nATOM H2 0.0 -0.7572 -0.4692\r\n",
                3, "O H H", "O1 H2"},
        // Crystal files: the fractional atoms of a cubic cell of 10 Angstrom.
        XyzCase{"cif", "C:\\work\\water.cif",
                "data_water\r\n_cell_length_a 10\r\n_cell_length_b 10\r\n_cell_length_c 10\r\n"
                "_cell_angle_alpha 90\r\n_cell_angle_beta 90\r\n_cell_angle_gamma 90\r\nloop_\r\n"
                "_atom_site_label\r\n_atom_site_type_symbol\r\n_atom_site_fract_x\r\n_atom_site_fract_y\r\n"
                "_atom_site_fract_z\r\nO1 O 0 0 0.01173\r\nHO1 H 0 0.07572 -0.04692\r\nHO2 H 0 -0.07572 -0.04692\r\n",
                3, "O H H", "O1 H2"},
        // Named by its content: the converted structure is found under the name the companion gave.
        XyzCase{"cifNamedByItsContent", "C:\\work\\wat.cif",
                "data_w\r\n_chemical_name_common water\r\n_cell_length_a 10\r\n_cell_length_b 10\r\n"
                "_cell_length_c 10\r\n_cell_angle_alpha 90\r\n_cell_angle_beta 90\r\n_cell_angle_gamma 90\r\n"
                "_refine_ls_R_factor_gt 0.041\r\nloop_\r\n_atom_site_label\r\n_atom_site_type_symbol\r\n"
                "_atom_site_fract_x\r\n_atom_site_fract_y\r\n_atom_site_fract_z\r\nO1 O 0 0 0.01173\r\n"
                "HO1 H 0 0.07572 -0.04692\r\nHO2 H 0 -0.07572 -0.04692\r\n",
                3, "O H H", "O1 H2"},
        XyzCase{"xcx", "C:\\work\\water.xcx",
                "10,10,10,\"water\"\r\n90,90,90,\"0.00001\"\r\nO1 0 0 1173\r\nH1 0 7572 -4692\r\nH2 0 -7572 -4692\r\nEND\r\n",
                3, "O H H", "O1 H2"},
        XyzCase{"mm2", "C:\\work\\water.mm2",
                "WATER\r\n    3    1\r\n    1    2    1    3\r\n   0.00000   0.00000   0.11730    6    0\r\n"
                "   0.00000   0.75720  -0.46920   21    0\r\n   0.00000  -0.75720  -0.46920   21    0\r\n",
                3, "O H H", "O1 H2"},
        XyzCase{"mm3", "C:\\work\\water.mm3",
                "WATER\r\n    3    1\r\n    1    2    1    3\r\n 0.00000 0.00000 0.11730 O1\r\n"
                " 0.00000 0.75720 -0.46920 H1\r\n 0.00000 -0.75720 -0.46920 H2\r\n",
                3, "O H H", "O1 H2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A chemist's session: ethanol.mol loaded (converted to ethanol.sxs beside it), completed with
// Add Atoms/H/Lp and saved; later loaded again from ethanol.mol. The saved work stays as it was:
// the conversion takes the free name ethanol-2.sxs, which is loaded, and says so; loaded once more
// it finds its own ethanol-2.sxs again and adds no file.
TEST_F(CompanionImportTest, ReloadingTheForeignFileNeverWritesOverTheSavedStructure)
{
    const QString mol = QStringLiteral("C:\\work\\ethanol.mol");
    const QString sxs = QStringLiteral("c:\\work\\ethanol.sxs"), second = QStringLiteral("c:\\work\\ethanol-2.sxs");
    WriteBytes(mol, "ethanol\r\n  hand drawn\r\n\r\n  3  2  0  0  0  0  0  0  0  0999 V2000\r\n"
                    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
                    "    1.5200    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
                    "    2.0300    1.3400    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
                    "  1  2  1  0\r\n  2  3  1  0\r\nM  END\r\n");
    LoadByMenu(mol);
    ASSERT_EQ(qb::NumAtoms, 3);
    ASSERT_EQ(qb::MolFile(1).toLower(), sxs);
    Choose(1);                      // "Corva"
    Answer(QStringLiteral("all")); // every H and lp
    qb::Form1()->MenuItem(QStringLiteral("mnuConstHlp"))->trigger();
    Settle();
    ASSERT_EQ(qb::NumAtoms, 11);
    qb::Form1()->MenuItem(QStringLiteral("mnuStrSave"))->trigger();
    Settle();
    const QByteArray mine = ReadBytes(sxs);
    ASSERT_EQ(ReadLines(sxs).size(), 12);

    for (int load = 2; load <= 3; ++load) {
        SCOPED_TRACE(load);
        Choose(1); // "No": no reload
        qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
        Settle();
        plat::QueueAnswer(mol);
        qb::Form1()->MenuItem(QStringLiteral("mnuStrLoad"))->trigger(); // no Settle: the notice waits
        EXPECT_EQ(ReadBytes(sxs), mine) << "the saved structure was written over";
        ASSERT_EQ(qb::NumAtoms, 3);
        EXPECT_EQ(qb::MolFile(1).toLower(), second);
        EXPECT_EQ(qb::PendingMsg(1), QStringLiteral("ethanol.sxs is kept as it was: the conversion of ethanol.mol was "
                                                    "written to ethanol-2.sxs,"));
        EXPECT_EQ(qb::PendingMsg(2), QStringLiteral("which is displayed. The next Load lists both."));
        EXPECT_EQ(qb::PendingFile.toLower(), QStringLiteral("c:\\work\\ethanol*.sxs"));
        Settle();
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        EXPECT_FALSE(Exists(QStringLiteral("C:\\work\\ethanol-3.sxs")));
    }
    EXPECT_FALSE(Exists(qb::ProgDrive + qb::ProgFolder + "\\deleted\\ethanol.sxs"));
}

// A file the companion cannot read is told as such, and nothing is loaded.
TEST_F(CompanionImportTest, ADamagedFileIsToldAndLoadsNothing)
{
    WriteBytes("C:\\work\\bad.xyz", "3\r\nwater, cut short\r\nO 0.0 0.0 0.0\r\n");
    QString told;
    Answer("C:\\work\\bad.xyz");
    Do([&] { told = Label1(); });
    LoadByMenu(QString());
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(told, QStringLiteral("Content or Format Errors."));
    EXPECT_TRUE(Exists(qb::ConvStatusFolder() + qb::kConvErrFile));
}

// The converter's own reason reaches the I/O BOX, and the user's file is not opened anywhere.
TEST_F(CompanionImportTest, AFailedLoadShowsTheConvertersReasonAndOpensNothing)
{
    struct Case {
        const char* file;
        QByteArray text;
        const char* reason;
    };
    const Case cases[] = {
        {"C:\\work\\odd.xyz", "3\r\nwater\r\nXx 0.0 0.0 0.0\r\nH 0.76 0.59 0.0\r\nH -0.76 0.59 0.0\r\n",
         "Line 3: unknown element symbol Xx"},
        {"C:\\work\\short.xyz", "3\r\nwater, cut short\r\nO 0.0 0.0 0.0\r\n", "The file ends after 1 of its 3 atoms."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteBytes(c.file, c.text);
        plat::ClearStartedCommands();
        QString l1, l2;
        Answer(c.file);
        Do([&] {
            l1 = Label1();
            l2 = Label2();
        });
        LoadByMenu(QString());
        EXPECT_EQ(qb::NumAtoms, 0);
        EXPECT_EQ(l1, QStringLiteral("Content or Format Errors."));
        EXPECT_EQ(l2, QString::fromLatin1(c.reason) + QStringLiteral("  Click {OK}"));
        for (const auto& started : plat::StartedCommands())
            EXPECT_TRUE(started.commandLine.contains(QStringLiteral(" FileConv "))) << "only the conversion starts, not: "
                                                                                    << started.commandLine.toStdString();
        EXPECT_EQ(ReadBytes(c.file), c.text);
    }
}

} // namespace

namespace {

// One PDB part: a header, its atoms and its END record.
QByteArray PdbPart(int n, const QList<QByteArray>& atoms)
{
    QByteArray text = "HEADER    PART " + QByteArray::number(n) + "\r\n";
    for (const QByteArray& a : atoms) text += a + "\r\n";
    return text + "END\r\n";
}

QByteArray PdbAtom(int serial, const char* name, double x, double y, double z, const char* element)
{
    return QString::asprintf("HETATM%5d %-4s HOH A   1    %8.3f%8.3f%8.3f  1.00  0.00          %2s", serial, name, x,
                             y, z, element)
        .toLatin1();
}

QByteArray WaterPart(int n)
{
    return PdbPart(n, {PdbAtom(1, " O", 0, 0, 0.1173, "O"), PdbAtom(2, " H1", 0, 0.7572, -0.4692, "H"),
                       PdbAtom(3, " H2", 0, -0.7572, -0.4692, "H")});
}

QByteArray DamagedPart(int n) { return PdbPart(n, {"HETATM    1  O   HOH A   1       x.xxx   2.000   3.000"}); }

struct LibraryCase {
    const char* name;
    QByteArray text;
    const char* loaded;  // the part the modeller shows
    const char* failed;  // the part named as not converted
};

class DamagedLibraryTest : public CompanionImportTest, public ::testing::WithParamInterface<LibraryCase> {};

// A library with one damaged part: the companion converts the others, and the modeller loads the
// first good one and names the failed part where it reports the library.
TEST_P(DamagedLibraryTest, LoadsTheGoodPartsAndNamesTheFailedOne)
{
    const LibraryCase& c = GetParam();
    WriteBytes("C:\\work\\lib.pdb", c.text);
    LoadByMenu("C:\\work\\lib.pdb");
    ASSERT_EQ(qb::NumAtoms, 3) << Label1().toStdString() << " | " << Label2().toStdString();
    EXPECT_EQ(Symbols(), QStringLiteral("O H H"));
    EXPECT_EQ(qb::MolFile(1), QString::fromLatin1(c.loaded));
    EXPECT_EQ(qb::PendingMsg(1), QStringLiteral("The library of 3 files has been unpacked into .XXS files,"));
    EXPECT_TRUE(qb::PendingMsg(2).startsWith("in folder c:\\work. The first converted file is displayed. Not converted: " +
                                             QString::fromLatin1(c.failed) + ": "))
        << qb::PendingMsg(2).toStdString();
    EXPECT_FALSE(Exists("C:\\work\\" + QString::fromLatin1(c.failed) + ".xxs"));
}

INSTANTIATE_TEST_SUITE_P(
    Parts, DamagedLibraryTest,
    ::testing::Values(LibraryCase{"middle", WaterPart(1) + DamagedPart(2) + WaterPart(3), "c:\\work\\lib_1.xxs", "lib_2"},
                      LibraryCase{"first", DamagedPart(1) + WaterPart(2) + WaterPart(3), "c:\\work\\lib_2.xxs", "lib_1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The label left of the I/O BOX names the format just read, though a file of another foreign
// format and the same name (a molfile converted earlier) lies beside it.
TEST_F(CompanionImportTest, TheBoxLabelNamesTheFormatJustRead)
{
    WriteBytes("C:\\work\\water.mol", "water\r\n  earlier\r\n\r\n  0  0  0  0  0  0  0  0  0  0999 V2000\r\nM  END\r\n");
    WriteBytes("C:\\work\\water.pdb", WaterPart(1));
    LoadByMenu("C:\\work\\water.pdb");
    ASSERT_EQ(qb::NumAtoms, 3);
    EXPECT_EQ(qb::CtlText(qb::IOCtl::Label6), QStringLiteral("Read PDB")) << qb::MolFile(1).toStdString();
}

// Once the structure read from a foreign file is cleared away, the label no longer names a format.
TEST_F(CompanionImportTest, TheBoxLabelForgetsTheFormatWhenTheMemoryIsCleared)
{
    WriteBytes("C:\\work\\water.pdb", WaterPart(1));
    LoadByMenu("C:\\work\\water.pdb");
    ASSERT_EQ(qb::NumAtoms, 3);
    ASSERT_EQ(qb::CtlText(qb::IOCtl::Label6), QStringLiteral("Read PDB"));
    Choose(1);
    RunMenu("mnuStrClr");
    ASSERT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(qb::CtlText(qb::IOCtl::Label6), QStringLiteral("I/O BOX ->"));
    EXPECT_NE(qb::BackColour(qb::IOCtl::Label6), 65280);
}

} // namespace
