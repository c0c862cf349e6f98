// The molecule builder driven as a chemist drives it: Construction > "Create or Modify a Molecule",
// elements typed or clicked in the atomic table, directions and CREATE clicked on the panel, the
// next-atom questions answered in the I/O BOX; and the atomic table under Tools.
#include "harness/Geometry.h"
#include "loading/LoadingWorld.h"
#include "loading/ZLines.h"
#include "harness/MainWindowView.h"

#include "analysis/BondWindows.h"
#include "app/QbForm1.h"
#include "app/Welcome.h"
#include "construct/ConstructState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/NumberHelpers.h"
#include "analysis/Measure.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/StartupState.h"
#include "model/Rounding.h"
#include "model/SettingsState.h"
#include "ui/AtomicTable.h"
#include "ui/BuilderPanel.h"
#include "ui/MovementPanel.h"
#include "display/Redisplay.h"
#include "platform/PictureBox.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"
#include "platform/UiEvents.h"
#include "model/ModelState.h"
#include "model/RunStop.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace loadtest;

namespace {

using geom::Dist;

bool Bonded(int a, int b)
{
    for (int s = 1; s <= qb::MaxLig; ++s)
        if (qb::Ligand(a, s) == b) return true;
    return false;
}

class BuilderTest : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        qb::BeginnerMode = qb::Nay;
    }
    void TearDown() override
    {
        if (qb::Form4()) qb::Form4()->close();
        qb::UnloadAtomicTable();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LoadingWorld::TearDown();
    }
    static qb::QbForm4& Panel() { return *qb::Form4(); }
    // Structure > "Clear the Memory" when atoms are loaded, without the reload it offers.
    static void ClearMemory()
    {
        if (qb::NumAtoms == 0) return;
        Choose(1); // "No": no reload
        qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
        Settle();
    }
    static qb::BuilderFields& Fields() { return qb::ConstructSt().Builder; }

    // Opens the builder on an empty model, answering the first atom's element.
    static void Open(const QString& firstElement)
    {
        Answer(firstElement);
        qb::Form1()->MenuItem(QStringLiteral("mnuConstDrw"))->trigger();
        Settle();
    }
    // Records the two prompt lines of the next question.
    static void Seen(const std::shared_ptr<QStringList>& seen)
    {
        Do([seen] { *seen << Label1() + QStringLiteral(" | ") + Label2(); });
    }
    // One new atom: the element typed, the direction and the boxes set, CREATE clicked, the bond
    // confirmed, and the next-atom questions answered (resume atom, then any reference atoms).
    static void Create(const QString& element, int direction, const QString& length, const QString& angle,
                       const QString& torsion, const QStringList& next)
    {
        qb::QbForm4& f = Panel();
        if (direction > 0) ClickWidget(f.Label(direction));
        f.Text1->setText(element);
        if (!length.isEmpty()) f.Text3->setText(length);
        if (!angle.isEmpty()) f.Text4->setText(angle);
        if (!torsion.isEmpty()) f.Text5->setText(torsion);
        Choose(1);  // "Yes", the new bond is OK
        for (const QString& a : next) Answer(a);
        ClickWidget(f.Label(12));
        Settle();
    }
    // Three carbons at 1.532 A and 109.47 degrees, the panel left at atom 3 as the bond atom.
    static void BentThreeCarbons()
    {
        Open(QStringLiteral("C"));
        Create(QStringLiteral("C"), 0, "1.532", "", "", {QStringLiteral("2")});
        Create(QStringLiteral("C"), 3, "1.532", "109.47", "", {QStringLiteral("3")});
    }
    static void RejectTheSecondAtom(bool inB);
    // The direction label whose turn about X, from the side of the dihedral reference, gives a
    // dihedral of the sign wanted (the frame: bond atom on X, reference in the XY plane).
    static int TwoLetters(int torsionRef, int bondAtom, int sign)
    {
        const bool up = qb::AtomY(torsionRef) > qb::AtomY(bondAtom);
        // Labels: 6 "DI", 7 "DO", 8 "UI", 9 "UO". From +Y a turn towards +Z is positive; from -Y
        // a turn towards -Z is.
        if (up) return sign > 0 ? 8 : 9;
        return sign > 0 ? 7 : 6;
    }
};

// The first atom at the anchor, the second along +X at the length typed; "lp" as a molecule's
// first atom becomes carbon; the panel's boxes and the command stack while it waits for CREATE.
TEST_F(BuilderTest, NewMoleculeStartsAtTheAnchor)
{
    Open(QStringLiteral("lp"));
    ASSERT_NE(qb::Form4(), nullptr);
    ASSERT_NE(qb::Form11(), nullptr) << "the atomic table opens beside the panel";
    EXPECT_EQ(qb::AtomSym(1), QStringLiteral("C"));
    EXPECT_EQ(qb::CurCmd, QStringLiteral("MakeM"));
    EXPECT_EQ(qb::CmdDepth, 1);
    EXPECT_EQ(Panel().Label(15)->text(), QStringLiteral("New Atom - C 1"));
    EXPECT_EQ(Panel().Text2->text(), QStringLiteral("1"));
    EXPECT_FALSE(Panel().Label(12)->isVisible()) << "no element chosen yet";
    EXPECT_DOUBLE_EQ(qb::AtomX(1), 0.02);
    EXPECT_DOUBLE_EQ(qb::AtomY(1), -0.02);
    EXPECT_DOUBLE_EQ(qb::AtomZ(1), -0.02);

    // With nothing waiting, a click on "N" fills the element box and gives the reference length.
    ClickWidget(qb::Form11()->Cell(QStringLiteral("N")));
    EXPECT_EQ(Panel().Text1->text(), QStringLiteral("N"));
    double len = -1.0;
    qb::RefBondLen(2, 1, QStringLiteral("1"), len);
    qb::RoundTo(len, 3);
    EXPECT_EQ(Panel().Text3->text(), qb::NumToStr(len));
    EXPECT_TRUE(Panel().Label(12)->isVisible());

    auto seen = std::make_shared<QStringList>();
    Choose(1);
    Seen(seen);
    Answer(QStringLiteral("Exit"));
    Answer(QString());  // the save-as dialogue takes the offered name
    Panel().Text3->setText(QStringLiteral("1.47"));
    ClickWidget(Panel().Label(12));
    Settle();
    ASSERT_EQ(seen->size(), 1);
    EXPECT_EQ(seen->at(0), QStringLiteral("The first atom of a new molecule (B) will be atom #3 | "
                                          "Start a new structure, or work on the current structure. Resume at Atom # ?"));
    EXPECT_EQ(qb::Form4(), nullptr);
    EXPECT_EQ(qb::NumAtoms, 2);
    EXPECT_NEAR(Dist(1, 2), 1.47 * qb::ModelCCLen / qb::CCRefLen(1), 1e-9);
}

// An unknown symbol typed into the element box keeps CREATE hidden and stores nothing; a symbol
// the atom data know brings it back.
TEST_F(BuilderTest, UnknownElementIsNotCreated)
{
    Open(QStringLiteral("C"));
    Panel().Text1->setText(QStringLiteral("Zz"));
    ClickWidget(Panel().Label(12));
    EXPECT_EQ(Panel().Label(15)->text(), QStringLiteral("No data"));
    EXPECT_FALSE(Panel().Label(12)->isVisible());
    EXPECT_EQ(Fields().NewAtom, 2) << "nothing placed";
    EXPECT_EQ(qb::StrLoaded, 0);
}

// An unknown symbol at the first atom's question gets "No data" and the question again.
TEST_F(BuilderTest, FirstAtomQuestionAsksAgainForAnUnknownSymbol)
{
    auto seen = std::make_shared<QStringList>();
    Answer(QStringLiteral("Qq"));
    Seen(seen);
    Open(QStringLiteral("O"));
    ASSERT_EQ(seen->size(), 1);
    EXPECT_TRUE(seen->at(0).startsWith(QStringLiteral("No data | Identify the new atom's elemental type")));
    EXPECT_EQ(qb::AtomSym(1), QStringLiteral("O"));
}

// Chair cyclohexane: six carbons at 1.532 A and 109.47 degrees, ring dihedrals alternating.
TEST_F(BuilderTest, ChairCyclohexaneCloses)
{
    Open(QStringLiteral("C"));
    Create(QStringLiteral("C"), 0, "1.532", "", "", {QStringLiteral("2")});
    Create(QStringLiteral("C"), 3, "1.532", "109.47", "", {QStringLiteral("3")});
    int sign = 1;
    for (int k = 4; k <= 6; ++k) {
        const int bond = Fields().BondAtom;
        const int label = TwoLetters(Fields().TorsionRefAtom, bond, sign);
        const QStringList next = k < 6 ? QStringList{QString::number(k)} : QStringList{QStringLiteral("Exit"), QString()};
        Create(QStringLiteral("C"), label, "1.532", "109.47", "60", next);
        sign = -sign;
    }
    ASSERT_EQ(qb::NumAtoms, 6);
    EXPECT_NEAR(Dist(6, 1) * qb::CCRefLen(1) / qb::ModelCCLen, 1.532, 0.001);
    EXPECT_TRUE(Bonded(6, 1)) << "the analysis finds the ring";
    for (int a = 1; a <= 6; ++a) EXPECT_EQ(geom::PartnerCount(a), 2) << a;
}

// Benzene: six carbons with the code "2#" and 120 degrees, turning one way round; the analysis
// finds the closing bond and the ring is flat.
TEST_F(BuilderTest, BenzeneClosesFlat)
{
    Open(QStringLiteral("C"));
    ClickWidget(Panel().Label(39));  // "2#"
    Create(QStringLiteral("C"), 0, "1.40", "", "", {QStringLiteral("2")});
    Create(QStringLiteral("C"), 3, "1.40", "120", "", {QStringLiteral("3")});
    for (int k = 4; k <= 6; ++k) {
        const bool up = qb::AtomY(Fields().TorsionRefAtom) > qb::AtomY(Fields().BondAtom);
        const QStringList next = k < 6 ? QStringList{QString::number(k)} : QStringList{QStringLiteral("Exit"), QString()};
        EXPECT_EQ(Panel().Text2->text(), QStringLiteral("2#"));
        Create(QStringLiteral("C"), up ? 3 : 2, "1.40", "120", "", next);
    }
    ASSERT_EQ(qb::NumAtoms, 6);
    EXPECT_TRUE(Bonded(6, 1));
    // Distances of every atom from the plane of atoms 1, 2 and 3.
    const double ux = qb::AtomX(2) - qb::AtomX(1), uy = qb::AtomY(2) - qb::AtomY(1), uz = qb::AtomZ(2) - qb::AtomZ(1);
    const double vx = qb::AtomX(3) - qb::AtomX(1), vy = qb::AtomY(3) - qb::AtomY(1), vz = qb::AtomZ(3) - qb::AtomZ(1);
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double n = std::hypot(nx, ny, nz);
    for (int a = 4; a <= 6; ++a) {
        const double d = ((qb::AtomX(a) - qb::AtomX(1)) * nx + (qb::AtomY(a) - qb::AtomY(1)) * ny +
                          (qb::AtomZ(a) - qb::AtomZ(1)) * nz) / n;
        EXPECT_LT(std::fabs(d) * qb::CCRefLen(1) / qb::ModelCCLen, 0.01) << a;
    }
}

// Isobutane from propane: resuming at the middle carbon asks for the adjacent reference atom; a
// resume answer that names no atom is asked again and adds nothing; "No" to the new bond keeps
// nothing of it.
TEST_F(BuilderTest, ResumeQuestions)
{
    Open(QStringLiteral("C"));
    Create(QStringLiteral("C"), 0, "1.532", "", "", {QStringLiteral("2")});
    auto seen = std::make_shared<QStringList>();
    qb::QbForm4& p = Panel();
    ClickWidget(p.Label(3));
    p.Text1->setText(QStringLiteral("C"));
    p.Text4->setText(QStringLiteral("109.47"));
    Choose(1);
    Answer(QStringLiteral("17"));  // no such atom: asked again
    Seen(seen);
    Answer(QStringLiteral("2"));
    Seen(seen);
    Answer(QStringLiteral("1"));
    ClickWidget(p.Label(12));
    Settle();
    ASSERT_EQ(seen->size(), 2);
    EXPECT_TRUE(seen->at(0).endsWith(QStringLiteral("Resume at Atom # ?")));
    EXPECT_EQ(seen->at(1), QStringLiteral("Left- or Right-Click on, or enter the number of, the adjacent reference Atom. | "));
    EXPECT_EQ(qb::NumAtoms, 3);
    EXPECT_EQ(Fields().NewAtom, 4);

    // A rejected bond: the atom count stays.
    qb::QbForm4& f = Panel();
    ClickWidget(f.Label(8));
    f.Text1->setText(QStringLiteral("C"));
    Choose(2);  // "No"
    Answer(QStringLiteral("2"));
    Answer(QStringLiteral("1"));
    ClickWidget(f.Label(12));
    Settle();
    EXPECT_EQ(qb::NumAtoms, 3);

    Create(QStringLiteral("C"), 8, "1.532", "109.47", "120", {QStringLiteral("Exit"), QString()});
    ASSERT_EQ(qb::NumAtoms, 4);
    for (int a = 1; a <= 4; ++a)
        if (a != 2) EXPECT_TRUE(Bonded(2, a)) << a;
    EXPECT_EQ(geom::PartnerCount(2), 3);
}

// EXIT saves the molecule built as data\temp\NewDrawMol.sxs (made again when removed), which loads
// back with the same bonds; the bond pattern and the atom numbers are as before opening.
TEST_F(BuilderTest, ExitSavesTheNewMolecule)
{
    qb::ShowNumbers = qb::Yea;
    const QString pattern = qb::BondPattern;
    Open(QStringLiteral("C"));
    EXPECT_EQ(qb::ShowNumbers, qb::Nay) << "numbers are hidden while the panel is open";
    Create(QStringLiteral("C"), 0, "1.532", "", "", {QStringLiteral("2")});
    // The save offers the new molecule's file; nobody is left to answer, so O K takes it.
    Create(QStringLiteral("O"), 3, "1.43", "109.47", "", {QStringLiteral("Exit")});
    EXPECT_EQ(qb::Form4(), nullptr);
    EXPECT_EQ(qb::Form11(), nullptr);
    const QString file = qb::ProgDrive + QStringLiteral("\\qelbrix\\data\\temp\\NewDrawMol.sxs");
    EXPECT_EQ(qb::MolFile(1).toLower(), file.toLower());
    ASSERT_TRUE(Exists(file));
    EXPECT_EQ(qb::StrUnsaved, 2);
    EXPECT_EQ(qb::ShowNumbers, qb::Yea);
    EXPECT_EQ(qb::BondPattern, pattern);
    EXPECT_EQ(qb::CmdDepth, 0);
    std::vector<int> partners;
    for (int a = 1; a <= qb::NumAtoms; ++a) partners.push_back(geom::PartnerCount(a));
    const int count = qb::NumAtoms;

    LoadByMenu(file);
    ASSERT_EQ(qb::NumAtoms, count);
    for (int a = 1; a <= count; ++a) EXPECT_EQ(geom::PartnerCount(a), partners[a - 1]) << a;
}

// In a fresh session the welcome display turns its logo molecule and empties the memory; the
// molecule built next is compared, at the rename question, with nothing of the logo's.
TEST_F(BuilderTest, TheRenameQuestionOfAFreshSessionKnowsNoEarlierFormula)
{
    qb::LogoFile = QStringLiteral("QbLogo.lxs");
    qb::LogoExt = QStringLiteral(".lxs");
    WriteStructure(qb::ProgDrive + qb::ProgFolder + "\\QbLogo.lxs", Ethanol(), "logo");
    qb::WelcomeFFTest();
    ASSERT_EQ(qb::NumAtoms, 0);
    Open(QStringLiteral("C"));
    Create(QStringLiteral("C"), 0, "1.532", "", "", {QStringLiteral("2")});
    Create(QStringLiteral("C"), 3, "1.532", "109.47", "", {QStringLiteral("Exit")});
    ASSERT_EQ(qb::NumAtoms, 3);
    ASSERT_EQ(qb::StrUnsaved, 2);
    // Structure > Load asks about the unsaved structure first; "No", and the load is left.
    QString asked;
    Do([&] { asked = Label1(); });
    Choose(2);
    Answer(QStringLiteral("Escape"));
    qb::Form1()->MenuItem(QStringLiteral("mnuStrLoad"))->trigger();
    Settle();
    EXPECT_TRUE(asked.startsWith(QStringLiteral("The molecular structure was changed.  C3"))) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("O1"))) << asked.toStdString();
}

// A new molecule left at its first resume question is saved as any other: whether the question
// is left with "Exit" or with an element clicked in the atomic table (which names no atom), EXIT
// writes data\temp\NewDrawMol.sxs with both atoms, in a fresh session as after an earlier build.
TEST_F(BuilderTest, LeavingTheFirstResumeQuestionSavesTheNewMolecule)
{
    const QString file = qb::ProgDrive + QStringLiteral("\\qelbrix\\data\\temp\\NewDrawMol.sxs");
    const struct {
        const char* name;
        const char* earlierName; // the molecule name an earlier build left behind
        bool clickElement;       // an element clicked in the table, or "Exit" typed
    } cases[] = {{"element clicked", "", true}, {"Exit typed", "", false}, {"after a build of B", "B", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearMemory();
        QFile::remove(Host(file));
        Fields().BuildMolName = QString::fromLatin1(c.earlierName);
        Open(QStringLiteral("C"));
        qb::QbForm4& f = Panel();
        f.Text1->setText(QStringLiteral("C"));
        Choose(1); // "Yes", the new bond is OK
        if (c.clickElement)
            Do([] { ClickWidget(qb::Form11()->Cell(QStringLiteral("C"))); });
        else
            Answer(QStringLiteral("Exit"));
        // The save offers the new molecule's file; nobody is left to answer, so O K takes it.
        ClickWidget(f.Label(12));
        Settle();
        EXPECT_EQ(qb::Form4(), nullptr);
        ASSERT_EQ(qb::NumAtoms, 2);
        EXPECT_EQ(qb::MolFile(1).toLower(), file.toLower());
        ASSERT_TRUE(Exists(file));
        EXPECT_EQ(qb::StrUnsaved, 2);
        const QStringList lines = ReadLines(file);
        EXPECT_EQ(lines.size(), 3) << "two atoms and the trailer";
    }
}

// The cells of the atomic table: 69 of them, each at its row and column, in its colour class.
TEST_F(BuilderTest, AtomicTableCells)
{
    const auto& cells = qb::AtomicTableCells();
    ASSERT_EQ(cells.size(), 69u);
    struct Case {
        const char* sym;
        int top, column, rgb;
    };
    const Case cases[] = {
        {"Li", 120, 0, qb::Rgb(192, 255, 255)}, {"C", 120, 13, qb::Rgb(255, 224, 192)},
        {"H", 240, 5, qb::Rgb(255, 224, 192)},  {"lp", 240, 7, qb::Rgb(255, 255, 192)},
        {"le", 240, 8, qb::Rgb(255, 255, 192)}, {"Si", 600, 13, qb::Rgb(255, 192, 255)},
        {"Fe", 1080, 7, qb::Rgb(192, 255, 255)}, {"Br", 1080, 16, qb::Rgb(255, 224, 192)},
        {"Te", 1560, 15, qb::Rgb(255, 192, 255)}, {"I", 1560, 16, qb::Rgb(255, 224, 192)},
        {"La", 2040, 2, qb::Rgb(192, 255, 255)}, {"At", 2040, 16, qb::Rgb(255, 224, 192)},
        {"Po", 2040, 15, qb::Rgb(255, 192, 255)}, {"D", 240, 6, qb::Rgb(255, 224, 192)},
    };
    for (const Case& c : cases) {
        const auto it = std::find_if(cells.begin(), cells.end(), [&](const qb::TableCell& t) { return std::string(t.sym) == c.sym; });
        ASSERT_NE(it, cells.end()) << c.sym;
        EXPECT_EQ(it->top, c.top) << c.sym;
        EXPECT_EQ(it->column, c.column) << c.sym;
        EXPECT_EQ(it->rgb, c.rgb) << c.sym;
    }
    int count = 0;
    for (const qb::TableCell& t : cells)
        count += std::count_if(cells.begin(), cells.end(), [&](const qb::TableCell& u) { return u.top == t.top && u.column == t.column; });
    EXPECT_EQ(count, 69) << "no two cells share a place";
}

// Tools > "Periodic Table Data": a click shows the element's data; the note of the high-spin
// radius for iron only; the window is modal and the command ends when it is closed.
TEST_F(BuilderTest, PeriodicTableData)
{
    auto lines = std::make_shared<QStringList>();
    QTimer::singleShot(0, [lines] {
        for (const char* sym : {"Fe", "C"}) {
            ClickWidget(qb::Form11()->Cell(QString::fromLatin1(sym)));
            *lines << Label1() << Label2();
        }
        EXPECT_EQ(qb::CurCmd, QStringLiteral("PerT"));
        qb::Form11()->close();
    });
    qb::Form1()->MenuItem(QStringLiteral("mnuToolsPerT"))->trigger();
    Settle();
    ASSERT_EQ(lines->size(), 4);
    // The installed atom data's rows: "Fe",1.32,1.83,55.845 and "C",0.766,2.55,12.011, each number
    // in the message form: a blank, then the printed number with its sign place (" 1.32"); a
    // fraction gets its zero before the point in place of the sign place.
    EXPECT_EQ(lines->at(0), QStringLiteral("Elemental Symbol - Fe    Cov. Rad. -  1.32    Electroneg. -  1.83    At. Wt. -  55.845"));
    EXPECT_EQ(lines->at(2), QStringLiteral("Elemental Symbol - C    Cov. Rad. - 0.766    Electroneg. -  2.55    At. Wt. -  12.011"));
    EXPECT_EQ(lines->at(1), QStringLiteral("The high spin state Covalent Radius."));
    EXPECT_EQ(lines->at(3), QString());
    EXPECT_EQ(qb::Form11(), nullptr);
    EXPECT_EQ(qb::CmdDepth, 0);
}

// While the user judges a new bond it is drawn in light grey and the pen is left yellow; a
// rejected bond leaves no grey behind.
TEST_F(BuilderTest, TheProposedBondIsPreviewedInGrey)
{
    Open(QStringLiteral("C"));
    qb::QbForm4& f = Panel();
    f.Text1->setText(QStringLiteral("C"));
    f.Text3->setText(QStringLiteral("1.532"));
    struct Look {
        int mid = -2, pen = -2;
    };
    auto waiting = std::make_shared<Look>();
    auto after = std::make_shared<Look>();
    const auto look = [](Look& l) {
        plat::PictureBox& pic = qb::MainPicture();
        l.mid = pic.pixel((qb::AtomX(1) + qb::AtomX(2)) / 2, (qb::AtomY(1) + qb::AtomY(2)) / 2);
        l.pen = pic.foreColor();
    };
    Do([waiting, look] { look(*waiting); });
    Choose(2);  // "No"
    ClickWidget(f.Label(12));
    Settle();
    // The panel waits for the second atom again: where it was proposed, nothing grey stays.
    look(*after);
    EXPECT_EQ(waiting->mid, qb::Rgb(192, 192, 192));
    EXPECT_EQ(waiting->pen, qb::Rgb(255, 255, 0));
    EXPECT_NE(after->mid, -2);
    EXPECT_NE(after->mid, qb::Rgb(192, 192, 192));
}

// The new atom is drawn with the structure before the bond question: the second atom of a new
// molecule and a later one both stand in the picture as discs while "Is the new bond OK?" waits.
// A rejected atom leaves the picture, and the next-atom question then offers the atom the bond
// started from, not the atom numbered before the rejected one.
TEST_F(BuilderTest, TheNewAtomIsDrawnBeforeTheBondQuestion)
{
    Open(QStringLiteral("C"));
    qtest::WatchShownPicture();
    auto covered = std::make_shared<std::vector<double>>();
    const auto look = [covered](int atom) {
        Do([covered, atom] {
            covered->push_back(qtest::CoveredNear(qb::AtomX(atom), qb::AtomY(atom), 0.15));
        });
    };
    qb::QbForm4& f = Panel();
    f.Text1->setText(QStringLiteral("C"));
    f.Text3->setText(QStringLiteral("1.532"));
    look(2);
    Choose(1);  // "Yes"
    Answer(QStringLiteral("2"));
    ClickWidget(f.Label(12));
    Settle();
    ASSERT_EQ(qb::NumAtoms, 2);
    // The third atom at atom 2; then back at atom 2 (its reference atom 1) for a fourth.
    ClickWidget(f.Label(3));
    f.Text1->setText(QStringLiteral("C"));
    f.Text4->setText(QStringLiteral("109.47"));
    look(3);
    Choose(1);
    Answer(QStringLiteral("2"));
    Answer(QStringLiteral("1"));
    ClickWidget(f.Label(12));
    Settle();
    ASSERT_EQ(qb::NumAtoms, 3);

    ClickWidget(f.Label(8));
    f.Text1->setText(QStringLiteral("O"));
    look(4);
    auto at = std::make_shared<std::pair<double, double>>();
    Do([at] { *at = {qb::AtomX(4), qb::AtomY(4)}; });
    Choose(2);  // "No"
    auto offered = std::make_shared<QString>();
    auto gone = std::make_shared<double>(-1);
    Do([offered, gone, at] {
        *offered = qtest::AnswerLabels().value(0).trimmed();
        *gone = qtest::CoveredNear(at->first, at->second, 0.15);
    });
    Answer(QStringLiteral("Exit"));
    ClickWidget(f.Label(12));
    Settle();
    ASSERT_EQ(covered->size(), 3u);
    EXPECT_GT((*covered)[0], 0.5) << "the second atom is drawn while its bond is judged";
    EXPECT_GT((*covered)[1], 0.5) << "the third atom is drawn while its bond is judged";
    EXPECT_GT((*covered)[2], 0.5) << "the fourth atom is drawn while its bond is judged";
    EXPECT_EQ(*offered, QStringLiteral("2")) << "the atom the rejected bond started from";
    EXPECT_LT(*gone, 0.5) << "the rejected atom leaves the picture";
}

// While the second atom of a new molecule is judged, its first atom is drawn as the disc it is,
// as large as the second of the same element, not as the dot that marked it alone.
TEST_F(BuilderTest, TheFirstAtomIsDrawnAsLargeAsTheSecond)
{
    Open(QStringLiteral("C"));
    qtest::WatchShownPicture();
    auto covered = std::make_shared<std::array<double, 2>>();
    qb::QbForm4& f = Panel();
    f.Text1->setText(QStringLiteral("C"));
    Do([covered] {
        for (int a = 1; a <= 2; ++a)
            (*covered)[a - 1] = qtest::CoveredNear(qb::AtomX(a), qb::AtomY(a), 0.15);
    });
    Choose(1); // "Yes"
    Answer(QStringLiteral("Exit"));
    ClickWidget(f.Label(12));
    Settle();
    EXPECT_GT((*covered)[1], 0.5) << "the second atom is a disc";
    EXPECT_GT((*covered)[0], 0.5) << "the first atom is a disc too, not a dot";
}

// "No" to the second atom of a new molecule, A or B: its first atom stays, nothing else is asked
// (there is no other atom of it to resume at), and CREATE places the second atom again.
void BuilderTest::RejectTheSecondAtom(bool inB)
{
    // A: N, then a carbon; B (after an ethane A): O, then a hydrogen.
    const int first = inB ? 3 : 1;
    const QString firstSym = inB ? QStringLiteral("O") : QStringLiteral("N");
    const QString second = inB ? QStringLiteral("H") : QStringLiteral("C");
    const double length = inB ? 0.96 : 1.47;
    if (inB) {
        Open(QStringLiteral("C"));
        Panel().Text1->setText(QStringLiteral("C"));
        Choose(1);
        Answer(QStringLiteral("3"));  // the first atom of B
        Answer(firstSym);
        ClickWidget(Panel().Label(12));
        Settle();
        ASSERT_EQ(qb::NumMols, 2);
    } else {
        Open(firstSym);
    }
    qb::QbForm4& f = Panel();
    f.Text1->setText(second);
    Choose(2);  // "No"
    // Should a question come, it is seen and left with "Exit" (and the save-as dialogue that
    // follows with the name it offers).
    auto asked = std::make_shared<QStringList>();
    Seen(asked);
    Answer(QStringLiteral("Exit"));
    Answer(QString());
    ClickWidget(f.Label(12));
    Settle();
    EXPECT_TRUE(asked->isEmpty()) << asked->join(QLatin1Char('/')).toStdString();
    plat::ClearScriptedActions();
    ASSERT_NE(qb::Form4(), nullptr);
    EXPECT_EQ(Fields().BondAtom, first);
    EXPECT_EQ(Fields().NewAtom, first + 1);
    EXPECT_EQ(qb::AtomSym(first), firstSym);
    EXPECT_EQ(f.Label(15)->text(), QStringLiteral("New Atom - ") + firstSym + plat::Str(first));
    EXPECT_TRUE(f.Label(12)->isVisible()) << "CREATE waits for the second atom";

    auto seen = std::make_shared<QStringList>();
    f.Text1->setText(second);
    f.Text3->setText(QString::number(length));
    Choose(1);  // "Yes"
    Seen(seen);
    Answer(QStringLiteral("Exit"));
    Answer(QString());  // the save-as dialogue takes the offered name
    ClickWidget(f.Label(12));
    Settle();
    ASSERT_EQ(seen->size(), 1);
    EXPECT_TRUE(seen->at(0).endsWith(QStringLiteral("Resume at Atom # ?")));
    EXPECT_EQ(qb::Form4(), nullptr);
    ASSERT_EQ(qb::NumAtoms, first + 1);
    EXPECT_EQ(qb::NumMols, inB ? 2 : 1);
    // Ordered by type: the carbon of A comes before its nitrogen, B's oxygen before its hydrogen.
    const QString pair = qb::AtomSym(first) + qb::AtomSym(first + 1);
    EXPECT_EQ(pair, inB ? QStringLiteral("OH") : QStringLiteral("CN"));
    EXPECT_TRUE(Bonded(first, first + 1));
    EXPECT_NEAR(Dist(first, first + 1), length * qb::ModelCCLen / qb::CCRefLen(1), 1e-9);
}

TEST_F(BuilderTest, RejectingTheSecondAtomOfAKeepsTheFirst) { RejectTheSecondAtom(false); }
TEST_F(BuilderTest, RejectingTheSecondAtomOfBKeepsTheFirst) { RejectTheSecondAtom(true); }

// While the builder is open the menus whose commands would change the structure under it
// (Structure with Clear the Memory, Construction, Energy, Movement) stay off, even between its
// questions; EXIT gives them back.
TEST_F(BuilderTest, TheMenusThatChangeTheStructureAreOffWhileTheBuilderIsOpen)
{
    Open(QStringLiteral("C"));
    qb::QbForm1* main = qb::Form1();
    EXPECT_EQ(qb::MenusOn, 1);
    for (QMenu* m : {main->mnuStr, main->mnuConst, main->mnuEngy, main->mnuMov})
        EXPECT_FALSE(m->menuAction()->isEnabled()) << m->objectName().toStdString();
    EXPECT_TRUE(main->mnuQuer->menuAction()->isEnabled());
    Create(QStringLiteral("C"), 0, "1.532", "", "", {QStringLiteral("Exit")});
    EXPECT_EQ(qb::Form4(), nullptr);
    for (QMenu* m : {main->mnuStr, main->mnuConst, main->mnuEngy, main->mnuMov})
        EXPECT_TRUE(m->menuAction()->isEnabled()) << m->objectName().toStdString();
}

// RESET presses its button, shows CREATE and tells how to go on; CREATE then only clears the
// status lines, and a direction chosen afterwards places the atom.
TEST_F(BuilderTest, ResetStartsTheAtomOver)
{
    Open(QStringLiteral("C"));
    Create(QStringLiteral("C"), 0, "1.532", "", "", {QStringLiteral("2")});
    qb::QbForm4& f = Panel();
    f.Text1->setText(QStringLiteral("O"));
    ClickWidget(f.Label(10));
    EXPECT_EQ(Fields().DirCode, QStringLiteral("RESET"));
    EXPECT_EQ(f.BackColour(10), qb::Rgb(0, 255, 0));
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(f.BackColour(n), qb::Rgb(255, 192, 192)) << n;
    EXPECT_TRUE(f.Label(12)->isVisible());
    EXPECT_EQ(Label1(), QStringLiteral("Click CREATE to resume"));
    EXPECT_EQ(Label2(), QStringLiteral("Then select the next new atom and the new bond direction."));
    EXPECT_EQ(qb::CtlText(qb::IOCtl::Command2), QString());

    const int queued = plat::PendingScriptedActions();
    ClickWidget(f.Label(12));
    EXPECT_EQ(plat::PendingScriptedActions(), queued) << "nothing asked";
    EXPECT_EQ(Label1(), QString());
    EXPECT_EQ(Label2(), QString());
    EXPECT_EQ(qb::NumAtoms, 2);
    EXPECT_EQ(Fields().NewAtom, 3);

    Create(QStringLiteral("O"), 3, "1.43", "109.47", "", {QStringLiteral("Exit"), QString()});
    ASSERT_EQ(qb::NumAtoms, 3);
    EXPECT_EQ(qb::AtomSym(3), QStringLiteral("O"));
    EXPECT_TRUE(Bonded(2, 3));
}

// VIEW turns the molecule a full turn about its bond atom in 36 steps; a digit key sets the pause
// ("3" gives 301 ms); afterwards CREATE and EXIT are back and the user is told how to go on.
TEST_F(BuilderTest, ViewTurnsTheModelAFullTurn)
{
    BentThreeCarbons();
    ASSERT_EQ(qb::NumAtoms, 3);
    const int bond = Fields().BondAtom;
    ASSERT_EQ(bond, 3);
    std::vector<std::array<double, 3>> rel;
    for (int a = 1; a <= 3; ++a)
        rel.push_back({qb::AtomX(a) - qb::AtomX(bond), qb::AtomY(a) - qb::AtomY(bond), qb::AtomZ(a) - qb::AtomZ(bond)});
    // The bearing of atom 1 about the turn's Y axis through the bond atom, watched during the turn.
    const auto bearing = [bond] {
        return std::atan2(qb::AtomZ(1) - qb::AtomZ(bond), qb::AtomX(1) - qb::AtomX(bond)) * 180.0 / M_PI;
    };
    ASSERT_GT(std::hypot(qb::AtomZ(1) - qb::AtomZ(bond), qb::AtomX(1) - qb::AtomX(bond)), 0.5);
    const double start = bearing();
    std::vector<double> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (qb::CurCmd == QLatin1String("VIEWY")) seen.push_back(std::remainder(bearing() - start, 360.0));
    });
    watch.start(0);
    // The user holds "3" down: a key at each of the 35 pauses between the 36 steps.
    for (int k = 0; k < 35; ++k) Key('3');
    qb::QbForm4& f = Panel();
    ClickWidget(f.Label(11));
    watch.stop();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    // Midway the molecule stood half a turn round, and every bearing seen is a whole step's.
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](double t) { return std::fabs(std::fabs(t) - 180.0) < 1e-6; }))
        << "the turn never stood half way round";
    for (double t : seen) EXPECT_NEAR(std::remainder(t, 10.0), 0.0, 1e-6) << t;
    EXPECT_EQ(f.Label(15)->text(), QStringLiteral("Rotation Pause : 301"));
    for (int a = 1; a <= 3; ++a) {
        EXPECT_NEAR(qb::AtomX(a) - qb::AtomX(bond), rel[a - 1][0], 1e-9) << a;
        EXPECT_NEAR(qb::AtomY(a) - qb::AtomY(bond), rel[a - 1][1], 1e-9) << a;
        EXPECT_NEAR(qb::AtomZ(a) - qb::AtomZ(bond), rel[a - 1][2], 1e-9) << a;
    }
    EXPECT_EQ(Fields().BuildMolName, QStringLiteral("A"));
    EXPECT_EQ(qb::CurCmd, QStringLiteral("MakeM"));
    EXPECT_TRUE(f.Label(12)->isVisible());
    EXPECT_TRUE(f.Label(14)->isVisible());
    EXPECT_EQ(Label1(), QStringLiteral("Click CREATE to resume"));
    EXPECT_EQ(Label2(), QStringLiteral("Then select the next new atom and the new bond direction."));

    // CREATE after VIEW goes on from the same bond atom.
    Create(QStringLiteral("C"), 3, "1.532", "109.47", "", {QStringLiteral("Exit"), QString()});
    ASSERT_EQ(qb::NumAtoms, 4);
    EXPECT_TRUE(Bonded(3, 4));
}

// The turn shows "Click the WAIT button to proceed." with that button beside it: its click ends the
// turn after the next step, and leaves the button working, so that the TERMINATE of a later
// auto-rotation stops it (it used to be dead: the turn went on, and the rotation never ended).
TEST_F(BuilderTest, TheWaitButtonEndsTheViewAndLeavesTheStopButtonWorking)
{
    BentThreeCarbons();
    ASSERT_EQ(qb::NumAtoms, 3);
    const int bond = Fields().BondAtom;
    // The bearing of atom 1 from the bond atom, about the Y axis of the turn.
    auto bearing = [bond] {
        return std::atan2(qb::AtomZ(1) - qb::AtomZ(bond), qb::AtomX(1) - qb::AtomX(bond)) * 180.0 / M_PI;
    };
    const double before = bearing();
    const double height = qb::AtomY(1) - qb::AtomY(bond);
    ASSERT_GT(std::hypot(qb::AtomZ(1) - qb::AtomZ(bond), qb::AtomX(1) - qb::AtomX(bond)), 0.5);

    QString offered;
    bool clickable = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (qb::CurCmd == QLatin1String("VIEWY") && offered.isEmpty() && !Label2().isEmpty()) {
            offered = Label2();
            clickable = qb::Form1()->Command1->isVisible() && qb::Form1()->Command1->isEnabled();
        }
    });
    watch.start(0);
    Continue();  // the WAIT button, clicked during the first pause
    qb::QbForm4& f = Panel();
    ClickWidget(f.Label(11));
    watch.stop();
    EXPECT_EQ(offered, QStringLiteral("Click the WAIT button to proceed."));
    EXPECT_TRUE(clickable);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    double turned = std::remainder(before - bearing(), 360.0);
    EXPECT_NEAR(std::abs(turned), 20.0, 1e-6) << "two steps, not a full turn";
    EXPECT_NEAR(qb::AtomY(1) - qb::AtomY(bond), height, 1e-9);
    EXPECT_EQ(qb::ModelSt().RunInProgress, nullptr) << "the turning's stop ended with it";
    EXPECT_EQ(qb::CurCmd, QStringLiteral("MakeM"));
    EXPECT_TRUE(f.Label(12)->isVisible());
    EXPECT_TRUE(f.Label(14)->isVisible());

    Answer(QString());  // the save-as dialogue takes the offered name
    ClickWidget(f.Label(14));
    Settle();
    ASSERT_EQ(qb::Form4(), nullptr);

    // Movement > Auto-Rotation runs until TERMINATE. Should the click not take, the guard ends the
    // rotation, so that the test ends.
    bool guardStopped = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardStopped = true;
        qb::StopRun();
    });
    guard.start(20000);
    Continue();  // TERMINATE
    qb::Form1()->MenuItem(QStringLiteral("mnuMovAutoY"))->trigger();
    Settle();
    guard.stop();
    EXPECT_FALSE(guardStopped) << "TERMINATE did not stop the auto-rotation";
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(qb::MenusOn, 1);
}

// The defaults the bond code brings once the third atom is due: a two-letter direction takes the
// angle and dihedral of the code ("1" by the bond atom's pi status); a one-letter direction has no
// dihedral; codes outside the panel's range become "1".
TEST_F(BuilderTest, TheBondCodeBringsItsDefaults)
{
    Open(QStringLiteral("C"));
    Create(QStringLiteral("C"), 0, "1.532", "", "", {QStringLiteral("2")});
    qb::QbForm4& f = Panel();
    ASSERT_EQ(Fields().NewAtom, 3);
    const int bond = Fields().BondAtom;
    const int keptStatus = qb::PiStatus(bond);
    struct Case {
        const char* name;
        int direction;  // label clicked first
        int codeLabel;  // bond-code label clicked, or 0 to type `typed`
        const char* typed;
        int piStatus;   // of the bond atom, for the code "1"
        const char *code, *angle, *torsion;
    };
    const Case cases[] = {
        {"2# two letters", 8, 39, "", 1, "2#", "120.0", "60.0"},
        {"3 two letters", 8, 13, "", 1, "3", "180.0", "0.0"},
        {"1 on a tetrahedral atom", 9, 36, "", 1, "1", "109.47", "60.0"},
        {"1 on a trigonal atom", 6, 36, "", 2, "1", "120.0", "60.0"},
        {"1 on a digonal atom", 7, 36, "", 3, "1", "180.0", "0.0"},
        {"2# one letter", 3, 39, "", 1, "2#", "120.0", ""},
        {"5 typed", 8, 0, "5", 1, "1", "109.47", "60.0"},
        {"-1 typed", 8, 0, "-1", 1, "1", "109.47", "60.0"},
        // "t" is a code of the panel's list that brings no defaults: the boxes keep what the
        // direction's click left in them.
        {"t typed", 8, 0, "t", 1, "t", "109.47", "60.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.Text4->clear();
        f.Text5->clear();
        qb::PiStatus(bond) = c.piStatus;
        ClickWidget(f.Label(c.direction));
        if (c.codeLabel > 0) {
            ClickWidget(f.Label(c.codeLabel));
        } else {
            f.Text2->setText(QString::fromLatin1(c.typed));
            ClickWidget(f.Label(17));  // "Use Default Bond, Angle Values"
        }
        EXPECT_EQ(f.Text2->text(), QString::fromLatin1(c.code));
        EXPECT_EQ(f.Text4->text(), QString::fromLatin1(c.angle));
        EXPECT_EQ(f.Text5->text(), QString::fromLatin1(c.torsion));
    }
    qb::PiStatus(bond) = keptStatus;
}

// The one-letter directions lay the new atom in the plane of the two atoms before it, the chain
// turned on by the bond angle: anticlockwise ("A", the default after each CREATE) or clockwise
// ("C"). The orientation leaves the atom two back on the side the chain came from, so "A" after
// "A" curls the chain (C-C-C-O eclipsed, 0 degrees) and "C" after "A" zig-zags it (anti, 180).
TEST_F(BuilderTest, OneLetterDirectionsCurlOrZigZagTheChain)
{
    const struct {
        const char* name;
        int fourth; // direction label of the oxygen: 3 "A", 2 "C"
        double dihedral;
    } cases[] = {{"A after A", 3, 0.0}, {"C after A", 2, 180.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearMemory();
        Open(QStringLiteral("C"));
        Create(QStringLiteral("C"), 0, "", "", "", {QStringLiteral("2")});
        Create(QStringLiteral("C"), 0, "", "", "", {QStringLiteral("3")});
        EXPECT_EQ(Fields().DirCode, QStringLiteral("A")) << "the default after CREATE";
        Create(QStringLiteral("O"), c.fourth, "", "", "", {QStringLiteral("Exit")});
        ASSERT_EQ(qb::NumAtoms, 4);
        ASSERT_EQ(qb::AtomSym(4), QStringLiteral("O"));
        EXPECT_NEAR(qb::DihedAngle(1, 2, 3, 4), c.dihedral, 0.01);
    }
}

// The buttons' hints show in the status line once an element has been typed, and no longer after
// a placement.
TEST_F(BuilderTest, ButtonHintsFollowTheMouse)
{
    Open(QStringLiteral("C"));
    qb::QbForm4& f = Panel();
    plat::TypeText(f.Text1, QStringLiteral("C"));
    EXPECT_EQ(Label1(), QStringLiteral("Select the direction to place the new atom."));
    const std::pair<int, const char*> hints[] = {
        {1, "right, on x-axis"}, {2, "angle clockwise"}, {3, "angle anti-clockwise"}, {4, "in, on z-axis"},
        {5, "out, on z-axis"},   {6, "down, in"},        {7, "down, out"},            {8, "up, in"},
        {9, "up, out"},          {10, "Start over"},     {11, "Inspect the model"},   {12, "Execute the creation"},
    };
    for (const auto& [label, hint] : hints) {
        f.Label(15)->clear();
        plat::MoveMouseOver(f.Label(label), QPoint(3, 3));
        EXPECT_EQ(f.Label(15)->text(), QString::fromLatin1(hint)) << label;
    }
    f.Label(15)->clear();
    plat::MoveMouseOver(f.Label(14), QPoint(3, 3));
    EXPECT_EQ(f.Label(15)->text(), QString()) << "EXIT has no hint";

    Create(QStringLiteral("C"), 0, "1.532", "", "", {QStringLiteral("2")});
    const QString status = f.Label(15)->text();
    plat::MoveMouseOver(f.Label(3), QPoint(3, 3));
    EXPECT_EQ(f.Label(15)->text(), status) << "no hints after a placement";
}

// Molecule B: the resume question answered with the number it names for B's first atom asks for
// B's first element, and B grows from there along +X, apart from A; EXIT saves the pair.
TEST_F(BuilderTest, MoleculeBStartsAtTheNumberOffered)
{
    Open(QStringLiteral("C"));
    auto seen = std::make_shared<QStringList>();
    Panel().Text1->setText(QStringLiteral("C"));
    Choose(1);
    Seen(seen);
    Answer(QStringLiteral("3"));  // the first atom of B
    Seen(seen);
    Answer(QStringLiteral("O"));
    ClickWidget(Panel().Label(12));
    Settle();
    ASSERT_EQ(seen->size(), 2);
    EXPECT_EQ(seen->at(0), QStringLiteral("The first atom of a new molecule (B) will be atom #3 | "
                                          "Start a new structure, or work on the current structure. Resume at Atom # ?"));
    EXPECT_EQ(seen->at(1), QStringLiteral("New molecules must have 2, better 3, or more atoms.  Add lone electron/pairs last. | "
                                          "Identify the new atom's elemental type, eg "));
    EXPECT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::CurMol, 2);
    EXPECT_EQ(Fields().NewAtom, 4);
    EXPECT_EQ(qb::AtomSym(3), QStringLiteral("O"));
    EXPECT_EQ(Panel().Label(15)->text(), QStringLiteral("New Atom - O 3"));
    EXPECT_EQ(Panel().BackColour(1), qb::Rgb(0, 255, 0)) << "R is pressed";

    seen->clear();
    Panel().Text1->setText(QStringLiteral("H"));
    Panel().Text3->setText(QStringLiteral("0.96"));
    Choose(1);
    Seen(seen);
    Answer(QStringLiteral("Exit"));
    // The save-as dialogue is left to take what it offers: nobody is left to answer it.
    ClickWidget(Panel().Label(12));
    Settle();
    ASSERT_GE(seen->size(), 1);
    EXPECT_EQ(seen->at(0), QStringLiteral(" | Resume at Atom # ?"));
    EXPECT_EQ(qb::Form4(), nullptr);
    ASSERT_EQ(qb::NumAtoms, 4);
    EXPECT_EQ(qb::LastAtomA, 2);
    EXPECT_EQ(qb::FirstAtomB, 3);
    EXPECT_EQ(qb::LastAtomB, 4);
    EXPECT_TRUE(Bonded(1, 2));
    EXPECT_TRUE(Bonded(3, 4));
    EXPECT_FALSE(Bonded(2, 3));
    EXPECT_EQ(qb::AtomSym(4), QStringLiteral("H"));
    EXPECT_GT(Dist(2, 3), 2.0) << "B stands apart from A";
    EXPECT_TRUE(Exists(qb::ProgDrive + QStringLiteral("\\qelbrix\\data\\temp\\NewDrawMol.sxs")));
    EXPECT_TRUE(Exists(qb::ProgDrive + QStringLiteral("\\qelbrix\\data\\temp\\NewDrawMol_+_.sxs"))) << "and the pair";
}

} // namespace

namespace {

double BuilderAngle(int a, int b, int c)
{
    const double ux = qb::AtomX(a) - qb::AtomX(b), uy = qb::AtomY(a) - qb::AtomY(b), uz = qb::AtomZ(a) - qb::AtomZ(b);
    const double vx = qb::AtomX(c) - qb::AtomX(b), vy = qb::AtomY(c) - qb::AtomY(b), vz = qb::AtomZ(c) - qb::AtomZ(b);
    return std::acos((ux * vx + uy * vy + uz * vz) / (Dist(a, b) * Dist(c, b))) * 180 / M_PI;
}

// Distances between every two atoms of a range but one, sorted: unchanged by a rigid move and by
// a renumbering.
std::vector<double> BuilderShape(int first, int last, int skip = 0)
{
    std::vector<double> d;
    for (int i = first; i <= last; ++i)
        for (int j = i + 1; j <= last; ++j)
            if (i != skip && j != skip) d.push_back(Dist(i, j));
    std::sort(d.begin(), d.end());
    return d;
}

// True when one of the angles is the one wanted.
bool OneIs(const std::vector<double>& angles, double wanted, double tolerance)
{
    return std::any_of(angles.begin(), angles.end(), [&](double a) { return std::abs(a - wanted) < tolerance; });
}

double BuilderExtremeX(int first, int last, bool wantMax)
{
    double x = qb::AtomX(first);
    for (int i = first + 1; i <= last; ++i) x = wantMax ? std::max(x, qb::AtomX(i)) : std::min(x, qb::AtomX(i));
    return x;
}

class BuilderOnLoaded : public BuilderTest {
protected:
    // Water or ethanol alone, or water and methane as a pair with water as A or as B.
    enum class Held { Water, Ethanol, WaterThenMethane, MethaneThenWater };
    void Load(Held held)
    {
        if (held == Held::Ethanol) {
            WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
            LoadByMenu(kEthanol);
            if (qb::QbForm5* open = qb::Form5()) open->ExitClick();
            Settle();
            return;
        }
        WriteStructure(QStringLiteral("C:\\work\\water.sxs"), Water(), QStringLiteral("water"));
        WriteStructure(QStringLiteral("C:\\work\\methane.sxs"), Methane(), QStringLiteral("methane"));
        const QString water = QStringLiteral("C:\\work\\water.sxs"), methane = QStringLiteral("C:\\work\\methane.sxs");
        if (held == Held::MethaneThenWater) LoadByMenu(methane);
        LoadByMenu(water);
        if (held == Held::WaterThenMethane) LoadByMenu(methane);
        if (qb::QbForm5* open = qb::Form5()) open->ExitClick();
        Settle();
    }
    // Opens the builder from the menu; the answer to the opening question is recorded, then the
    // resume question is answered with the bond atom and the angle's reference atom.
    static void OpenAt(int choice, int bondAtom, int reference, const std::shared_ptr<QStringList>& seen)
    {
        Seen(seen);
        Choose(choice);
        Seen(seen);
        Answer(QString::number(bondAtom));
        Answer(QString::number(reference));
        qb::Form1()->MenuItem(QStringLiteral("mnuConstDrw"))->trigger();
        Settle();
    }

    // What the panel holds once CREATE has placed the new atom, seen at the next resume question.
    struct Placed {
        int atom = 0, lastA = 0, firstB = 0, lastB = 0;
        QString sym;  // the bond atom's
        double length = 0, gap = 0;
        std::vector<double> hAngles;
        bool bonded = false;
        std::vector<double> shapeA, shapeB;
    };
    // One chlorine at the length and angle typed; the resume question after it is answered "Exit".
    static std::shared_ptr<Placed> CreateChlorine(const char* length, const char* angle, int firstOfA, int lastOfA)
    {
        auto seen = std::make_shared<Placed>();
        qb::QbForm4& f = Panel();
        f.Text1->setText(QStringLiteral("Cl"));
        f.Text3->setText(QString::fromLatin1(length));
        f.Text4->setText(QString::fromLatin1(angle));
        Choose(1);  // "Yes", the new bond is OK
        Do([seen, firstOfA, lastOfA] {
            // The analysis after CREATE sorts the atoms, so the chlorine is found by its symbol.
            Placed& p = *seen;
            p.lastA = qb::LastAtomA;
            p.firstB = qb::FirstAtomB;
            p.lastB = qb::LastAtomB;
            for (int i = 1; i <= qb::NumAtoms; ++i)
                if (qb::AtomSym(i) == QLatin1String("Cl")) p.atom = i;
            if (p.atom == 0) return;
            const int bond = qb::Ligand(p.atom, 1);
            p.bonded = bond != 0 && qb::Ligand(p.atom, 2) == 0;
            p.sym = bond ? qb::AtomSym(bond) : QString();
            p.length = bond ? Dist(bond, p.atom) : 0;
            // The angle typed is the one at the reference atom, a hydrogen on the bond atom.
            for (int s = 1; s <= qb::MaxLig && bond; ++s) {
                const int h = qb::Ligand(bond, s);
                if (h && qb::AtomSym(h) == QLatin1String("H")) p.hAngles.push_back(BuilderAngle(h, bond, p.atom));
            }
            const bool inA = p.atom <= qb::LastAtomA;
            p.shapeA = BuilderShape(firstOfA, inA ? lastOfA + 1 : lastOfA, p.atom);
            if (qb::NumMols == 2) {
                p.shapeB = BuilderShape(qb::FirstAtomB, qb::LastAtomB, p.atom);
                p.gap = BuilderExtremeX(qb::FirstAtomB, qb::LastAtomB, false) - BuilderExtremeX(1, qb::LastAtomA, true);
            }
        });
        Answer(QStringLiteral("Exit"));
        ClickWidget(f.Label(12));
        Settle();
        return seen;
    }
    // The chlorine is there, bonded to water's O alone, at the length and angle typed.
    static void ExpectOnTheOxygen(const Placed& placed, double length, double angle)
    {
        ASSERT_NE(placed.atom, 0) << "the chlorine is there";
        EXPECT_EQ(placed.sym, QStringLiteral("O"));
        EXPECT_TRUE(placed.bonded);
        EXPECT_NEAR(placed.length, length, 1e-3);
        EXPECT_TRUE(OneIs(placed.hAngles, angle, 0.05));
    }
};

// "No" to the opening question: the resume question offers the first atom of a new B; a chlorine
// bonded to water's O lands at the length and angle typed, and the water keeps its shape.
TEST_F(BuilderOnLoaded, ExtendingLoadedAPlacesTheNewAtomByTheBoxes)
{
    Load(Held::Water);
    const int loaded = qb::NumAtoms;
    ASSERT_GE(loaded, 3);
    const std::vector<double> before = BuilderShape(1, loaded);
    auto seen = std::make_shared<QStringList>();
    OpenAt(2, 1, 2, seen);
    ASSERT_NE(qb::Form4(), nullptr);
    EXPECT_EQ(qb::Form5(), nullptr) << "\"No\" opens no movement panel";
    ASSERT_EQ(seen->size(), 2);
    EXPECT_EQ(seen->at(0), QStringLiteral("Move the structure to better see the construction site? | "));
    EXPECT_EQ(seen->at(1), QStringLiteral("The first atom of a new molecule (B) will be atom #%1 | "
                                          "Start a new structure, or work on the current structure. Resume at Atom # ?")
                               .arg(loaded + 1));
    EXPECT_EQ(Fields().BondAtom, 1);
    EXPECT_EQ(Fields().AngleRefAtom, 2);
    EXPECT_EQ(Fields().NewAtom, loaded + 1);
    const auto placed = CreateChlorine("1.69", "104.0", 1, loaded);
    EXPECT_EQ(qb::Form4(), nullptr);
    ExpectOnTheOxygen(*placed, 1.69, 104.0);
    if (placed->atom == 0) return;
    EXPECT_EQ(placed->lastA, loaded + 1);
    ASSERT_EQ(placed->shapeA.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(placed->shapeA[k], before[k], 1e-9) << k;
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::NumAtoms, loaded + 1);
}

// A new atom closer to another than any bond allows: the analysis erases one of the two (the
// hydrogen a chlorine lands on, or the chlorine itself when its bond is too short for it), and the
// user is told which atom went, by the number it had, before the next question.
TEST_F(BuilderOnLoaded, AnAtomErasedForTheNewOneIsNamed)
{
    const struct {
        const char* name;
        int direction;  // 2 "C", towards water's other hydrogen; 3 "A", away from it
        const char* length;
        const char* told;  // empty: nothing erased, the resume question comes at once
        int atoms;
    } cases[] = {
        {"onTheOtherHydrogen", 2, "1.69", "Erased, closer to another atom than any bond allows: H 3.", 3},
        {"bondTooShort", 3, "0.96", "Erased, closer to another atom than any bond allows: Cl 4.", 3},
        {"roomEnough", 3, "1.69", "", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qb::UpdateCmdStack(-1, QString());
        qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
        Settle();
        Load(Held::Water);
        ASSERT_EQ(qb::NumAtoms, 3);
        auto seen = std::make_shared<QStringList>();
        OpenAt(2, 1, 2, seen);
        ASSERT_NE(qb::Form4(), nullptr);
        qb::QbForm4& f = Panel();
        ClickWidget(f.Label(c.direction));
        f.Text1->setText(QStringLiteral("Cl"));
        f.Text3->setText(QString::fromLatin1(c.length));
        f.Text4->setText(QStringLiteral("104.5"));
        Choose(1);  // "Yes", the new bond is OK
        auto told = std::make_shared<QStringList>();
        Seen(told);
        if (*c.told) {
            OK();
            Seen(told);
        }
        Answer(QStringLiteral("Exit"));
        ClickWidget(f.Label(12));
        Settle();
        EXPECT_EQ(qb::Form4(), nullptr);
        EXPECT_EQ(qb::NumAtoms, c.atoms);
        ASSERT_EQ(told->size(), *c.told ? 2 : 1);
        if (*c.told)
            EXPECT_TRUE(told->front().startsWith(QString::fromLatin1(c.told) +
                                                 QStringLiteral(" | To keep both, give the new atom room of a bond length from the other.")))
                << told->front().toStdString();
        EXPECT_TRUE(told->back().endsWith(QStringLiteral("Resume at Atom # ?"))) << told->back().toStdString();
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
    }
}

// The analysis after CREATE orders the atoms by type, so a new carbon moves in front of the
// oxygen and hydrogens numbered before it. The builder follows it: the panel names the carbon with
// its new number, and the resume question offers that number, which resumes at the carbon. Once in
// a skeleton built on the panel (C-C-O, a carbon at the middle one) and once on loaded ethanol
// (a carbon at the oxygen, the methyl ether).
TEST_F(BuilderOnLoaded, TheNewAtomIsFollowedThroughTheRenumbering)
{
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded ethanol" : "built skeleton");
        if (loaded) {
            qb::UpdateCmdStack(-1, QString());
            qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
            Settle();
            Load(Held::Ethanol);
            int oxygen = 0, hydrogen = 0;
            for (int i = 1; i <= qb::NumAtoms; ++i)
                if (qb::AtomSym(i) == QLatin1String("O")) oxygen = i;
            for (int s = 1; s <= qb::MaxLig && oxygen; ++s)
                if (qb::AtomSym(qb::Ligand(oxygen, s)) == QLatin1String("H")) hydrogen = qb::Ligand(oxygen, s);
            ASSERT_NE(hydrogen, 0);
            ASSERT_GT(qb::NumAtoms, oxygen) << "hydrogens are numbered after the oxygen";
            auto seen = std::make_shared<QStringList>();
            OpenAt(2, oxygen, hydrogen, seen);
        } else {
            Open(QStringLiteral("C"));
            Create(QStringLiteral("C"), 0, "1.532", "", "", {QStringLiteral("2")});
            Create(QStringLiteral("O"), 3, "1.43", "109.47", "", {QStringLiteral("2"), QStringLiteral("1")});
            ASSERT_EQ(qb::AtomSym(3), QStringLiteral("O"));
        }
        ASSERT_NE(qb::Form4(), nullptr);
        const int newAtom = Fields().NewAtom;
        ASSERT_EQ(newAtom, qb::NumAtoms + 1);
        qb::QbForm4& f = Panel();
        ClickWidget(f.Label(2));
        f.Text1->setText(QStringLiteral("C"));
        f.Text3->setText(QStringLiteral("1.43"));
        f.Text4->setText(QStringLiteral("109.47"));
        // Where the carbon is drawn while its bond is judged, then what the panel and the resume
        // question say of it.
        auto drawn = std::make_shared<std::array<double, 3>>();
        Do([drawn, newAtom] { *drawn = {qb::AtomX(newAtom), qb::AtomY(newAtom), qb::AtomZ(newAtom)}; });
        Choose(1);  // "Yes"
        auto carbon = std::make_shared<int>(0);
        auto status = std::make_shared<QString>();
        auto offered = std::make_shared<QString>();
        Do([=] {
            for (int i = 1; i <= qb::NumAtoms; ++i)
                if (qb::AtomX(i) == (*drawn)[0] && qb::AtomY(i) == (*drawn)[1] && qb::AtomZ(i) == (*drawn)[2]) *carbon = i;
            *status = qb::Form4()->Label(15)->text();
            *offered = qtest::AnswerLabels().value(0).trimmed();
        });
        Choose(1);  // the offered atom
        Do([] {
            // The dihedral reference: a partner of the angle's reference other than the carbon.
            const qb::BuilderFields& b = qb::ConstructSt().Builder;
            int ref = 0;
            for (int s = 1; s <= qb::MaxLig && !ref; ++s)
                if (const int l = qb::Ligand(b.AngleRefAtom, s); l != 0 && l != b.BondAtom) ref = l;
            Answer(QString::number(ref));
        });
        ClickWidget(f.Label(12));
        Settle();
        ASSERT_NE(*carbon, 0) << "the carbon is where it was drawn";
        ASSERT_LT(*carbon, newAtom) << "and numbered in front of the atoms of later types";
        EXPECT_EQ(qb::AtomSym(*carbon), QStringLiteral("C"));
        EXPECT_EQ(*status, QStringLiteral("Now at Atom - C") + plat::Str(*carbon));
        EXPECT_EQ(*offered, QString::number(*carbon));
        ASSERT_NE(qb::Form4(), nullptr);
        EXPECT_EQ(Fields().BondAtom, *carbon) << "the offered answer resumes at the new carbon";
        EXPECT_EQ(qb::AtomSym(qb::Ligand(*carbon, 1)), loaded ? QStringLiteral("O") : QStringLiteral("C"));
        EXPECT_EQ(qb::Ligand(*carbon, 2), 0);
        Answer(QString());  // the save-as dialogue takes the offered name
        ClickWidget(f.Label(14));
        Settle();
    }
}

// A loaded pair, water and methane, extended at water's oxygen as A and as B: a new atom of A goes
// to the end of A and B is renumbered behind it whole; a new atom of B goes to the end of B. Both
// molecules keep their shapes, B stands aside, right of A, and the counts take the one new atom.
// (Water's oxygen has room for the chlorine; on methane's saturated carbon it would land on a
// hydrogen, which the analysis then drops.)
TEST_F(BuilderOnLoaded, ExtendingAOfALoadedPair)
{
    for (const bool inB : {false, true}) {
        SCOPED_TRACE(inB ? "water as B" : "water as A");
        qb::UpdateCmdStack(-1, QString());
        qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
        Settle();
        Load(inB ? Held::MethaneThenWater : Held::WaterThenMethane);
        ASSERT_EQ(qb::NumMols, 2);
        const int lastA = qb::LastAtomA, firstB = qb::FirstAtomB, lastB = qb::LastAtomB;
        ASSERT_EQ(qb::AtomSym(inB ? firstB : 1), QStringLiteral("O"));
        const std::vector<double> molB = BuilderShape(firstB, lastB);
        const std::vector<double> molA = BuilderShape(1, lastA);
        auto seen = std::make_shared<QStringList>();
        OpenAt(2, inB ? firstB : 1, inB ? firstB + 1 : 2, seen);
        ASSERT_NE(qb::Form4(), nullptr);
        ASSERT_EQ(seen->size(), 2);
        EXPECT_EQ(seen->at(1), QStringLiteral(" | Resume at Atom # ?"));
        EXPECT_EQ(Fields().NewAtom, inB ? lastB + 1 : lastA + 1);
        const auto placed = CreateChlorine("1.78", "109.47", 1, lastA);
        EXPECT_EQ(qb::Form4(), nullptr);
        ExpectOnTheOxygen(*placed, 1.78, 109.47);
        if (placed->atom == 0) return;
        EXPECT_EQ(placed->atom > placed->lastA, inB);
        EXPECT_EQ(placed->lastA, inB ? lastA : lastA + 1);
        EXPECT_EQ(placed->firstB, inB ? firstB : firstB + 1);
        EXPECT_EQ(placed->lastB, lastB + 1);
        // Both molecules moved rigidly, if at all; B stands aside, right of A.
        ASSERT_EQ(placed->shapeB.size(), molB.size());
        for (size_t k = 0; k < molB.size(); ++k) EXPECT_NEAR(placed->shapeB[k], molB[k], 1e-9) << k;
        ASSERT_EQ(placed->shapeA.size(), molA.size());
        for (size_t k = 0; k < molA.size(); ++k) EXPECT_NEAR(placed->shapeA[k], molA[k], 1e-9) << k;
        EXPECT_GT(placed->gap, 0.5);
        EXPECT_EQ(qb::NumMols, 2);
        EXPECT_EQ(qb::NumAtoms, lastB + 1);
    }
}

// Molecule B of a loaded pair grows as long a chain as A would: methane as A, water as B, and
// three carbons in a row at water's oxygen (B's atoms then run to number 11). Each answer to the
// resume question is the atom it offers, the carbon just made.
TEST_F(BuilderOnLoaded, BOfALoadedPairTakesAChainOfThree)
{
    Load(Held::MethaneThenWater);
    ASSERT_EQ(qb::NumMols, 2);
    const int firstB = qb::FirstAtomB, lastB = qb::LastAtomB;
    ASSERT_EQ(qb::AtomSym(firstB), QStringLiteral("O"));
    auto seen = std::make_shared<QStringList>();
    OpenAt(2, firstB, firstB + 1, seen);
    ASSERT_NE(qb::Form4(), nullptr);
    auto asked = std::make_shared<QStringList>();
    qb::QbForm4& f = Panel();
    for (int k = 1; k <= 3; ++k) {
        ClickWidget(f.Label(k == 1 ? 3 : 2));
        f.Text1->setText(QStringLiteral("C"));
        f.Text3->setText(QStringLiteral("1.43"));
        f.Text4->setText(QStringLiteral("109.47"));
        Do([asked] { *asked << Label1(); });
        Choose(1);  // "Yes", the new bond is OK
        if (k < 3) {
            Choose(1);  // the offered atom: the new carbon
            if (k == 1) Answer(QString::number(firstB + 2));  // dihedral reference: a hydrogen of the oxygen
        } else {
            Answer(QStringLiteral("Exit"));
            Answer(QString());  // the save-as dialogue takes the offered name
        }
        ClickWidget(f.Label(12));
        Settle();
    }
    ASSERT_EQ(asked->size(), 3);
    for (const QString& q : *asked) EXPECT_TRUE(q.endsWith(QStringLiteral("Is the new bond OK?"))) << q.toStdString();
    EXPECT_EQ(qb::Form4(), nullptr);
    EXPECT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::FirstAtomB, firstB);
    ASSERT_EQ(qb::LastAtomB, lastB + 3);
    // B is now 1-propoxy: three carbons in a chain, the first at the oxygen.
    int carbons = 0, oxygen = 0;
    for (int i = firstB; i <= qb::LastAtomB; ++i) {
        if (qb::AtomSym(i) == QLatin1String("C")) ++carbons;
        if (qb::AtomSym(i) == QLatin1String("O")) oxygen = i;
    }
    EXPECT_EQ(carbons, 3);
    ASSERT_NE(oxygen, 0);
    EXPECT_EQ(geom::PartnerCount(oxygen), 3);
}

// "Yes" to the opening question: the movement panel opens, modal, before the builder; the builder
// waits for it to close and then asks where to resume.
TEST_F(BuilderOnLoaded, YesShowsTheMovementPanelFirst)
{
    Load(Held::Water);
    const MovementPanelCloser panel([](const qb::QbForm5& shown) {
        return QStringLiteral("panel%1 builder%2")
            .arg(shown.isModal() ? QStringLiteral(" modal") : QString())
            .arg(qb::Form4() ? QStringLiteral(" open") : QStringLiteral(" not yet"));
    });
    auto seen = std::make_shared<QStringList>();
    OpenAt(1, 1, 2, seen);
    ASSERT_EQ(panel.seen(), QStringList{QStringLiteral("panel modal builder not yet")});
    EXPECT_EQ(qb::Form5(), nullptr);
    ASSERT_NE(qb::Form4(), nullptr);
    ASSERT_EQ(seen->size(), 2);
    EXPECT_TRUE(seen->at(1).endsWith(QStringLiteral("Resume at Atom # ?")));
    EXPECT_EQ(Fields().BondAtom, 1);
    EXPECT_EQ(Fields().NewAtom, 4);
}

} // namespace

namespace {

double BuilderDihedral(int a, int b, int c, int d)
{
    // The angle between the planes (a, b, c) and (b, c, d), unsigned.
    const double b1[3] = {qb::AtomX(b) - qb::AtomX(a), qb::AtomY(b) - qb::AtomY(a), qb::AtomZ(b) - qb::AtomZ(a)};
    const double b2[3] = {qb::AtomX(c) - qb::AtomX(b), qb::AtomY(c) - qb::AtomY(b), qb::AtomZ(c) - qb::AtomZ(b)};
    const double b3[3] = {qb::AtomX(d) - qb::AtomX(c), qb::AtomY(d) - qb::AtomY(c), qb::AtomZ(d) - qb::AtomZ(c)};
    const auto cross = [](const double* u, const double* v, double* w) {
        w[0] = u[1] * v[2] - u[2] * v[1];
        w[1] = u[2] * v[0] - u[0] * v[2];
        w[2] = u[0] * v[1] - u[1] * v[0];
    };
    double n1[3], n2[3];
    cross(b1, b2, n1);
    cross(b2, b3, n2);
    const double dot = n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2];
    const double len = std::hypot(n1[0], n1[1], n1[2]) * std::hypot(n2[0], n2[1], n2[2]);
    return std::acos(std::clamp(dot / len, -1.0, 1.0)) * 180 / M_PI;
}

class BuilderReferences : public BuilderOnLoaded {
protected:
    // A zig-zag chain of n carbons along x, 1.532 Angstrom apart at 109.47 degrees.
    static std::vector<AtomLine> Chain(int n)
    {
        std::vector<AtomLine> atoms;
        const double dx = 1.532 * std::sin(109.47 / 2 * M_PI / 180), dy = 1.532 * std::cos(109.47 / 2 * M_PI / 180);
        for (int i = 0; i < n; ++i) atoms.push_back({i * dx, i % 2 ? dy : 0.0, 0, "C"});
        return atoms;
    }
    static void LoadChain(int n)
    {
        WriteStructure(QStringLiteral("C:\\work\\chain.sxs"), Chain(n), QStringLiteral("chain"));
        LoadByMenu(QStringLiteral("C:\\work\\chain.sxs"));
    }
    // Opens the builder on the loaded structure, not moved, and answers its next questions (the
    // atom to resume at, then any reference atoms or the first element of a new B); the question
    // that the last answer goes to is recorded in `seen` when given.
    static void OpenResuming(const QStringList& answers, const std::shared_ptr<QStringList>& seen = nullptr)
    {
        Choose(2); // "No": the structure is not moved
        for (int k = 0; k < answers.size(); ++k) {
            if (seen && k == answers.size() - 1) Seen(seen);
            Answer(answers[k]);
        }
        qb::Form1()->MenuItem(QStringLiteral("mnuConstDrw"))->trigger();
        Settle();
    }
    // The isobutane skeleton C1-C2(-C4)-C3, bonds 1.532 Angstrom, angles 109.47 degrees.
    static void LoadIsobutane()
    {
        const std::vector<bondtest::Z> z = {{"C"}, {"C", 1, 1.532}, {"C", 2, 1.532, 1, 109.47}, {"C", 2, 1.532, 1, 109.47, 3, 120}};
        WriteStructure(QStringLiteral("C:\\work\\isobutane.sxs"), Lines(z), QStringLiteral("isobutane"));
        LoadByMenu(QStringLiteral("C:\\work\\isobutane.sxs"));
    }
};

// Resuming at the end of an isobutane skeleton (C3, whose one partner C2 holds three): the builder
// asks for the dihedral reference, and the new atom's dihedral is taken from the atom given (C4),
// not from the partner it would take by itself (C1). With 180 degrees the new atom stands anti to
// C4 and, C1 and C4 lying 120 degrees apart about the C2-C3 bond, at 60 degrees to C1.
TEST_F(BuilderReferences, TheDihedralIsTakenFromTheReferenceGiven)
{
    LoadIsobutane();
    ASSERT_EQ(qb::NumAtoms, 4);
    ASSERT_EQ(geom::PartnerCount(2), 3);
    ASSERT_EQ(geom::PartnerCount(3), 1);
    auto seen = std::make_shared<QStringList>();
    OpenResuming({QStringLiteral("3"), QStringLiteral("4")}, seen);
    ASSERT_NE(qb::Form4(), nullptr);
    ASSERT_EQ(*seen, QStringList{QStringLiteral("Left- or Right-Click on, or enter the number of, the dihedral reference Atom. | ")});
    EXPECT_EQ(Fields().BondAtom, 3);
    EXPECT_EQ(Fields().AngleRefAtom, 2);
    EXPECT_EQ(Fields().TorsionRefAtom, 4);
    EXPECT_EQ(Fields().NewAtom, 5);
    EXPECT_EQ(qb::MarkAtoms(3), 4);

    // The new atom as it stands while "Is the new bond OK?" waits.
    auto placed = std::make_shared<std::array<double, 4>>();
    Do([placed] {
        *placed = {BuilderDihedral(4, 2, 3, 5), BuilderDihedral(1, 2, 3, 5), BuilderAngle(2, 3, 5), Dist(3, 5)};
    });
    const int label = TwoLetters(4, 3, 1);
    Create(QStringLiteral("C"), label, "1.532", "109.47", "180", {QStringLiteral("Exit"), QString()});
    EXPECT_EQ(qb::Form4(), nullptr);
    EXPECT_NEAR((*placed)[0], 180.0, 1e-6);
    EXPECT_NEAR((*placed)[1], 60.0, 0.01) << "as far as the file's coordinates hold the skeleton's 120";
    EXPECT_NEAR((*placed)[2], 109.47, 1e-6);
    EXPECT_NEAR((*placed)[3], 1.532, 1e-9);
    EXPECT_EQ(qb::NumAtoms, 5);
}

// A reference atom must be bonded to the atom before it (the adjacent reference to the atom the
// new one bonds to, the dihedral reference to the adjacent one), or the angles typed would be
// measured from lines through the molecule, not from bonds: any other atom is asked again, with
// the reason.
TEST_F(BuilderReferences, AReferenceAtomMustBeAPartner)
{
    const QString adjacent = QStringLiteral("Left- or Right-Click on, or enter the number of, the adjacent reference Atom. | ");
    const QString dihedral = QStringLiteral("Left- or Right-Click on, or enter the number of, the dihedral reference Atom. | ");
    const struct {
        const char* name;
        bool chain;  // a chain of four carbons, else isobutane
        QStringList answers;  // the resume atom, then the references
        QStringList asked;    // the question each reference answer went to
        int angleRef, torsionRef;
    } cases[] = {
        {"adjacentNotBonded", true, {"2", "4", "1"},
         {adjacent, adjacent + "Atom 4 is not bonded to atom 2: choose a partner of atom 2."}, 1, 0},
        {"adjacentItself", true, {"2", "2", "3"},
         {adjacent, adjacent + "Atom 2 is the atom the new one bonds to: choose a partner of atom 2."}, 3, 4},
        {"dihedralTheBondAtom", false, {"3", "3", "1"},
         {dihedral, dihedral + "Atom 3 is the atom the new one bonds to: choose a partner of atom 2."}, 2, 1},
        {"dihedralOfAPartner", false, {"3", "4"}, {dihedral}, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qb::UpdateCmdStack(-1, QString());
        qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
        Settle();
        if (c.chain)
            LoadChain(4);
        else
            LoadIsobutane();
        ASSERT_EQ(qb::NumAtoms, 4);
        auto seen = std::make_shared<QStringList>();
        Choose(2); // "No": the structure is not moved
        Answer(c.answers.front());
        for (int k = 1; k < c.answers.size(); ++k) {
            Seen(seen);
            Answer(c.answers[k]);
        }
        qb::Form1()->MenuItem(QStringLiteral("mnuConstDrw"))->trigger();
        Settle();
        ASSERT_NE(qb::Form4(), nullptr);
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        EXPECT_EQ(*seen, c.asked);
        EXPECT_EQ(Fields().AngleRefAtom, c.angleRef);
        EXPECT_EQ(Fields().TorsionRefAtom, c.torsionRef);
        EXPECT_EQ(Fields().NewAtom, 5);
        qb::Form4()->close();
        Settle();
    }
}

// A molecule of MaxAtoms - 1 atoms is full (the tables hold 1024 per molecule here): a chain of
// 1022 carbons takes one more, C1023 on C1022; resuming in it then gives no new number, says so,
// and neither an element typed nor CREATE touches C1023; EXIT keeps the 1023 atoms.
TEST_F(BuilderReferences, AFullMoleculeTakesNoMoreAtoms)
{
    LoadChain(1022);
    ASSERT_EQ(qb::NumAtoms, 1022);
    ASSERT_EQ(geom::PartnerCount(1022), 1);
    OpenResuming({QStringLiteral("1022")});
    ASSERT_NE(qb::Form4(), nullptr);
    ASSERT_EQ(qb::MaxAtoms, 1024);
    ASSERT_EQ(Fields().NewAtom, 1023);
    Create(QStringLiteral("C"), 3, "1.532", "109.47", "", {QStringLiteral("1")});
    ASSERT_EQ(qb::NumAtoms, 1023);
    ASSERT_TRUE(Bonded(1022, 1023));
    const std::array<double, 3> at = {qb::AtomX(1023), qb::AtomY(1023), qb::AtomZ(1023)};
    qb::QbForm4& f = Panel();
    EXPECT_EQ(Fields().NewAtom, 0);
    EXPECT_FALSE(f.Label(12)->isVisible());
    EXPECT_EQ(f.Label(15)->text(), QStringLiteral("The molecule is full"));
    EXPECT_EQ(Label1(), QStringLiteral("No more atoms fit this molecule."));

    f.Text1->setText(QStringLiteral("O"));
    ClickWidget(f.Label(17)); // "Use Default Bond, Angle Values"
    ClickWidget(f.Label(3));
    Choose(1);
    Answer(QStringLiteral("Exit"));
    f.CreateClick();
    Settle();
    EXPECT_EQ(qb::AtomSym(1023), QStringLiteral("C"));
    EXPECT_EQ(qb::AtomX(1023), at[0]);
    EXPECT_EQ(qb::AtomY(1023), at[1]);
    EXPECT_EQ(qb::AtomZ(1023), at[2]);
    EXPECT_TRUE(Bonded(1022, 1023));
    EXPECT_FALSE(Bonded(1, 1023));
    EXPECT_EQ(qb::NumAtoms, 1023);
    plat::ClearScriptedActions();

    Answer(QString()); // the save-as dialogue takes the offered name
    ClickWidget(f.Label(14));
    Settle();
    EXPECT_EQ(qb::Form4(), nullptr);
    EXPECT_EQ(qb::NumAtoms, 1023);
    EXPECT_EQ(qb::AtomSym(1023), QStringLiteral("C"));
}

// Beside the 1022-carbon chain a new molecule B starts at 1023; its second atom is number 1024
// (MaxAtoms), where A would end, but B counts its atoms from its own first one: the atom is placed
// as asked, not refused with "The molecule is full" for a molecule of one atom.
TEST_F(BuilderReferences, AMoleculeBBesideALongAIsNotFullAtItsSecondAtom)
{
    LoadChain(1022);
    ASSERT_EQ(qb::NumAtoms, 1022);
    OpenResuming({QStringLiteral("1023"), QStringLiteral("N")}); // the first atom of a new B, nitrogen
    ASSERT_NE(qb::Form4(), nullptr);
    ASSERT_EQ(qb::MaxAtoms, 1024);
    ASSERT_EQ(Fields().NewAtom, 1024);
    qb::QbForm4& f = Panel();
    f.Text1->setText(QStringLiteral("C"));
    Choose(1);  // "Yes", the new bond is OK
    auto seen = std::make_shared<QStringList>();
    Seen(seen);
    Answer(QStringLiteral("Exit"));  // the resume question
    Answer(QString());               // the save-as dialogue takes the offered name
    ClickWidget(f.Label(12));
    Settle();
    EXPECT_NE(Fields().DirCode, QStringLiteral("STOP"));
    ASSERT_EQ(seen->size(), 1);
    EXPECT_TRUE(seen->front().endsWith(QStringLiteral("Resume at Atom # ?"))) << seen->front().toStdString();
    EXPECT_EQ(qb::Form4(), nullptr);
    EXPECT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::FirstAtomB, 1023);
    EXPECT_EQ(qb::LastAtomB, 1024);
    EXPECT_EQ(qb::NumAtoms, 1024);
    QStringList symsB;
    for (int i = qb::FirstAtomB; i <= qb::LastAtomB; ++i) symsB << qb::AtomSym(i);
    symsB.sort();
    EXPECT_EQ(symsB, (QStringList{QStringLiteral("C"), QStringLiteral("N")}));
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

// With two molecules loaded the builder's tables are sized afresh after each new atom, as tight
// as the pair; they are not full for that. A 12-carbon chain beside methane takes two carbons in
// one session (the second used to find A "full"), anti to each other.
TEST_F(BuilderReferences, APairsMoleculeAGrowsByMoreThanOneAtom)
{
    LoadChain(12);
    WriteStructure(QStringLiteral("C:\\work\\methane.sxs"), Methane(), QStringLiteral("methane"));
    LoadByMenu(QStringLiteral("C:\\work\\methane.sxs"));
    if (qb::QbForm5* open = qb::Form5()) open->ExitClick();
    Settle();
    ASSERT_EQ(qb::NumMols, 2);
    ASSERT_EQ(qb::LastAtomA, 12);
    ASSERT_EQ(qb::AtomSym(qb::FirstAtomB), QStringLiteral("C"));
    const std::vector<double> methane = BuilderShape(qb::FirstAtomB, qb::LastAtomB);
    OpenResuming({QStringLiteral("12")});
    ASSERT_NE(qb::Form4(), nullptr);
    ASSERT_EQ(Fields().NewAtom, 13);
    Create(QStringLiteral("C"), 3, "1.532", "109.47", "", {QStringLiteral("13")});
    EXPECT_EQ(Fields().NewAtom, 14);
    Create(QStringLiteral("C"), TwoLetters(Fields().TorsionRefAtom, Fields().BondAtom, 1), "1.532", "109.47", "180",
           {QStringLiteral("Exit"), QString()});
    EXPECT_EQ(qb::Form4(), nullptr);
    ASSERT_EQ(qb::NumAtoms, 12 + 2 + 5);
    EXPECT_EQ(qb::LastAtomA, 14);
    EXPECT_TRUE(Bonded(12, 13));
    EXPECT_TRUE(Bonded(13, 14));
    EXPECT_NEAR(BuilderDihedral(11, 12, 13, 14), 180.0, 1e-6);
    const std::vector<double> after = BuilderShape(qb::FirstAtomB, qb::LastAtomB);
    ASSERT_EQ(after.size(), methane.size());
    for (std::size_t k = 0; k < methane.size(); ++k) EXPECT_NEAR(after[k], methane[k], 1e-9) << k;
}

// A new molecule B beside water grows to nine carbons, all anti from the fourth on (its eighth,
// atom 11, used to stop at the tables' "end": the tables had been sized for water).
TEST_F(BuilderReferences, ANewMoleculeBesideWaterGrowsToNineAtoms)
{
    Load(Held::Water);
    ASSERT_EQ(qb::NumAtoms, 3);
    OpenResuming({QStringLiteral("4"), QStringLiteral("C")}); // the first atom of a new B, carbon
    ASSERT_NE(qb::Form4(), nullptr);
    for (int atom = 5; atom <= 12; ++atom) {
        SCOPED_TRACE(atom);
        ASSERT_EQ(Fields().NewAtom, atom);
        const QStringList next = atom < 12 ? QStringList{QString::number(atom)} : QStringList{QStringLiteral("Exit"), QString()};
        if (atom <= 6)
            Create(QStringLiteral("C"), atom == 5 ? 0 : 3, "1.532", "109.47", "", next);
        else
            Create(QStringLiteral("C"), TwoLetters(Fields().TorsionRefAtom, Fields().BondAtom, 1), "1.532", "109.47", "180", next);
    }
    EXPECT_EQ(qb::Form4(), nullptr);
    ASSERT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::FirstAtomB, 4);
    EXPECT_EQ(qb::LastAtomB, 12);
    for (int a = 5; a <= 12; ++a) EXPECT_TRUE(Bonded(a - 1, a)) << a;
}


// Leaving a reference-atom question: "Exit" or an empty answer closes the builder, as at every
// other question of the next-atom dialogue; an answer that names no atom (0, or an element picked
// in the atomic table) asks the resume question again. Either way no atom is being made, so no
// element picked and no CREATE afterwards can rewrite the atom built last (C5, on C3 of isobutane).
struct LeaveCase {
    const char* name;
    std::vector<const char*> answers;  // to the reference questions, in the order asked
    bool pickOxygen;                   // an element picked in the atomic table as the answer
    bool asksResumeAgain;              // else the builder closes
};

class LeaveAReferenceQuestion : public BuilderReferences, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveAReferenceQuestion, NoAtomIsRewritten)
{
    const LeaveCase& c = GetParam();
    LoadIsobutane();
    OpenResuming({QStringLiteral("3"), QStringLiteral("4")});
    ASSERT_NE(qb::Form4(), nullptr);
    ASSERT_EQ(Fields().NewAtom, 5);
    qb::QbForm4& f = Panel();
    auto seen = std::make_shared<QStringList>();
    ClickWidget(f.Label(TwoLetters(4, 3, 1)));
    f.Text1->setText(QStringLiteral("C"));
    f.Text5->setText(QStringLiteral("180"));
    Choose(1); // "Yes", the new bond is OK
    for (const char* a : c.answers) Answer(QString::fromLatin1(a));
    if (c.pickOxygen) Do([] { ClickWidget(qb::Form11()->Cell(QStringLiteral("O"))); });
    if (c.asksResumeAgain) {
        Seen(seen);
        Answer(QStringLiteral("Exit"));
    }
    ClickWidget(f.Label(12));
    Settle();
    // Closed by the answers themselves (the "Exit" to the resume question asked again included),
    // before anything below could close it.
    EXPECT_EQ(qb::Form4(), nullptr) << "the builder is closed";
    if (qb::Form4()) {
        // Still waiting: the user picks oxygen in the atomic table and clicks CREATE, which must
        // rewrite nothing either.
        plat::ClearScriptedActions();
        Choose(1);
        Answer(QStringLiteral("Exit"));
        if (qb::Form11()) ClickWidget(qb::Form11()->Cell(QStringLiteral("O")));
        if (qb::Form4() && Panel().Label(12)->isVisible()) ClickWidget(Panel().Label(12));
        Settle();
        plat::ClearScriptedActions();
    }
    if (c.asksResumeAgain) {
        ASSERT_EQ(seen->size(), 1);
        EXPECT_TRUE(seen->at(0).endsWith(QStringLiteral("Resume at Atom # ?"))) << seen->at(0).toStdString();
    }
    // 2-methylbutane as built, every atom a carbon: nothing of it rewritten.
    ASSERT_EQ(qb::NumAtoms, 5);
    std::vector<int> partners;
    for (int a = 1; a <= 5; ++a) {
        EXPECT_EQ(qb::AtomSym(a), QStringLiteral("C")) << a;
        partners.push_back(geom::PartnerCount(a));
    }
    std::sort(partners.begin(), partners.end());
    EXPECT_EQ(partners, (std::vector<int>{1, 1, 1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LeaveAReferenceQuestion,
    ::testing::Values(LeaveCase{"ExitAtTheAdjacentReferenceClosesTheBuilder", {"2", "Exit"}, false, false},
                      LeaveCase{"AnEmptyAdjacentReferenceClosesTheBuilder", {"2", ""}, false, false},
                      LeaveCase{"ExitAtTheDihedralReferenceClosesTheBuilder", {"3", "2", "Exit"}, false, false},
                      LeaveCase{"NoDihedralReferenceAsksTheResumeQuestionAgain", {"3", "2", "0"}, false, true},
                      LeaveCase{"AnElementPickedAtTheAdjacentReferenceAsksTheResumeQuestionAgain", {"2"}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
