// Escape at a question is the question's own way out (EXIT, No, none, Cancel), exactly as a click
// on that answer and O K: the command goes no further and nothing changes.
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "app/SaveStructure.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"

#include <QAction>

using namespace loadtest;

namespace {

class EscapeTest : public LoadingWorld {
protected:
    static constexpr int kEscape = 27;
};

TEST_F(EscapeTest, EscapeAnswersWithTheQuestionsWayOut)
{
    WriteStructure(kBenzene, Benzene(), QStringLiteral("benzene"));
    WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
    LoadByMenu(kBenzene);
    LoadByMenu(kEthanol);
    ASSERT_EQ(qb::NumMols, 2);
    ASSERT_EQ(qb::NumAtoms, 21);
    const QString xyz = qb::XyzExportName(qb::MolFile(3));
    WriteLines(xyz, {"my own export"});

    struct Case {
        const char* name;
        const char* menu;
        const char* line1;  // the question the Escape answers
        const char* wayOut; // the answer it takes
        bool modeFirst;     // the elaboration's mode question comes before, answered with O K
    };
    const Case cases[] = {
        {"load into a full memory", "mnuStrLoad", "Replace molecule A or B, or exit, no change, (EXIT)", "Exit", false},
        {"export over an existing file", "mnuUtilWXYZ", "That structure data file already exists, over-write it?", "No", false},
        {"elaboration scope (a typed question)", "mnuConstHlp", "Identify the scope of the atom elaboration exercise.", "none", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString asked, answers;
        if (c.modeFirst) OK();
        Do([&] {
            asked = Label1();
            answers = qb::Form1()->Label3->text() + "|" + qb::Form1()->Label4->text() + "|" +
                      qb::Form1()->Label5->text();
        });
        Key(kEscape);
        RunMenu(c.menu);
        EXPECT_EQ(asked, QString::fromLatin1(c.line1));
        EXPECT_TRUE(answers.split(u'|').contains(QString::fromLatin1(c.wayOut))) << answers.toStdString();
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << "the question was answered by the key";
        EXPECT_EQ(qb::NumMols, 2);
        EXPECT_EQ(qb::NumAtoms, 21) << "nothing added, nothing replaced";
        EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
        EXPECT_EQ(qb::MolFile(2), QStringLiteral("c:\\work\\ethanol.sxs"));
        EXPECT_EQ(ReadLines(xyz), QStringList{"my own export"});
        EXPECT_TRUE(qb::CurCmd.isEmpty()) << "the command ended";
    }
}

} // namespace
