// The molecule builder driven as a chemist drives it: Construction > "Create or Modify a Molecule",
// elements typed or clicked in the atomic table, directions and CREATE clicked on the panel, the
// next-atom questions answered in the I/O BOX; and the atomic table under Tools.
#include "loading/LoadingWorld.h"

#include "analysis/BondWindows.h"
#include "app/QbForm1.h"
#include "construct/ConstructState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/NumberHelpers.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/StartupState.h"
#include "model/Rounding.h"
#include "model/SettingsState.h"
#include "ui/AtomicTable.h"
#include "ui/BuilderPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace loadtest;

namespace {

double Dist(int a, int b)
{
    return std::hypot(qb::AtomX(a) - qb::AtomX(b), qb::AtomY(a) - qb::AtomY(b), qb::AtomZ(a) - qb::AtomZ(b));
}

bool Bonded(int a, int b)
{
    for (int s = 1; s <= qb::MaxLig; ++s)
        if (qb::Ligand(a, s) == b) return true;
    return false;
}

int Partners(int a)
{
    int n = 0;
    for (int s = 1; s <= qb::MaxLig; ++s)
        if (qb::Ligand(a, s) != 0) ++n;
    return n;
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
    for (int a = 1; a <= 6; ++a) EXPECT_EQ(Partners(a), 2) << a;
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
    EXPECT_EQ(Partners(2), 3);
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
    for (int a = 1; a <= qb::NumAtoms; ++a) partners.push_back(Partners(a));
    const int count = qb::NumAtoms;

    LoadByMenu(file);
    ASSERT_EQ(qb::NumAtoms, count);
    for (int a = 1; a <= count; ++a) EXPECT_EQ(Partners(a), partners[a - 1]) << a;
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
    int fe = -1, c = -1;
    QString fs = QStringLiteral("Fe"), cs = QStringLiteral("C");
    qb::HooksSt().ElementIndex(fs, fe);
    qb::HooksSt().ElementIndex(cs, c);
    const auto line = [](int k) {
        return QStringLiteral("Elemental Symbol - ") + qb::ElemSym(k) + QStringLiteral("    Cov. Rad. -") +
               qb::NumToStr(qb::ElemData(1, k)) + QStringLiteral("    Electroneg. -") + qb::NumToStr(qb::ElemData(2, k)) +
               QStringLiteral("    At. Wt. -") + qb::NumToStr(qb::ElemData(3, k));
    };
    EXPECT_EQ(lines->at(0), line(fe));
    EXPECT_EQ(lines->at(1), QStringLiteral("The high spin state Covalent Radius."));
    EXPECT_EQ(lines->at(2), line(c));
    EXPECT_EQ(lines->at(3), QString());
    EXPECT_EQ(qb::Form11(), nullptr);
    EXPECT_EQ(qb::CmdDepth, 0);
}

} // namespace
