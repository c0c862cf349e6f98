// The display-mode dialogue: ball-and-stick or covalent-radius spheres, opaque or translucent, per
// molecule; and the option codes that open it.
#include "DrawFixture.h"
#include "display/DisplayState.h"
#include "dialogue/DialogueState.h"

#include "dialogue/CommandStack.h"
#include "app/QbForm1.h"
#include "display/DisplaySettings.h"
#include "model/SettingsState.h"

namespace {

using namespace qb;
using qtest::DrawFixture;

// Each test queues its answers first and then runs the dialogue, which takes them in order: mode,
// then sphere style, then OK. Anything to be seen while a prompt is up has to be read inside a Do
// action queued between them.
class DisplayModeTest : public DrawFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs InitGlobals, so the form and the starting flags come after it.
        DrawFixture::SetUp();
        LoadForm1();
        UpdateCmdStack(-1, QStringLiteral(""));
        CovRadMode = Nay;
        ColourStyle = Yea;
        // A logo extension left over from elsewhere would make code "C" toggle its flag instead of
        // opening the dialogue.
        LogoExt.clear();
    }
    void TearDown() override
    {
        DiscardForm1();
        DrawFixture::TearDown();
    }
    // Expects NumAtoms to be 0, because the split after atom 2 counts from the start of the
    // tables: atoms 1 and 2 form molecule A, 3 and 4 molecule B. Any count other than 1 gives two
    // molecules, and only the one-molecule branch also fixes the picture scale.
    void Molecules(int count)
    {
        AddAtom("C", 1, -3, 0, 0);
        AddAtom("C", 1, -1.5, 0, 0);
        if (count == 1) {
            OneMolecule();
            return;
        }
        AddAtom("O", 6, 1.5, 0, 0);
        AddAtom("O", 6, 3, 0, 0);
        TwoMoleculesAt(2);
    }
    static QString Line1() { return Form1()->Label1->text(); }
    static QString Line2() { return Form1()->Label2->text(); }
    // An empty third caption still leaves its bar, so two choices read as "DR-A|CR-A|".
    static QString Captions()
    {
        return Form1()->Label3->text() + "|" + Form1()->Label4->text() + "|" + Form1()->Label5->text();
    }
};

TEST_F(DisplayModeTest, AnswersSetTheRadiusModeAndSphereStylePerMolecule)
{
    struct Case {
        int molecules;
        const char* answer;  // the mode answer, typed
        int style;           // the style answer: 1 "O", 2 "T" (information mode: labels only)
        const char* radiusA;
        const char* radiusB;
        const char* styleA;
        const char* styleB;
        const char* covRadMode;
        const char* colourStyle;
    };
    // An answer that switches the mode for one molecule limits the style to that molecule too:
    // "CR-A" with "T" gives V and T for A, while B stays at v and O. Where no switch is made, the
    // style goes to both, as "DR-A" with "T" gives T and T. ColourStyle ends as YEA after "O" and
    // NAY after "T".
    const Case cases[] = {
        // The current mode counts as KEEP: nothing changes; "O" then applies to both molecules.
        {1, "DR-A", 2, "v", "v", "T", "T", "NAY", "NAY"},
        {1, "CR-A", 2, "V", "v", "T", "O", "YEA", "NAY"},
        {2, "cr-b", 2, "v", "V", "O", "T", "YEA", "NAY"},
        {2, "CR-BOTH", 1, "V", "V", "O", "O", "YEA", "YEA"},
        // A typed KEEP is not the current mode's letters, but what follows it names no molecule.
        {2, "keep", 1, "v", "v", "O", "O", "NAY", "YEA"},
    };
    for (const Case& c : cases) {
        NumAtoms = 0;
        Molecules(c.molecules);
        CovRadMode = Nay;
        ColourStyle = Yea;
        // Both slots are reset even for a single molecule, since every row also checks the second
        // one.
        for (int m = 1; m <= 2; ++m) {
            MolDrawStyle(1, m) = QStringLiteral("v");
            MolDrawStyle(2, m) = QStringLiteral("O");
        }
        Answer(QString::fromLatin1(c.answer));
        ClickLabel(c.style);
        OK();
        DisplayModeDlg();
        const std::string tag = std::to_string(c.molecules) + " " + c.answer;
        EXPECT_EQ(MolDrawStyle(1, 1), QString(c.radiusA)) << tag;
        EXPECT_EQ(MolDrawStyle(1, 2), QString(c.radiusB)) << tag;
        EXPECT_EQ(MolDrawStyle(2, 1), QString(c.styleA)) << tag;
        EXPECT_EQ(MolDrawStyle(2, 2), QString(c.styleB)) << tag;
        EXPECT_EQ(CovRadMode.Text(), QString::fromLatin1(c.covRadMode)) << tag;
        EXPECT_EQ(ColourStyle.Text(), QString::fromLatin1(c.colourStyle)) << tag;
        // The command is "CRDMC" while the dialogue asks and must be empty again once it returns.
        EXPECT_EQ(CurCmd, QString()) << tag;
    }
}

TEST_F(DisplayModeTest, PromptsForOneAndTwoMolecules)
{
    struct Case {
        int molecules;
        const char* covRadMode;
        const char* line1;
        const char* line2;
        const char* captions;
    };
    const Case cases[] = {
        {1, "NAY", "Now in Display Radius (DR) mode. Show Covalent Radius (CR) mode?", "", "DR-A|CR-A|"},
        {1, "YEA", "Now in Covalent Radius (CR) mode. Show Display Radius (DR) mode?", "", "CR-A|DR-A|"},
        {2, "NAY", "Now in Display Radius (DR) mode. Show Covalent Radius (CR) mode?",
         "To retain the current settings, enter KEEP in the I/O BOX and then press {ENTER}.", "CR-A|CR-B|CR-BOTH"},
    };
    for (const Case& c : cases) {
        NumAtoms = 0;
        Molecules(c.molecules);
        // The starting mode decides the wording, and with one molecule also the caption order: the
        // current mode's choice comes first.
        CovRadMode = YesNo::FromText(QString::fromLatin1(c.covRadMode));
        QString line1, line2, captions, styleLine1, styleLine2, styleCaptions, command;
        Do([&] {
            line1 = Line1();
            line2 = Line2();
            captions = Captions();
            command = CurCmd;
        });
        // KEEP moves on to the style question without changing the mode, so the next action reads
        // the second prompt.
        Answer(QStringLiteral("KEEP"));
        Do([&] {
            styleLine1 = Line1();
            styleLine2 = Line2();
            styleCaptions = Captions();
        });
        ClickLabel(1);
        OK();
        DisplayModeDlg();
        EXPECT_EQ(line1, QString(c.line1));
        EXPECT_EQ(line2, QString(c.line2));
        EXPECT_EQ(captions, QString(c.captions));
        EXPECT_EQ(command, QStringLiteral("CRDMC"));
        EXPECT_EQ(styleLine1, QStringLiteral("Show the atoms as Opaque spheres, or Translucent spheres."));
        EXPECT_EQ(styleLine2, QStringLiteral("The default is Opaque spheres."));
        EXPECT_EQ(styleCaptions, QStringLiteral("O|T|"));
    }
}

TEST_F(DisplayModeTest, SpheresAreDrawnAfterTheSwitch)
{
    Molecules(1);
    Answer(QStringLiteral("CR-A"));
    ClickLabel(1);
    OK();
    DisplayModeDlg();
    // A covalent-radius sphere reaches well beyond the ball-and-stick disc.
    const double beyondDisc = AtomRadScale * DispRad(1) + 0.2;
    EXPECT_NE(At(-3, beyondDisc), 0);
    // The test calls no drawing function itself, so the two atoms listed here come from the redraw
    // made by the dialogue.
    EXPECT_EQ(LastDrawOrder().size(), 2u);
}

TEST_F(DisplayModeTest, CodesVAndCOpenTheDialogueOnlyWithAMolecule)
{
    // Without atoms, "V" and "C" toggle their flags directly.
    SetDisplayOption(QStringLiteral("V"));
    EXPECT_EQ(CovRadMode, Yea);
    SetDisplayOption(QStringLiteral("C"));
    EXPECT_EQ(ColourStyle, Nay);
    // With the start-up logo shown, "C" still toggles.
    Molecules(1);
    LogoExt = QStringLiteral(".lxs");
    SetDisplayOption(QStringLiteral("C"));
    EXPECT_EQ(ColourStyle, Yea);
    LogoExt.clear();

    // With a molecule, "C" asks; the settings window stays hidden while it does.
    CovRadMode = Nay;
    QWidget settings;
    settings.setObjectName(QStringLiteral("QbForm2"));
    settings.show();
    bool hiddenDuring = false;
    // The flag starts false, so it can only become true if the dialogue really ran this action
    // with the window hidden.
    Do([&] { hiddenDuring = !settings.isVisible(); });
    Answer(QStringLiteral("CR-A"));
    ClickLabel(2);  // "T"
    OK();
    // A variable is passed because the call writes back to it: "C" is replaced by the whole option
    // string, whose fifth letter is then "c".
    QString code = QStringLiteral("C");
    SetDisplayOption(code);
    EXPECT_TRUE(hiddenDuring);
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(MolDrawStyle(1, 1), QStringLiteral("V"));
    // A plain toggle from Yea would also end at Nay, so it is the V above that shows the answers
    // were used.
    EXPECT_EQ(ColourStyle, Nay);
    EXPECT_EQ(code, OptionLetterString());
    EXPECT_EQ(code.mid(4, 1), QStringLiteral("c"));
}

} // namespace
