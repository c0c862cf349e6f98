// The review of a transition-state model before its energy is calculated, from the Energy menu:
// ethane drawn with its C-C bond at 1.75 Angstrom holds one partial bond, which the picture draws
// dashed, green while it is to be made and red once it is to be broken. The chemist answers the
// review, picks the bond's end in the picture, and the energy follows the instruction chosen.
#include "loading/LoadingWorld.h"

#include "analysis/PartialBonds.h"
#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "display/AtomDraw.h"
#include "model/Globals.h"
#include "platform/PictureBox.h"
#include "platform/UiEvents.h"

#include <QTimer>

#include <map>
#include <string>

using namespace loadtest;

namespace {

const QString kTsEthane = QStringLiteral("C:\\work\\tsethane.sxs");
const QString kReview1 = QStringLiteral("Review the bonding outcome before calculating the energy of a Transition State model.");
const QString kReview2 = QStringLiteral("Green bonds will be made, and red bonds broken. Is the structure OK?");
const QString kSelect = QStringLiteral("Now, select the atom, hence bond, to modify.");

// How the partial bond C1-C2 is drawn: the colour of its dashes, or what else was found.
enum class Look { Green, Red, Other };

class TransitionStateReview : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        WriteBytes(kTsEthane, "0,0,0,\"C\",1\r\n1.75,0,0,\"C\",1\r\n-0.363,-1.028,0,\"H\",1\r\n-0.363,0.514,0.89,\"H\",1\r\n"
                              "-0.363,0.514,-0.89,\"H\",1\r\n2.113,1.028,0,\"H\",1\r\n2.113,-0.514,0.89,\"H\",1\r\n"
                              "2.113,-0.514,-0.89,\"H\",1\r\n1,0,0,\"#tsethane\",0\r\n");
        LoadByMenu(kTsEthane);
    }
    void TearDown() override
    {
        qb::UpdateCmdStack(-1, QString());
        LoadingWorld::TearDown();
    }
    // Whether a pixel is `colour` laid over the black background with some share (the dashes are
    // antialiased), each channel within one step of that share.
    static bool Shows(int pixel, int colour)
    {
        if (pixel <= 0) return false;
        const int r = plat::PackedRed(colour), g = plat::PackedGreen(colour);
        const int pr = plat::PackedRed(pixel), pg = plat::PackedGreen(pixel), pb = (pixel >> 16) & 0xFF;
        const double share = double(std::max(pr, pg)) / std::max(r, g);
        return pb == 0 && share > 0.3 && share <= 1.0 && std::abs(pr - share * r) <= 1.5 && std::abs(pg - share * g) <= 1.5;
    }
    // The drawn middle of the bond, clear of both discs C1-C2: its dashes all of one TS colour, with gaps between.
    static Look BondLook()
    {
        plat::PictureBox& pic = *qb::Form1()->Picture1;
        int green = 0, red = 0, other = 0, gaps = 0;
        for (int k = 30; k <= 70; ++k) {
            const double t = k / 100.0;
            const QPointF p = pic.toPixel(qb::AtomX(1) + t * (qb::AtomX(2) - qb::AtomX(1)),
                                          qb::AtomY(1) + t * (qb::AtomY(2) - qb::AtomY(1)));
            const int c = pic.pixelAt(int(p.x()), int(p.y()));
            if (c == 0) ++gaps;
            else if (Shows(c, qb::BondColTSEven)) ++green;
            else if (Shows(c, qb::BondColTSOdd)) ++red;
            else ++other;
        }
        if (gaps == 0 || other > 0) return Look::Other;
        return green > 15 && red == 0 ? Look::Green : red > 15 && green == 0 ? Look::Red : Look::Other;
    }
    // The chemist clicks C1 in the picture once the review asks for an atom; `clicks` counts it.
    static void PickC1WhenAsked(QTimer& user, int& clicks)
    {
        QObject::connect(&user, &QTimer::timeout, [&clicks] {
            if (clicks > 0 || Label1() != kSelect || qb::CurCmd != QLatin1String("FixTS")) return;
            ++clicks;
            plat::PictureBox& pic = *qb::Form1()->Picture1;
            plat::ClickWidget(&pic, Qt::LeftButton, pic.toPixel(qb::AtomX(1), qb::AtomY(1)).toPoint());
        });
    }
    // Energy > Calculate with the review answered: the bond changed, C1 picked (the clicks on it
    // counted), "Break" chosen and the structure taken.
    static int CalculateBreakingAtC1()
    {
        QTimer user;
        int clicks = 0;
        PickC1WhenAsked(user, clicks);
        Choose(2); // "No": change a bond
        Choose(1); // "OK" to the instructions
        Choose(1); // "Break", once C1 is picked
        Choose(1); // "Yes"
        user.start(1);
        RunMenu("mnuEngyMsr");
        user.stop();
        return clicks;
    }
};

const char* Name(Look l) { return l == Look::Green ? "green" : l == Look::Red ? "red" : "other"; }

// Energy > Calculate asks for the review first. "Yes" takes the bond as drawn (green: to be
// made); "No" leads to the picking of an atom, where the chosen designation is kept ("Break":
// red, the bond stretched towards an ordinary single bond) or the instruction left ("Exit"). The
// review is asked once: a second Calculate gives the same energy without a question.
TEST_F(TransitionStateReview, TheAnswersSetWhatTheBondIsAndTheEnergyFollows)
{
    ASSERT_EQ(qb::NumAtoms, 8);
    ASSERT_EQ(qb::TSBond(1, 0, 0), 1);
    const struct Case {
        const char* name;
        const char* designation; // picked at C1 after "No"; nullptr: "Yes" at once
        Look before, after;
        int valueC1;             // the instruction value of C1 (C2 keeps 1)
    } cases[] = {
        {"yes at once", nullptr, Look::Green, Look::Green, 1},
        {"broken", "Break", Look::Green, Look::Red, 2},
        {"left as it was", "Exit", Look::Green, Look::Green, 1},
    };
    std::map<std::string, double> energy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) != "yes at once") {
            Choose(1); // "No": no save
            RunMenu("mnuStrClr");
            LoadByMenu(kTsEthane);
        }
        ASSERT_EQ(qb::TSReviewed, qb::Nay);
        QStringList seen;
        Look first = Look::Other, second = Look::Other;
        Do([&] {
            seen << qb::Prompt(1) + "|" + qb::Prompt(2);
            first = BondLook();
        });
        QTimer user;
        int clicks = 0;
        PickC1WhenAsked(user, clicks);
        if (c.designation) {
            Choose(2); // "No"
            Do([&] { seen << qb::Prompt(1) + "|" + qb::Prompt(2) + "|" + qb::IOHint; });
            Choose(1); // "OK" to the instructions
            Do([&] { seen << qb::Prompt(1) + "|" + qb::Prompt(2) + "|" + qb::Prompt(3) + "|" + qb::Prompt(4) + "|" + qb::Prompt(5); });
            Choose(std::string(c.designation) == "Break" ? 1 : 3);
            Do([&] {
                seen << qb::Prompt(1) + "|" + qb::Prompt(2);
                second = BondLook();
            });
            user.start(1);
        }
        Choose(1); // "Yes"
        RunMenu("mnuEngyMsr");
        user.stop();
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        EXPECT_EQ(Name(first), std::string(Name(c.before)));
        QStringList want{kReview1 + "|" + kReview2};
        if (c.designation) {
            EXPECT_EQ(clicks, 1);
            want << QStringLiteral("To change a TS bond's status, select an appropriate atom bearing only one TS bond."
                                   "|Do not select a central atom, or one bearing two TS bonds (as in an Sn2 process)."
                                   "|Always start with terminal/outer atoms, on the edge of the transition state system.")
                 << QStringLiteral("The bond selected bears instructions to - Make|Select the new designation, or exit"
                                   "|Break|Make|Exit")
                 << kReview1 + "|" + kReview2;
            EXPECT_EQ(Name(second), std::string(Name(c.after)));
        }
        EXPECT_EQ(seen, want);
        // The instruction values as the review left them, and the picture after the calculation.
        EXPECT_EQ(qb::TSBond(1, 1, 0) == 1 ? qb::TSBond(1, 1, 1) : qb::TSBond(1, 2, 1), c.valueC1);
        EXPECT_EQ(qb::TSBond(1, 1, 0) == 2 ? qb::TSBond(1, 1, 1) : qb::TSBond(1, 2, 1), 1);
        EXPECT_EQ(Name(BondLook()), std::string(Name(c.after)));
        EXPECT_EQ(qb::TSReviewed, qb::Yea);
        EXPECT_TRUE(Label1().startsWith(QStringLiteral("The current molecular strain energy :"))) << Label1().toStdString();
        const double e = qb::MolEnergy(1, 1);
        energy[c.name] = e;
        // Reviewed once: the next calculation asks nothing and gives the same energy.
        QString again;
        Do([&] { again = qb::Prompt(1) + "|" + qb::Prompt(2); });
        RunMenu("mnuEngyMsr");
        EXPECT_FALSE(again.startsWith(kReview1)) << again.toStdString();
        EXPECT_DOUBLE_EQ(qb::MolEnergy(1, 1), e);
    }
    // Left alone the instruction gives the energy of "Yes"; a bond to be broken is held to the
    // ordinary single-bond length, which its 1.75 Angstrom strains far more than the longer length
    // of a bond being made.
    EXPECT_DOUBLE_EQ(energy["left as it was"], energy["yes at once"]);
    EXPECT_GT(energy["broken"], energy["yes at once"] + 5.0);
}

// CONTINUE clicked while nothing runs (the chemist dismisses a message with it) stops nothing: the
// review asked next still waits for the atom the chemist picks, and the bond is broken as chosen.
TEST_F(TransitionStateReview, AContinueClickedWhileIdleDoesNotCutTheNextReviewShort)
{
    ASSERT_EQ(qb::TSReviewed, qb::Nay);
    ClickWidget(qb::Form1()->Command1);
    Settle();
    const int clicks = CalculateBreakingAtC1();
    EXPECT_EQ(clicks, 1) << "the review waited for the pick";
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(qb::TSReviewed, qb::Yea);
    EXPECT_EQ(Name(BondLook()), std::string(Name(Look::Red)));
}

// A partial bond the chemist chose to break, found beyond the reach of a single bond while a
// minimisation sweeps the structure, is broken there: the bonding is made again from the
// distances, and the run goes on with two molecules' worth of bonds.
TEST_F(TransitionStateReview, APartialBondPulledBeyondASingleBondsReachIsBroken)
{
    const int clicks = CalculateBreakingAtC1();
    ASSERT_EQ(clicks, 1);
    ASSERT_EQ(qb::TSReviewed, qb::Yea);
    ASSERT_EQ(Name(BondLook()), std::string(Name(Look::Red)));
    const auto partners = [](int a, int b) {
        for (int s = 1; s <= qb::MaxLig && qb::Ligand(a, s) != 0; ++s)
            if (qb::Ligand(a, s) == b) return true;
        return false;
    };
    ASSERT_TRUE(partners(1, 2));
    // C2 and its hydrogens drawn 1.5 Angstrom further out along the bond.
    for (int a : {2, 6, 7, 8})
        qb::AtomX(a) += 1.5;
    // The transition-state mode, as the chemist chose it while the carbons were still close (the
    // mode is asked once, and drawn this far apart they would be taken for a one-electron bond).
    qb::TSBond(3, 0, 1) = 2;
    qb::OneElecMode = 2;
    Do([] {});
    Key(13);   // the energy before the run
    Choose(1); // "Special"
    RunMenu("mnuEngyMol");
    // Two methyls, each a hydrogen short: no carbon has a carbon partner. (Held as a bond, the
    // single bond's pull would have brought the carbons back together into ethane.)
    int carbons = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        if (qb::AtomSym(a) != QLatin1String("C")) continue;
        ++carbons;
        for (int b = 1; b <= qb::NumAtoms; ++b)
            if (b != a && qb::AtomSym(b) == QLatin1String("C"))
                EXPECT_FALSE(partners(a, b)) << a << "-" << b;
    }
    EXPECT_EQ(carbons, 2);
    EXPECT_NE(qb::Elaborated(1), qb::YeaStr);
}

} // namespace
