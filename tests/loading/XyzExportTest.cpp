// A chemist loads an XYZ file (the companion converts it beside the original) and exports the
// molecule as XYZ again: the export name is the original's own name, so the original is replaced
// only when the chemist says so.
#include "loading/FileAtoms.h"
#include "loading/LoadingWorld.h"

#include "analysis/Formula.h"
#include "app/ErrorReport.h"
#include "app/QbForm1.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "model/StartupState.h"

#include <QAction>
#include <QDir>

using namespace loadtest;

namespace {

class XyzExportTest : public LoadingWorld {};

TEST_F(XyzExportTest, TheImportedFileIsReplacedOnlyAfterYes)
{
    const QByteArray original = FixtureText("outside", "ethanol.xyz");
    const QString path = QStringLiteral("C:\\work\\ethanol.xyz");
    WriteBytes(path, original);
    LoadByMenu(path);
    ASSERT_EQ(qb::NumAtoms, 9) << Label1().toStdString();
    ASSERT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\ethanol.sxs"));

    struct Step {
        int answer;  // answer label: 1 "No" (offered first, so O K alone keeps the file), 2 "Yes"
        bool replaced;
    };
    for (const Step step : {Step{1, false}, Step{2, true}}) {
        SCOPED_TRACE(step.answer);
        QString asked, named, answers, told;
        Do([&] {
            asked = qb::Prompt(1);
            named = qb::Prompt(2);
            answers = qb::Prompt(3) + "|" + qb::Prompt(4);
        });
        Choose(step.answer);
        if (step.replaced) {
            Do([&] { told = qb::Prompt(1); });
            OK();
        }
        qb::Form1()->MenuItem(QStringLiteral("mnuUtilWXYZ"))->trigger();
        Settle();
        EXPECT_EQ(asked, QStringLiteral("That structure data file already exists, over-write it?"));
        EXPECT_EQ(named.toLower(), QStringLiteral("c:\\work\\ethanol.xyz"));
        EXPECT_EQ(answers, QStringLiteral("No|Yes"));
        EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
        const QStringList lines = ReadLines(path);
        if (!step.replaced) {
            EXPECT_EQ(ReadBytes(path), original);
        } else {
            EXPECT_EQ(told, QStringLiteral("The XYZ file has been stored."));
            ASSERT_EQ(lines.size(), 11);
            EXPECT_EQ(lines[0], QStringLiteral("9"));
        }
    }
    EXPECT_EQ(qb::NumAtoms, 9);

    // The export loads back (into B, beside A) as the same molecule, all nine atoms of it.
    LoadByMenu(path);
    ASSERT_EQ(qb::NumMols, 2) << Label1().toStdString();
    EXPECT_EQ(qb::LastAtomA, 9);
    EXPECT_EQ(qb::NumAtoms, 18);
    EXPECT_EQ(qb::FormulaOf(qb::FirstAtomB, qb::LastAtomB), qb::FormulaOf(1, qb::LastAtomA));
}

// Saved under a new name, then exported: the export is named after the new name with the
// format's lower-case extension, and its comment line names it so, not the title it was read with.
TEST_F(XyzExportTest, TheExportCarriesTheNameTheStructureHasNow)
{
    WriteStructure(QStringLiteral("C:\\work\\water.sxs"), Water(), QStringLiteral("old water title"));
    LoadByMenu(QStringLiteral("C:\\work\\water.sxs"));
    ASSERT_EQ(qb::NumAtoms, 3);
    Answer(QStringLiteral("wet"));
    qb::Form1()->MenuItem(QStringLiteral("mnuStrSavas"))->trigger();
    Settle();
    const QString data = qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\data");
    ASSERT_EQ(qb::MolFile(1), (data + QStringLiteral("\\wet.sxs")).toLower());
    OK();
    qb::Form1()->MenuItem(QStringLiteral("mnuUtilWXYZ"))->trigger();
    Settle();
    EXPECT_TRUE(QDir(Host(data)).entryList(QDir::Files).contains(QStringLiteral("wet.xyz")))
        << QDir(Host(data)).entryList(QDir::Files).join(u' ').toStdString();
    const QStringList lines = ReadLines(data + QStringLiteral("\\wet.xyz"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("wet"));
}

// The export read by an outside reader's rules: the count, a comment line, then exactly that
// many lines of a symbol and three numbers, each atom where the model has it (Z mirrored).
TEST_F(XyzExportTest, AnOutsideReaderTakesTheExport)
{
    struct Case {
        const char* name;
        std::vector<AtomLine> atoms;
        const char* title;
    };
    const Case cases[] = {
        {"benzene", Benzene(), "benzene ring"},
        {"ethanol", Ethanol(), "ethanol"},
        {"water", Water(), "water, with \"quotes\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qb::ClearMem(qb::SaveMode);
        Settle();
        const QString sxs = QStringLiteral("C:\\work\\") + QLatin1String(c.name) + QStringLiteral(".sxs");
        WriteStructure(sxs, c.atoms, QLatin1String(c.title));
        LoadByMenu(sxs);
        ASSERT_EQ(qb::NumAtoms, static_cast<int>(c.atoms.size()));
        QString told, where;
        Do([&] {
            told = qb::Prompt(1);
            where = qb::Prompt(2);
        });
        OK();
        qb::Form1()->MenuItem(QStringLiteral("mnuUtilWXYZ"))->trigger();
        Settle();
        const QString xyz = QStringLiteral("C:\\work\\") + QLatin1String(c.name) + QStringLiteral(".xyz");
        EXPECT_EQ(told, QStringLiteral("The XYZ file has been stored."));
        EXPECT_EQ(where.section(QStringLiteral("  Click {OK}"), 0, 0).toLower(), xyz.toLower())
            << "the message names the file written";

        const QStringList lines = ReadLines(xyz);
        ASSERT_GE(lines.size(), 2);
        bool countOk = false;
        const int count = lines[0].trimmed().toInt(&countOk);
        ASSERT_TRUE(countOk) << lines[0].toStdString();
        ASSERT_EQ(count, qb::NumAtoms);
        ASSERT_EQ(lines.size(), count + 2) << "there should be " << count << " atoms, and therefore " << count + 2 << " lines";
        EXPECT_FALSE(lines[1].isEmpty());
        for (int i = 1; i <= count; ++i) {
            const QStringList f = lines[i + 1].split(u' ', Qt::SkipEmptyParts);
            ASSERT_EQ(f.size(), 4) << lines[i + 1].toStdString();
            EXPECT_EQ(f[0], qb::AtomSym(i).left(f[0].size()));
            EXPECT_TRUE(f[0].at(0).isLetter());
            double v[3];
            for (int k = 0; k < 3; ++k) {
                bool ok = false;
                v[k] = f[k + 1].toDouble(&ok);
                ASSERT_TRUE(ok) << f[k + 1].toStdString();
            }
            EXPECT_NEAR(v[0], qb::AtomX(i), 1e-6);
            EXPECT_NEAR(v[1], qb::AtomY(i), 1e-6);
            EXPECT_NEAR(v[2], -qb::AtomZ(i), 1e-6);
        }
    }
}

} // namespace
