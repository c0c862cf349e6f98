// A chemist loads an XYZ file (the companion converts it beside the original) and exports the
// molecule as XYZ again: the export name is the original's own name, so the original is replaced
// only when the chemist says so.
#include "loading/FileAtoms.h"
#include "loading/LoadingWorld.h"

#include "analysis/Formula.h"
#include "app/QbForm1.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"

#include <QAction>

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
        int answer;  // answer label: 1 "Yes", 2 "No"
        bool replaced;
    };
    for (const Step step : {Step{2, false}, Step{1, true}}) {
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
        EXPECT_EQ(answers, QStringLiteral("Yes|No"));
        EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
        const QStringList lines = ReadLines(path);
        if (!step.replaced) {
            EXPECT_EQ(ReadBytes(path), original);
        } else {
            EXPECT_EQ(told, QStringLiteral("The XYZ file has been stored."));
            ASSERT_EQ(lines.size(), 10);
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

} // namespace
