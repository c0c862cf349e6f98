/*
 * Checks number formatting, rounding and path scanning with plain value tables, then how
 * SelectMolAB settles which molecule a command works on. Select turns that function's in-out
 * arguments into one Choice, which the fixture tests compare with the atom range published through
 * MolRange and with any message boxes shown. Model, command and batch state are set first, and
 * scripted user actions are queued before the call, because the question is answered while Select
 * is still running.
 */
#include "DialogueFixture.h"
#include "dialogue/DialogueState.h"

#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "platform/MsgBox.h"
#include "model/PathNames.h"
#include "model/StartupState.h"

using namespace qb;

TEST(NumberTexts, NumToStr)
{
    struct Case {
        double x;
        const char* text;
    };
    // The leading spaces are part of the contract. Magnitudes of 1 and above get a space plus a
    // sign place, so 12.5 gives two spaces and -12.5 one space and the minus. Zero and positive
    // fractions get just one space.
    const Case cases[] = {{0, " 0"},       {12.5, "  12.5"},  {-12.5, " -12.5"}, {0.5, " 0.5"},
                          {-0.5, " -0.5"}, {0.25, " 0.25"},   {1, "  1"},        {-1, " -1"},
                          {1e20, "  1E+20"}, {0.00001, " 1E-05"}};
    for (const Case& c : cases) EXPECT_EQ(NumToStr(c.x), c.text) << c.x;
}

TEST(NumberTexts, RoundTo)
{
    struct Case {
        double x;
        int n;
        double want;
    };
    // Ties go to the even digit: 2.5 becomes 2 but 3.5 becomes 4, and 0.125 at two places is 12.5
    // hundredths, giving 0.12. The 3e9 row exceeds a signed 32-bit integer, so rounding must not
    // pass through one.
    const Case cases[] = {{2.5, 0, 2}, {3.5, 0, 4}, {1.23456, 4, 1.2346}, {3e9, 0, 3e9}, {0, 3, 0},
                          {-2.5, 0, -2}, {0.125, 2, 0.12}};
    for (const Case& c : cases) {
        // RoundTo overwrites its argument, so it works on a copy and c.x stays intact for
        // RoundedTo, which returns the result instead.
        double x = c.x;
        RoundTo(x, c.n);
        EXPECT_DOUBLE_EQ(x, c.want) << c.x << " " << c.n;
        EXPECT_DOUBLE_EQ(RoundedTo(c.x, c.n), c.want);
    }
}

TEST(NumberTexts, LngStrAndLastSlashPos)
{
    EXPECT_EQ(LngStr(-7), "-7");
    EXPECT_EQ(LngStr(42), "42");
    EXPECT_EQ(LngStr(0), "0");
    // Positions count from 1, so the slash ending a bare drive root is at 3. Here the backslash is
    // at position 2 and still yields 0, the same result as for an empty string.
    EXPECT_EQ(LastSlashPos(QStringLiteral("C\\data")), 0);
    EXPECT_EQ(LastSlashPos(QStringLiteral("C:\\")), 3);
    EXPECT_EQ(LastSlashPos(QStringLiteral("C:\\qelbrix\\data\\x.sxs")), 16);
    EXPECT_EQ(LastSlashPos(QString()), 0);
}

namespace {
// Select fills this by position, so the field order must stay in step with its initialiser.
struct Choice {
    int sel;
    QString molecule;
    int first;
    int last;
};
Choice Select(int sel, const QString& request, int atom, int first = -1)
{
    Choice c{sel, request, first, 0};
    SelectMolAB(c.sel, c.molecule, c.first, c.last, atom);
    return c;
}

// The request or answer named no molecule: the internal error box, and the empty choice that
// callers already handle.
void ExpectReportedEmptyChoice(const Choice& c, const char* named)
{
    // The count covers all boxes shown so far, so callers clear the list just before selecting.
    // The fatal assertion also keeps the index below from reading an empty list.
    ASSERT_EQ(plat::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::ShownMessages()[0].text, QStringLiteral("Select Str   %1    0    0    0").arg(named));
    EXPECT_EQ(c.sel, 0);
    EXPECT_TRUE(c.molecule.isEmpty());
    EXPECT_EQ(c.first, 0);
    EXPECT_EQ(c.last, 0);
    EXPECT_EQ(MolRange(1), 0);
    EXPECT_EQ(MolRange(2), 0);
}
} // namespace

TEST_F(DialogueTest, SelectMolABWithoutAQuestion)
{
    SetMolecules(6, 4);
    struct Case {
        const char* name;
        int sel;
        const char* request;
        int atom;
        const char* cmd;
        const char* batch;
        int wantSel;
        const char* wantMol;
        int wantFirst, wantLast;
    };
    // Atoms 1 to 6 are A and 7 to 10 are B, so clicks on 6 and 7 test both sides of the boundary.
    // In the last row the command outranks the preset selection, the request and the clicked atom,
    // all of which point to B.
    const Case cases[] = {
        {"clicked atom in B", 0, "", 7, "", "NAY", 2, "B", 7, 10},
        {"clicked atom in A", 0, "", 6, "", "NAY", 1, "A", 1, 6},
        {"request B", 0, "B", 0, "", "NAY", 2, "B", 7, 10},
        {"request pair", 0, "A_+_B", 0, "", "NAY", 3, "A_+_B", 1, 10},
        {"sel 3", 3, "", 0, "", "NAY", 3, "A_+_B", 1, 10},
        {"batch asks nothing", 0, "", 0, "", "YEA", 3, "A_+_B", 1, 10},
        {"MINQMS forces A", 2, "B", 9, "MINQMS", "NAY", 1, "A", 1, 6},
    };
    for (const Case& c : cases) {
        UpdateCmdStack(-1, QStringLiteral(""));
        UpdateCmdStack(1, QString::fromLatin1(c.cmd));
        BatchMode = YesNo::FromText(QString::fromLatin1(c.batch));
        // This action runs only if a question opens, which turns an unexpected dialogue into a
        // test failure.
        Do([] { ADD_FAILURE() << "no question expected"; });
        const Choice got = Select(c.sel, QString::fromLatin1(c.request), c.atom);
        // The unused action is still queued after a successful pass and must not leak into later
        // work.
        plat::ClearScriptedActions();
        EXPECT_EQ(got.sel, c.wantSel) << c.name;
        EXPECT_EQ(got.molecule, c.wantMol) << c.name;
        EXPECT_EQ(got.first, c.wantFirst) << c.name;
        EXPECT_EQ(got.last, c.wantLast) << c.name;
        EXPECT_EQ(MolRange(1), c.wantFirst) << c.name;
        EXPECT_EQ(MolRange(2), c.wantLast) << c.name;
    }
}

TEST_F(DialogueTest, SelectMolABAsksAOrBOrBoth)
{
    SetMolecules(6, 4);
    struct Case {
        const char* name;
        const char* request;
        const char* cmd;
        int click;
        const char* line1;
        const char* label5;
        int wantSel;
        const char* wantMol;
    };
    // Only the RC row offers the pair; the others leave the fifth label empty. Clicks 1, 2 and 3
    // match labels 3, 4 and 5 and become the resulting sel.
    const Case cases[] = {
        {"empty request while docking", "", "DOCK", 2, "Select molecule A, or B", "", 2, "B"},
        {"C1 becomes C2", "C1", "RC", 3, "Select molecule A, or B, or both (A_+_B)?", "A_+_B", 3, "A_+_B"},
        {"C1 under minimisation", "C1", "MINM", 1, "Select molecule A, or B", "", 1, "A"},
        {"energy of one molecule", "C2", "QMEZ", 2, "Select molecule A, or B", "", 2, "B"},
    };
    for (const Case& c : cases) {
        UpdateCmdStack(-1, QStringLiteral(""));
        UpdateCmdStack(1, QString::fromLatin1(c.cmd));
        QString line1, l3, l4, l5;
        // The label texts are captured while the question is open, so this must be queued ahead of
        // the click and OK that finish it.
        Do([&] {
            line1 = CtlText(IOCtl::Label1);
            l3 = CtlText(IOCtl::Label3);
            l4 = CtlText(IOCtl::Label4);
            l5 = CtlText(IOCtl::Label5);
        });
        ClickLabel(c.click);
        OK();
        const Choice got = Select(0, QString::fromLatin1(c.request), 0);
        EXPECT_EQ(line1, c.line1) << c.name;
        EXPECT_EQ(l3, "A") << c.name;
        EXPECT_EQ(l4, "B") << c.name;
        EXPECT_EQ(l5, c.label5) << c.name;
        EXPECT_EQ(got.sel, c.wantSel) << c.name;
        EXPECT_EQ(got.molecule, c.wantMol) << c.name;
    }
}

TEST_F(DialogueTest, SelectMolABWithoutAtomsAndWithAnUnresolvableRequest)
{
    // With no atoms loaded the choice comes back empty and silent, even though A is a valid name
    // elsewhere.
    Choice none = Select(0, QStringLiteral("A"), 0, 0);
    EXPECT_TRUE(none.molecule.isEmpty());
    EXPECT_EQ(none.first, 0);
    EXPECT_EQ(none.last, 0);
    EXPECT_TRUE(plat::ShownMessages().empty());

    SetMolecules(3, 0);
    NumMols = 0; // atoms without a molecule count: the request itself would have to name one
    plat::ClearShownMessages();
    ExpectReportedEmptyChoice(Select(0, QStringLiteral("Q"), 0, 0), "Q");
}

TEST_F(DialogueTest, SelectMolABSkipsTheFollowUpWorkOnRequest)
{
    SetMolecules(6, 4);
    // A marker value: finding it unchanged afterwards shows the follow-up work was skipped for a
    // first of -1, while the range is still published.
    LogBase = QStringLiteral("short");
    EngTableReady = 0;
    const Choice got = Select(0, QStringLiteral("B"), 0, -1);
    EXPECT_EQ(LogBase, "short");
    EXPECT_EQ(MolRange(1), 7);
    EXPECT_EQ(MolRange(2), 10);
    EXPECT_EQ(got.sel, 2);
}

TEST_F(DialogueTest, SelectMolABReportsAnAnswerThatNamesNoMoleculeAndTheCommandGoesOn)
{
    SetMolecules(6, 4);
    UpdateCmdStack(1, QStringLiteral("DOCK"));
    // The idle box was clicked for typing before the command asked: the typed line names no
    // molecule, so it is refused and, with nobody left to answer, nothing is chosen.
    IOInputMode = Yea;
    Answer("Q");
    plat::ClearShownMessages();
    // The box quotes an empty name rather than Q, since the refused line never becomes the choice.
    // A bad name passed in as the request is quoted instead.
    ExpectReportedEmptyChoice(Select(0, QString(), 0, 0), "");
    EXPECT_EQ(CurCmd, "DOCK") << "the command is still there to end itself";
    EXPECT_EQ(NumAtoms, 10) << "nothing of the model is touched";
}
