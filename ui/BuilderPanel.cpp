#include "ui/BuilderPanel.h"
#include "environment/WindowFit.h"

#include "analysis/Analyse.h"
#include "analysis/BondWindows.h"
#include "analysis/Connectivity.h"
#include "construct/BuildPlacement.h"
#include "construct/ConstructState.h"
#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/DisplaySettings.h"
#include "display/Layout.h"
#include "display/Orient.h"
#include "display/Position.h"
#include "display/Redisplay.h"
#include "platform/PictureBox.h"
#include "display/Rotate.h"
#include "display/Scale.h"
#include "model/Globals.h"
#include "model/RunStop.h"
#include "model/Hooks.h"
#include "model/Rounding.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/AtomicTable.h"
#include "ui/MovementPanel.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace qb {

namespace {

BuilderFields& B() { return ConstructSt().Builder; }

constexpr int kPressed = Rgb(0, 255, 0);
constexpr int kIdle = Rgb(255, 192, 192);
constexpr int kStatusLoad = Rgb(255, 192, 128);
constexpr int kStatusOn = Rgb(255, 128, 0);
constexpr int kWidthTwips = 4200;
constexpr int kHeightTwips = 3480;

constexpr int kCreate = 12, kExit = 14, kStatus = 15, kBondSym = 16, kDefaults = 17;

constexpr QLatin1String kNewDrawFile("\\data\\temp\\NewDrawMol.sxs");
constexpr QLatin1String kResume("Click CREATE to resume");
constexpr QLatin1String kResume2("Then select the next new atom and the new bond direction.");

struct Control {
    int label;  // Label<n>; 0 and below the boxes Text1..Text5 as -1..-5
    const char* caption;
    int left, top, width, height;  // twips
};

constexpr Control kControls[] = {
    {18, "New Bond Type/Data", 120, 60, 1920, 240},
    {19, "New Bond Direction", 2160, 60, 1920, 240},
    {-1, "", 120, 360, 600, 300},
    {kBondSym, "", 780, 360, 600, 300},
    {-2, "", 1440, 360, 600, 300},
    {36, "1", 120, 720, 300, 300},
    {38, "2", 480, 720, 300, 300},
    {13, "3", 840, 720, 300, 300},
    {37, "1t", 1200, 720, 300, 300},
    {39, "2#", 1560, 720, 300, 300},
    {20, "3#", 1920, 720, 300, 300},
    {-3, "", 120, 1080, 600, 300},
    {-4, "", 780, 1080, 600, 300},
    {-5, "", 1440, 1080, 600, 300},
    {kDefaults, "Use Default Bond, Angle Values", 120, 1440, 1920, 300},
    {1, "R", 2160, 360, 420, 300},
    {2, "C", 2640, 360, 420, 300},
    {3, "A", 3120, 360, 420, 300},
    {4, "I", 3600, 360, 420, 300},
    {5, "O", 2160, 720, 420, 300},
    {6, "DI", 2640, 720, 420, 300},
    {7, "DO", 3120, 720, 420, 300},
    {8, "UI", 3600, 720, 420, 300},
    {9, "UO", 2160, 1080, 420, 300},
    {10, "RESET", 2640, 1080, 900, 300},
    {11, "VIEW", 2160, 1440, 900, 300},
    {kCreate, "CREATE", 3120, 1440, 960, 300},
    {kStatus, "", 120, 1860, 3960, 420},
    {kExit, "EXIT", 120, 2400, 3960, 360},
};

const std::map<int, const char*> kHints = {
    {1, "right, on x-axis"}, {2, "angle clockwise"}, {3, "angle anti-clockwise"}, {4, "in, on z-axis"},
    {5, "out, on z-axis"},   {6, "down, in"},        {7, "down, out"},            {8, "up, in"},
    {9, "up, out"},          {10, "Start over"},     {11, "Inspect the model"},   {12, "Execute the creation"},
};

constexpr int kBondCodeLabels[] = {13, 20, 36, 37, 38, 39};


bool IsLoneSymbol(const QString& sym) { return sym == LonePairSym || sym == LoneElecSym; }

// The atom number or caption of an answer: the typed text, else the chosen caption.
QString TypedOrChosen(const Reply& r) { return r.typed.trimmed().isEmpty() ? r.choice.trimmed() : r.typed.trimmed(); }

// A symbol normalised; false when the atom data do not know it.
bool KnownElement(QString& sym, int& idx)
{
    idx = -1;
    if (HooksSt().ElementIndex) HooksSt().ElementIndex(sym, idx);
    return idx > 0;
}

void Mark(int slot, int atom)
{
    MarkAtoms(slot) = atom;
    if (atom > 0 && atom <= AtomX.UBound()) DrawAtomCircle(atom, 0.165, -1);
}

constexpr int kPreview = Rgb(192, 192, 192);
constexpr int kYellowPen = 14;  // palette number

// The bond between two atoms as a plain line in the picture plane.
void PreviewBond(int from, int to, int colour)
{
    if (from < 1 || to < 1 || from > AtomX.UBound() || to > AtomX.UBound()) return;
    plat::PictureBox& pic = MainPicture();
    pic.setDrawWidth(2);
    pic.line(AtomX(from), AtomY(from), AtomX(to), AtomY(to), colour);
}

QPointer<QWidget>& PanelWindow() { return ConstructSt().builderPanel; }

// An atom's place, to find it again once the analysis has ordered the atoms by type and given it
// another number (its symbol may change too, when the analysis marks its bonding).
struct AtomWhere {
    double x = 0, y = 0, z = 0;
};

AtomWhere WhereIs(int a) { return {AtomX(a), AtomY(a), AtomZ(a)}; }

// The atom nearest the place (0: none). The ordering moves whole records, so this is the atom
// itself, at the place it had (or next to it, should the analysis mend a bond).
int FindAtom(const AtomWhere& w)
{
    int found = 0;
    double best = 0;
    for (int i = 1; i <= NumAtoms; ++i) {
        if (AtomSym(i).isEmpty()) continue;
        const double d = std::hypot(AtomX(i) - w.x, AtomY(i) - w.y, AtomZ(i) - w.z);
        if (found == 0 || d < best) {
            found = i;
            best = d;
        }
    }
    return found;
}

// The atoms of the tables as they stand, each by its symbol, number and place.
struct AtomSeen {
    QString name;  // symbol and number, as the picture and the questions name it
    AtomWhere where;
};

std::vector<AtomSeen> AtomsNow()
{
    std::vector<AtomSeen> seen;
    for (int i = 1; i <= NumAtoms; ++i)
        if (!AtomSym(i).isEmpty()) seen.push_back({AtomSym(i) + plat::Str(i), WhereIs(i)});
    return seen;
}

// The analysis erases one atom of any pair closer than a bond allows, so a new atom placed onto
// another takes it away (or goes itself). The user is told which atoms went, by the numbers they
// had, instead of finding one missing later.
void TellErasedAtoms(const std::vector<AtomSeen>& before)
{
    constexpr double kSamePlace = 0.01;  // Angstrom; the two atoms of an erased pair lie far wider apart
    QString gone;
    for (const AtomSeen& a : before) {
        const int now = FindAtom(a.where);
        if (now == 0 || std::hypot(AtomX(now) - a.where.x, AtomY(now) - a.where.y, AtomZ(now) - a.where.z) > kSamePlace)
            gone += QStringLiteral(" ") + a.name;
    }
    if (gone.isEmpty()) return;
    Ask({.line1 = QStringLiteral("Erased, closer to another atom than any bond allows:") + gone + QStringLiteral("."),
         .line2 = QStringLiteral("To keep both, give the new atom room of a bond length from the other.")});
}

} // namespace

QbForm4::QbForm4(QWidget* owner) : QWidget(nullptr, Qt::Tool), owner_(owner)
{
    // Owned by the main window without being its child, as the movement panel is.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] {
            exiting_ = true;
            hide();
            deleteLater();
        });
    setObjectName(QStringLiteral("QbForm4"));
    setWindowTitle(QStringLiteral("Construct New Bonds"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setMouseTracking(true);
    QLineEdit** boxes[] = {&Text1, &Text2, &Text3, &Text4, &Text5};
    for (const Control& c : kControls) {
        const QRect place(Pixels(c.left), Pixels(c.top), Pixels(c.width), Pixels(c.height));
        if (c.label < 0) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("Text") + QString::number(-c.label));
            edit->setGeometry(place);
            edit->installEventFilter(this);
            *boxes[-c.label - 1] = edit;
            continue;
        }
        QLabel* label = buttons_.Add(this, c.label, QString::fromLatin1(c.caption), place, c.height > 300);
        label->setMouseTracking(true);
    }
    // The element is checked once it is complete (CREATE, leaving the box), never per keystroke.
    connect(Text1, &QLineEdit::textEdited, this, [this] { Text1Edited(); });
    setFixedSize(Pixels(kWidthTwips), Pixels(kHeightTwips));
}

QbForm4::~QbForm4()
{
    if (FormActive.InBounds(4)) FormActive(4) = 0;
}

QLabel* QbForm4::Label(int n) const { return buttons_.Label(n); }

int QbForm4::BackColour(int label) const { return buttons_.BackColour(label); }

void QbForm4::Paint(int label, int rgb)
{
    buttons_.Paint(Label(label), label, rgb);
}

void QbForm4::ShowButton(int label, bool on)
{
    if (QLabel* l = Label(label)) l->setVisible(on);
}

void QbForm4::ActBtns()
{
    for (int n : {kCreate, kExit}) Paint(n, B().BtnPressed(n) == 1 ? kPressed : kIdle);
    for (int n = 12; n <= 14; ++n) B().BtnPressed(n) = 0;
}

void QbForm4::DirBtns()
{
    BuilderFields& b = B();
    if (b.DirCode.size() == 1 && Text5->text().size() > 1) Text5->clear();
    if (b.DirCode.size() == 2) DefaultsClick();
    for (int n = 1; n <= 11; ++n) {
        Paint(n, b.BtnPressed(n) == 1 ? kPressed : kIdle);
        b.BtnPressed(n) = 0;
    }
}

// ---- Load, start-up and activation

void QbForm4::Form_Load()
{
    UpdateCmdStack(1, QStringLiteral("DR"));
    if (QWidget* main = owner_.data()) {
        const QRect m = main->frameGeometry();
        QWidget* cont = HooksSt().MainWindowControl ? HooksSt().MainWindowControl(static_cast<int>(IOCtl::Command1)) : nullptr;
        const int contH = cont ? cont->height() : 0;
        const int top = m.y() + m.height() - contH - height() - Pixels(150);
        const QString code = DispMode(1);
        const QString where = code.right(1);
        const int number = static_cast<int>(plat::Val(code));
        if (where == QLatin1String("o") && number < 11)
            PlaceOnScreen(this, QPoint(m.x() + m.width() + std::max(1, Pixels(WinGap)), top), main);
        else if (where == QLatin1String("o") || where == QLatin1String("i"))
            PlaceOnScreen(this, QPoint(m.x() + m.width() - width(), top), main);
        else
            move(x(), top);
    }
    {
        const QSignalBlocker b1(Text1);
        Text1->clear();
        Text2->setText(QStringLiteral("1"));
        Text3->setText(QStringLiteral("1.532"));
        Text4->setText(QStringLiteral("109.47"));
        Text5->setText(QStringLiteral("60"));
    }
    for (QLineEdit* t : {Text1, Text2, Text3, Text4, Text5}) t->setVisible(false);
    Paint(kStatus, kStatusLoad);
    Label(kStatus)->clear();
    Label(kBondSym)->clear();
    for (int n = 1; n <= 14; ++n) B().BtnPressed(n) = 0;
    for (int n = 1; n <= 11; ++n) Paint(n, kIdle);
    ActBtns();
    ShowButton(kExit, true);
    ShowButton(kCreate, false);
}

void QbForm4::Form_Activate()
{
    FormActive(4) = 1;
    if (B().Frm4Started != Yea) StartUpForm4();
}

void QbForm4::StartUpForm4()
{
    QPointer<QbForm4> self(this);
    BuilderFields& b = B();
    b.Frm4Started = Yea;
    Paint(kStatus, kStatusOn);
    DirClick(1);
    b.DirCode.clear();
    b.NumbersWereOn = 0;
    b.SavedBondPattern = BondPattern;
    BondPattern = QStringLiteral("ta");
    SetDisplayOption(QStringLiteral("L"));
    if (ShowNumbers == Yea) {
        b.NumbersWereOn = 1;
        ShowNumbers = Nay;
    }
    SetPicScale(NumAtoms < 21 ? 2 : 3);
    if (StrLoaded == 1) ReDisplay();
    for (QLineEdit* t : {Text1, Text2, Text3, Text4, Text5}) t->setVisible(true);
    show();
    ShowAtomicTable();
    if (BeginnerMode == Yea)
        Ask({.line1 = QStringLiteral("Draw the molecular skeleton first. Add Hydrogens, Lone Electrons/Pairs later."),
             .line2 = QStringLiteral("Specify each new bond length/angle. The routine offers default, typical, values.")});
    if (!self || exiting_) return;
    NextAtom();
}

// ---- The boxes

void QbForm4::FixData(bool checkElement)
{
    BuilderFields& b = B();
    YesNo& pending = ConstructSt().ElemPickPending;
    if (pending == Yea && IOWaiting == Yea) {
        TakeIOEntry(0);
        pending = Nay;
    }
    // Without an atom being made there is nothing to fill in: the number last given belongs to an
    // atom that exists, which an element picked now would rewrite.
    if (b.NewAtom < 1) return;
    QString code = Text2->text().trimmed().toLower();
    const double value = plat::Val(code);
    if (!QStringLiteral("1t2#3#").contains(code) && value == 0) code = QStringLiteral("1");
    if (plat::Val(code) < 0 || plat::Val(code) > 3) code = QStringLiteral("1");
    b.NewBondCode = code;
    Text2->setText(code);
    const int v = static_cast<int>(plat::Val(code));
    if (b.NewAtom <= 2) {
        Text4->clear();
        Text5->clear();
    } else {
        const char* angle = nullptr;
        const char* torsion = nullptr;
        if (v == 1 || code == QLatin1String("1t")) {
            switch (b.BondAtom > 0 ? PiStatus(b.BondAtom) : 0) {
            case 1: angle = "109.47", torsion = "60.0"; break;
            case 2: angle = "120.0", torsion = "60.0"; break;
            case 3: angle = "180.0", torsion = "0.0"; break;
            default: break;
            }
        } else if (v == 2 || code == QLatin1String("2#")) {
            angle = "120.0", torsion = "60.0";
        } else if (v == 3 || code == QLatin1String("3#")) {
            angle = "180.0", torsion = "0.0";
        }
        if (angle) {
            Text4->setText(QString::fromLatin1(angle));
            Text5->setText(QString::fromLatin1(torsion));
        }
    }
    if (b.DirCode.size() < 2) Text5->clear();
    QString sym = Text1->text().trimmed();
    {
        const QSignalBlocker blocker(Text1);
        Text1->setText(sym);
    }
    if (sym.isEmpty() || b.NewElemIndex == -1 || !checkElement) return;
    int idx = 0;
    if (!KnownElement(sym, idx)) {
        // Nothing is stored for a symbol the atom data do not know; CREATE waits for a known one.
        Label(kStatus)->setText(QStringLiteral("No data"));
        ShowButton(kCreate, false);
        return;
    }
    const int n = b.NewAtom;
    AtomSym(n) = sym;
    PiSymbol(n) = 0;
    {
        const QSignalBlocker blocker(Text1);
        Text1->setText(sym);
    }
    if (IsLoneSymbol(sym)) Ligand(n, 1) = b.BondAtom;
    for (int k = 0; k <= 4; ++k) AtomRad(k, n) = 0;
    int atom = n;
    SetAtomParams(atom);
    double len = -1.0;
    RefBondLen(n, b.BondAtom, code, len);
    RoundTo(len, 3);
    Text3->setText(NumToStr(len));
    b.NewElemIndex = idx;
    ShowButton(kCreate, true);
    SetCtlText(IOCtl::Command2, QString());
}

void QbForm4::Text1Edited()
{
    SetCtlText(IOCtl::Label1, QStringLiteral("Select the direction to place the new atom."));
    B().HintsOn = Yea;
    FixData(false);
}

void QbForm4::SetElement(const QString& sym)
{
    {
        const QSignalBlocker blocker(Text1);
        Text1->setText(sym);
    }
    SetCtlText(IOCtl::Label1, QStringLiteral("Select the direction to place the new atom."));
    B().HintsOn = Yea;
    FixData(true);
}

void QbForm4::SetBondAtomSymbol(const QString& sym)
{
    Label(kBondSym)->setText(sym);
    FixData(true);
}

// ---- Buttons

void QbForm4::DirClick(int label)
{
    B().DirCode = Label(label)->text();
    B().BtnPressed(label) = 1;
    DirBtns();
}

void QbForm4::BondCodeClick(int label)
{
    Text2->setText(Label(label)->text());
    FixData(true);
}

void QbForm4::DefaultsClick() { FixData(true); }

void QbForm4::ResetClick()
{
    B().DirCode = QStringLiteral("RESET");
    B().BtnPressed(10) = 1;
    DirBtns();
    ShowButton(kCreate, true);
    SetCtlText(IOCtl::Command2, QString());
    SetCtlText(IOCtl::Label1, kResume);
    SetCtlText(IOCtl::Label2, kResume2);
}

void QbForm4::ViewClick()
{
    QPointer<QbForm4> self(this);
    BuilderFields& b = B();
    b.DirCode = QStringLiteral("VIEW");
    b.BtnPressed(11) = 1;
    DirBtns();
    UpdateCmdStack(1, QStringLiteral("VIEWY"));
    SetCtlText(IOCtl::Label1, QString());
    SetCtlText(IOCtl::Command1, QStringLiteral("WAIT"));
    // The wait below shows this button with "Click the WAIT button to proceed.", and the turn
    // ends at its click: a dead button could not end the turn, and stayed dead after it, so that
    // the next command's TERMINATE could not stop an auto-rotation or a minimisation.
    SetCtlEnabled(IOCtl::Command1, true);
    ShowButton(kCreate, false);
    ShowButton(kExit, false);
    int sel = 0, first = -1, last = 0;
    QString name;
    SelectMolAB(sel, name, first, last, b.BondAtom);
    b.BuildMolName = name;
    if (first >= 1 && b.BondAtom > 0) PosMol(name, 2, b.BondAtom);
    int pause = 300, turned = 0;
    // The turning owns its stop, which ends with it.
    const RunStop run(false);
    KeyAnswer.clear();
    while (self && !exiting_) {
        RotateMol(name, turned, b.BondAtom, 10);
        QString n = name;
        ReDisplay(n);
        if (turned >= 360 || run.Stopped() || KeyAnswer == YeaStr) break;
        QString mode = QStringLiteral("Show");
        int t0 = 0;
        WaitForUser(mode, t0, pause);
        if (!self || exiting_) return;
        Label(kStatus)->setText(QStringLiteral("Rotating model"));
        // A digit key sets the pause; any other key leaves it.
        if (mode.size() == 1 && mode.at(0).isDigit()) {
            pause = static_cast<int>((plat::Val(mode) + 0.01) * 100);
            Label(kStatus)->setText(QStringLiteral("Rotation Pause :") + plat::Str(pause));
        }
    }
    if (!self) return;
    SetCtlVisible(IOCtl::Command1, false);
    SetCtlEnabled(IOCtl::Command2, true);
    SetCtlText(IOCtl::Command2, QString());
    ShowButton(kExit, true);
    ShowButton(kCreate, true);
    SetCtlText(IOCtl::Label1, kResume);
    SetCtlText(IOCtl::Label2, kResume2);
    UpdateCmdStack(0, QString());
}

void QbForm4::CreateClick()
{
    QPointer<QbForm4> self(this);
    BuilderFields& b = B();
    if (b.DirCode.size() >= 4) {
        SetCtlText(IOCtl::Label1, QString());
        SetCtlText(IOCtl::Label2, QString());
        return;
    }
    if (b.NewAtom < 1) return;
    QString sym = Text1->text().trimmed();
    int idx = 0;
    if (!KnownElement(sym, idx)) {
        Label(kStatus)->setText(QStringLiteral("No data"));
        ShowButton(kCreate, false);
        return;
    }
    {
        const QSignalBlocker blocker(Text1);
        Text1->setText(sym);
    }
    b.BtnPressed(kCreate) = 1;
    ActBtns();
    ShowButton(kCreate, false);
    SetCtlText(IOCtl::Command2, QStringLiteral("OK"));
    b.NewElemIndex = -1;
    AtomSym(b.NewAtom) = sym;
    b.NewBondLen = plat::Val(Text3->text());
    b.NewBondAngle = plat::Val(Text4->text());
    b.NewTorsion = plat::Val(Text5->text());
    PlaceAtom();
    if (!self || exiting_) return;
    const bool firstOfA = StrLoaded == 0;
    const bool firstOfB = NumMols == 2 && b.BondAtom == FirstAtomB && LastAtomB < FirstAtomB + 1;
    if (b.RejectedFrom > 0 && (firstOfA || firstOfB)) {
        // The second atom of a new molecule rejected: its first atom is all there is of it, not
        // yet a molecule to analyse (which would erase a lone atom) nor one to resume elsewhere,
        // so the panel waits for the second atom again.
        b.RejectedFrom = 0;
        b.NewAtom = b.BondAtom + 1;
        Label(kStatus)->setText(QStringLiteral("New Atom - ") + AtomSym(b.BondAtom) + plat::Str(b.BondAtom));
        SetCtlText(IOCtl::Command2, QString());
        SetCtlText(IOCtl::Label1, QStringLiteral("Select the next atom"));
        FixData(true);
        return;
    }
    // The atom the next question offers: the new one, or the one a rejected bond started from.
    int& followed = b.RejectedFrom > 0 ? b.RejectedFrom : b.NewAtom;
    const AtomWhere where = WhereIs(followed);
    if (StrLoaded == 0) {
        StrLoaded = 1;
        LastAtomA = b.NewAtom;
    } else {
        if (b.BondAtom == FirstAtomB && NumMols == 1) LastAtomB = b.NewAtom;
        if (b.BondAtom >= FirstAtomB && NumMols == 2) LastAtomB = b.NewAtom;
        if (b.BondAtom <= LastAtomA) LastAtomA = b.NewAtom;
    }
    if (NumMols <= 1) {
        NumAtoms = LastAtomA;
        FirstAtomB = LastAtomA + 1;
    } else {
        NumAtoms = LastAtomB;
        MolBNewFirst = LastAtomA + 1;
        if (HooksSt().RelocateMolB) HooksSt().RelocateMolB();
        // Moving B back sizes the tables to the pair as it stands, 11 atoms a molecule at the
        // least: the builder keeps the room it opened with, or B would stop growing at atom 11.
        if (MaxAtoms < AtomCapacity) DimAtomArrays(AtomCapacity);
    }
    const std::vector<AtomSeen> placed = AtomsNow();
    AnalyseStr(0);
    if (!self || exiting_) return;
    if (const int now = FindAtom(where); now > 0) followed = now;
    TellErasedAtoms(placed);
    if (!self || exiting_) return;
    if (b.DirCode == QLatin1String("STOP")) {
        MoleculeFull();
        return;
    }
    QString name = b.BuildMolName;
    ReDisplay(name);
    DirClick(3);
    Text1->setFocus();
    {
        const QSignalBlocker blocker(Text1);
        Text1->clear();
    }
    NextAtom();
}

void QbForm4::ExitClick()
{
    if (exiting_) return;
    exiting_ = true;
    BuilderFields& b = B();
    SetCtlText(IOCtl::Command2, QString());
    SetCtlText(IOCtl::Label1, QString());
    SetCtlText(IOCtl::Label2, QString());
    if (BondPattern != b.SavedBondPattern) {
        const QString saved = b.SavedBondPattern;
        BondPattern = saved == QLatin1String("ta") ? QStringLiteral("tb") : saved == QLatin1String("tb") ? QStringLiteral("tc") : QStringLiteral("ta");
        SetDisplayOption(QStringLiteral("L"));
    }
    if (b.NumbersWereOn == 1) ShowNumbers = Yea;
    for (int k = 0; k <= 4; ++k) MarkAtoms(k) = 0;
    UpdateCmdStack(0, QString());
    // A new molecule left before its second atom was placed holds no atom: its first atom alone
    // is no structure, and the count taken for the atom being drawn is given back.
    if (StrLoaded == 0) NumAtoms = 0;
    if (b.AtomDlgState == Nay || NumAtoms > 0) {
        Elaborated(1) = NayStr;
        Elaborated(2) = NayStr;
        if (ZoomFactor != 1) SetPicScale(ZoomFactor);
    }
    b.NewAtom = b.BondAtom = b.AngleRefAtom = b.TorsionRefAtom = 0;
    b.DirCode.clear();
    b.NewBondCode.clear();
    b.NewBondLen = b.NewBondAngle = b.NewTorsion = 0;
    b.BtnPressed(kExit) = 1;
    ActBtns();
    for (int k = 1; k <= 10; ++k) XferVals(k) = 0;
    IOAnswer.clear();
    EnableMenus();
    if (NumAtoms == 0) {
        NumMols = 0;
        StrLoaded = 0;
        CurMol = 0;
    } else {
        MolChanged(1) = 1;
        DimAtomArrays(std::max(LastAtomA + 1, LastAtomB - FirstAtomB + 2));
        AnalyseStr(1);
        ReDisplay();
        const int index = b.BuildMolName == QLatin1String("A") ? 1 : b.BuildMolName == QLatin1String("B") ? 2 : 0;
        if (index > 0) {
            MolFile(index) = ProgDrive + ProgFolder + kNewDrawFile;
            // The temp folder of the data tree is made again when the user has removed it.
            plat::MakeFolderChain(ProgDrive + ProgFolder + QStringLiteral("\\data\\temp"));
            if (HooksSt().SaveStructure) HooksSt().SaveStructure(QStringLiteral("SVA"), index);
            StrUnsaved = 2;
        }
    }
    b.Frm4Started = Nay;
    UnloadAtomicTable();
    FormActive(4) = 0;
    close();
}

// ---- The next-atom dialogue and the placement

bool QbForm4::AskFirstElement(int atom, bool exitShown)
{
    QPointer<QbForm4> self(this);
    const QString line1 = QStringLiteral("New molecules must have 2, better 3, or more atoms.  Add lone electron/pairs last.");
    QString first = line1;
    for (;;) {
        ShowButton(kCreate, false);
        ShowButton(kExit, false);
        Question q{.line1 = first,
                   .line2 = QStringLiteral("Identify the new atom's elemental type, eg "),
                   .answers = {ExitStr},
                   .mode = 1};
        const Reply r = Ask(q);
        if (!self || exiting_) return false;
        ShowButton(kExit, exitShown);
        if (isVisible()) Text1->setFocus();
        QString sym = TypedOrChosen(r);
        if (sym.isEmpty() || sym == ExitStr) return false;
        // A molecule never starts with a lone pair or lone electron.
        if (IsLoneSymbol(sym.toLower())) sym = ElemSymbolC;
        int idx = 0;
        if (KnownElement(sym, idx)) {
            MakeFirstAtom(atom, sym);
            return true;
        }
        first = QStringLiteral("No data");
    }
}

void QbForm4::MakeFirstAtom(int atom, const QString& sym)
{
    AtomSym(atom) = sym;
    Label(kBondSym)->setText(sym);
    PiSymbol(atom) = 0;
    for (int k = 0; k <= 4; ++k) AtomRad(k, atom) = 0;
    int a = atom;
    SetAtomParams(a);
    AtomX(atom) = OriginX;
    AtomY(atom) = OriginY;
    AtomZ(atom) = OriginZ;
    for (int s = 1; s <= MaxLig; ++s) Ligand(atom, s) = 0;
    Label(kStatus)->setText(QStringLiteral("New Atom - ") + sym + plat::Str(atom));
    SetCtlText(IOCtl::Label1, QStringLiteral("Select the next atom"));
}

int QbForm4::AskAtomNumber(const QString& line1, const QString& line2, const std::vector<QString>& answers,
                           const std::function<bool(int)>& acceptable, const std::function<QString(int)>& refused)
{
    QPointer<QbForm4> self(this);
    QString second = line2;
    for (;;) {
        const Reply r = Ask({.line1 = line1, .line2 = second, .answers = answers, .mode = 1});
        if (!self || exiting_) return 0;
        const QString a = TypedOrChosen(r);
        if (a.isEmpty() || a == ExitStr) return -1;
        const int n = plat::CInt(plat::Val(a));
        if (n == 0 || acceptable(n)) return n;
        if (refused) second = refused(n);
    }
}

bool QbForm4::NextAtom()
{
    QPointer<QbForm4> self(this);
    BuilderFields& b = B();
    if (NumAtoms == 2 * MaxAtoms - 2) return true;
    for (int k = 0; k <= 4; ++k) MarkAtoms(k) = 0;
    b.AtomDlgState = Yea;
    // After a rejected bond the builder stands at the atom it started from.
    const int current = b.RejectedFrom > 0 ? b.RejectedFrom : b.NewAtom;
    b.RejectedFrom = 0;
    Label(kStatus)->setText(current < 1 ? QStringLiteral("New Atom Data")
                                        : QStringLiteral("Now at Atom - ") + AtomSym(current) + plat::Str(current));
    auto leave = [&] {
        b.AtomDlgState = Nay;
        ExitClick();
        return false;
    };
    if (StrLoaded == 0) {
        // A new structure is molecule A: EXIT saves it under that name even when it is left at
        // its first resume question, before any resume has named the molecule (a name left from
        // an earlier session, or none, saved nothing or the wrong molecule).
        b.BuildMolName = QStringLiteral("A");
        if (NumMols == 1 && b.BondAtom == 0) {
            b.BondAtom = 1;
            b.NewAtom = 2;
            CurMol = 1;
            NumAtoms = 2;
        }
        if (!AskFirstElement(b.BondAtom, NumAtoms > 2)) {
            if (!self || exiting_) return false;
            b.BondAtom = b.NewAtom = CurMol = NumAtoms = 0;
            return leave();
        }
    } else {
        ShowButton(kCreate, false);
        ShowButton(kExit, false);
        const bool one = NumMols == 1;
        const QString line1 = one ? QStringLiteral("The first atom of a new molecule (B) will be atom #") + LngStr(FirstAtomB).trimmed()
                                  : QString();
        const QString line2 = one ? QStringLiteral("Start a new structure, or work on the current structure. Resume at Atom # ?")
                                  : QStringLiteral("Resume at Atom # ?");
        // From here until a new number is given no atom is being made: the last one exists, and an
        // element picked or a CREATE while a question waits must not rewrite it.
        b.NewAtom = 0;
        // Only an atom that exists, or the first atom of a new molecule B, can be resumed at: a
        // later CREATE never rewrites an atom already there.
        const int answer = AskAtomNumber(line1, line2, {plat::Str(current), ExitStr}, [one](int n) {
            return (n >= 1 && n <= LastAtomA) || (one && n == FirstAtomB) ||
                   (!one && n >= FirstAtomB && n <= LastAtomB);
        });
        if (!self || exiting_) return false;
        if (isVisible()) Text1->setFocus();
        ShowButton(kExit, true);
        b.BondAtom = std::max(answer, 0);
        if (answer <= 0) return leave();
        Label(kBondSym)->setText(AtomSym(b.BondAtom));
        const bool inA = b.BondAtom <= LastAtomA;
        const bool inB = NumMols == 2 && b.BondAtom >= FirstAtomB;
        if (inA) {
            if (NumMols == 2) PosMol(QStringLiteral("B"), 3, FirstAtomB);
            b.BuildMolName = QStringLiteral("A");
        } else if (inB) {
            PosMol(QStringLiteral("B"), 3, 1);
            b.BuildMolName = QStringLiteral("B");
        }
        if (inA || inB) {
            PosMol(b.BuildMolName, 4, b.BondAtom);
            QString name = b.BuildMolName;
            ReDisplay(name);
            Mark(1, b.BondAtom);
            const auto inRange = [](int n) { return n >= 1 && n <= NumAtoms; };
            // "Exit" or an empty answer closes the builder, as at the resume question; an answer
            // naming no atom (0, or an element picked in the table) asks where to resume again.
            const auto noReference = [&](int answer) {
                if (answer < 0) return leave();
                b.RejectedFrom = current;
                b.BondAtom = b.AngleRefAtom = b.TorsionRefAtom = 0;
                return NextAtom();
            };
            // The angle typed is a bond angle and the dihedral typed a dihedral only when each
            // reference is bonded to the atom before it: any other atom would set the new atom at
            // an angle to a line through the molecule, not to a bond.
            const auto partnerOf = [&](int atom) {
                return [&, atom](int n) { return inRange(n) && n != b.BondAtom && LigandSlot(n, atom) != 0; };
            };
            const auto notPartner = [&](int atom) {
                return [&, atom](int n) {
                    const QString why = n == b.BondAtom ? QStringLiteral(" is the atom the new one bonds to")
                                                        : QStringLiteral(" is not bonded to atom") + plat::Str(atom);
                    return QStringLiteral("Atom") + plat::Str(n) + why + QStringLiteral(": choose a partner of atom") +
                           plat::Str(atom) + QStringLiteral(".");
                };
            };
            if (Ligand(b.BondAtom, 2) != 0) {
                ShowButton(kCreate, false);
                b.AngleRefAtom = AskAtomNumber(QStringLiteral("Left- or Right-Click on, or enter the number of, the adjacent reference Atom."),
                                               QString(), {}, partnerOf(b.BondAtom), notPartner(b.BondAtom));
                if (!self || exiting_) return true;
                if (b.AngleRefAtom <= 0) return noReference(b.AngleRefAtom);
            } else {
                b.AngleRefAtom = Ligand(b.BondAtom, 1);
            }
            Mark(2, b.AngleRefAtom);
            const int ref = b.AngleRefAtom;
            if (ref > 0 && MaxLig >= 3 && Ligand(ref, 3) != 0) {
                ShowButton(kCreate, false);
                b.TorsionRefAtom = AskAtomNumber(QStringLiteral("Left- or Right-Click on, or enter the number of, the dihedral reference Atom."),
                                                 QString(), {}, partnerOf(ref), notPartner(ref));
                if (!self || exiting_) return true;
                if (b.TorsionRefAtom <= 0) return noReference(b.TorsionRefAtom);
            } else {
                b.TorsionRefAtom = ref > 0 ? (Ligand(ref, 1) != b.BondAtom ? Ligand(ref, 1) : Ligand(ref, 2)) : 0;
            }
            Mark(3, b.TorsionRefAtom);
        }
        if (NumMols == 1 && b.BondAtom == FirstAtomB) {
            b.BuildMolName = QStringLiteral("A");
            PosMol(QStringLiteral("A"), 3, 1);
            // Drawn where it now stands: a redisplay would centre the one molecule counted so far
            // on the very point where B's first atom is about to be put.
            QString a = QStringLiteral("A");
            DrawStructure(a);
            b.NewAtom = FirstAtomB + 1;
            NumMols = 2;
            CurMol = 2;
            DirClick(1);
            if (!AskFirstElement(FirstAtomB, NumAtoms > LastAtomA + 2)) {
                if (!self || exiting_) return false;
                return leave();
            }
            Label(kStatus)->setText(QStringLiteral("New Atom - ") + AtomSym(FirstAtomB) + plat::Str(FirstAtomB));
        } else if (inA) {
            if (LastAtomA < 2) return true;
            if (LastAtomA == MaxAtoms - 1) return MoleculeFull();
            b.NewAtom = LastAtomA + 1;
            CurMol = 1;
            if (NumMols == 2) {
                MolBNewFirst = MaxAtoms;
                if (HooksSt().RelocateMolB) HooksSt().RelocateMolB();
            }
            OrientOnAxes(b.AngleRefAtom, b.BondAtom, b.TorsionRefAtom, 1);
        } else if (inB) {
            if (LastAtomB == FirstAtomB + MaxAtoms - 1) return MoleculeFull();
            b.NewAtom = LastAtomB + 1;
            CurMol = 2;
            OrientOnAxes(b.AngleRefAtom, b.BondAtom, b.TorsionRefAtom, 1);
        }
        SetCtlText(IOCtl::Label1, QStringLiteral("Select the next atom") +
                                      (NumAtoms >= 3 ? QStringLiteral(", or view the structure") : QString()));
    }
    Label(kDefaults)->setText(QStringLiteral("Use Default Bond, Angle Values"));
    FixData(true);
    return true;
}

bool QbForm4::MoleculeFull()
{
    BuilderFields& b = B();
    // No atom is being made: the number last given belongs to an atom that exists, and an element
    // typed or a CREATE would rewrite it (a carbon of the chain turned into the next atom typed,
    // bonded elsewhere). The molecule is kept as it is; EXIT saves it.
    b.NewAtom = b.BondAtom = 0;
    b.DirCode = QStringLiteral("STOP");
    ShowButton(kCreate, false);
    ShowButton(kExit, true);
    Label(kStatus)->setText(QStringLiteral("The molecule is full"));
    SetCtlText(IOCtl::Label1, QStringLiteral("No more atoms fit this molecule."));
    SetCtlText(IOCtl::Label2, QStringLiteral("Click EXIT to keep it as it is."));
    return true;
}

void QbForm4::PlaceAtom()
{
    BuilderFields& b = B();
    // Molecule A ends where B is parked while A grows (at MaxAtoms); B's atoms count from its own
    // first atom, so a B beside a long A is not taken for full by its numbers alone.
    const bool inB = NumMols == 2 && b.BondAtom >= FirstAtomB;
    if (b.NewAtom == (inB ? FirstAtomB + MaxAtoms : MaxAtoms)) {
        b.DirCode = QStringLiteral("STOP");
        --b.NewAtom;
        return;
    }
    const int n = b.NewAtom;
    Label(kStatus)->setText(QStringLiteral("Data for Atom - ") + AtomSym(n) + plat::Str(n));
    int all = 0;
    SetAtomParams(all);
    if (n == 2 || n == FirstAtomB + 1) b.DirCode = QStringLiteral("R");
    if (b.DirCode.isEmpty()) b.DirCode = QStringLiteral("A");
    if (b.DirCode.size() >= 4) {
        b.HintsOn = Nay;
        return;
    }
    if (IsLoneSymbol(AtomSym(n))) Ligand(n, 1) = b.BondAtom;
    int bond = b.BondAtom, atom = n;
    SetAtomParams(bond);
    SetAtomParams(atom);
    PlaceBuiltAtom(n, b.BondAtom, b.AngleRefAtom, b.DirCode, b.NewBondLen, b.NewBondAngle, b.NewTorsion);
    // The new atom is drawn with the structure before the user is asked to judge it: counted in
    // its molecule and bonded for the drawing only, then given back whatever the answer (CREATE
    // counts a kept atom in for good).
    struct CountedIn {
        int lastA = LastAtomA, lastB = LastAtomB, num = NumAtoms, loaded = StrLoaded, mols = NumMols;
        int atom, partner, atomSlot = 0, partnerSlot = 0;
        CountedIn(int a, int p) : atom(a), partner(p)
        {
            const bool inB = NumMols == 2 && p >= FirstAtomB;
            if (inB) LastAtomB = std::max(LastAtomB, a);
            else LastAtomA = std::max(LastAtomA, a);
            if (NumMols == 0) NumMols = 1;
            NumAtoms = std::max(NumAtoms, a);
            StrLoaded = 1;
            // Drawn at the size the analysis gives it once kept; so is the first atom of a new
            // molecule, which no analysis has sized yet (alone it was a dot), lest it stand as a
            // dot beside a full disc.
            for (const int k : {a, p})
                if (DispRad(k) == 0) DispRad(k) = BondLenFac(std::clamp(PiStatus(k), 1, 10)) * AtomRad(1, k);
            atomSlot = FreeSlot(a);
            partnerSlot = FreeSlot(p);
            if (atomSlot > 0 && partnerSlot > 0) {
                Ligand(a, atomSlot) = p;
                Ligand(p, partnerSlot) = a;
            }
        }
        static int FreeSlot(int a)
        {
            for (int s = 1; s < MaxLig; ++s)
                if (Ligand(a, s) == 0) return s;
            return 0;
        }
        ~CountedIn()
        {
            if (atomSlot > 0 && partnerSlot > 0) {
                Ligand(atom, atomSlot) = 0;
                Ligand(partner, partnerSlot) = 0;
            }
            LastAtomA = lastA;
            LastAtomB = lastB;
            NumAtoms = num;
            StrLoaded = loaded;
            NumMols = mols;
        }
    };
    auto counted = std::make_unique<CountedIn>(n, b.BondAtom);
    {
        QString name = b.BuildMolName.isEmpty() ? QStringLiteral("A") : b.BuildMolName;
        ReDisplay(name);
    }
    // The proposed bond is shown in light grey while the user judges it; the pen is left yellow.
    PreviewBond(b.BondAtom, n, kPreview);
    Mark(4, n);
    SetAtomColour(0, 0, kYellowPen);
    ShowButton(kCreate, false);
    ShowButton(kExit, false);
    b.HintsOn = Nay;
    auto coord = [](double v) {
        RoundTo(v, 4);
        return NumToStr(v);
    };
    QPointer<QbForm4> self(this);
    const Reply r = Ask({.line1 = QStringLiteral("Now at the new atom ") + AtomSym(n) + plat::Str(n) + QStringLiteral(". Is the new bond OK?"),
                         .line2 = QStringLiteral("Coordinates -") + coord(AtomX(n)) + coord(AtomY(n)) + coord(AtomZ(n)),
                         .answers = {YesStr, NoStr}});
    counted.reset();
    if (!self || exiting_) return;
    ShowButton(kExit, true);
    b.RejectedFrom = 0;
    if (r.choice == NoStr) {
        // A rejected atom leaves the picture: the structure is drawn again without it.
        MarkAtoms(4) = 0;
        QString name = b.BuildMolName.isEmpty() ? QStringLiteral("A") : b.BuildMolName;
        ReDisplay(name);
        for (int k = 1; k <= 3; ++k) Mark(k, MarkAtoms(k));
        b.RejectedFrom = b.BondAtom;
        --b.NewAtom;
    }
    b.NewElemIndex = 0;
}

// ---- Events

bool QbForm4::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 || watched == Text2) {
        if (event->type() == QEvent::FocusOut && !exiting_) FixData(true);
        return QWidget::eventFilter(watched, event);
    }
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) return QWidget::eventFilter(watched, event);
    const int n = label->objectName().mid(5).toInt();
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        const auto it = kHints.find(n);
        if (it != kHints.end() && B().HintsOn == Yea) Label(kStatus)->setText(QString::fromLatin1(it->second));
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease) return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton || !label->rect().contains(me->position().toPoint()) || exiting_) return true;
    if (n >= 1 && n <= 9) DirClick(n);
    else if (std::find(std::begin(kBondCodeLabels), std::end(kBondCodeLabels), n) != std::end(kBondCodeLabels))
        BondCodeClick(n);
    else if (n == 10) ResetClick();
    else if (n == 11) ViewClick();
    else if (n == kCreate) CreateClick();
    else if (n == kExit) ExitClick();
    else if (n == kDefaults) DefaultsClick();
    return true;
}

void QbForm4::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !exiting_) FormActive(4) = 1;
}

void QbForm4::closeEvent(QCloseEvent* e)
{
    // The frame's close box ends the builder as EXIT does: menus, display and stack restored.
    if (!exiting_) ExitClick();
    e->accept();
}

// ---- Opening

QbForm4* Form4() { return qobject_cast<QbForm4*>(PanelWindow().data()); }

bool BuilderHoldsStructure()
{
    const QbForm4* f = Form4();
    return f && !f->exiting_;
}

void StartConstruct()
{
    if (NumMols != 0 && NumAtoms == 0) {
        NumMols = 0;
        StrLoaded = 0;
        CurMol = 0;
        return;
    }
    if (Form4()) return;
    if (NumMols != 0 &&
        Ask({.line1 = QStringLiteral("Move the structure to better see the construction site?"), .answers = {YesStr, NoStr}})
                .choice == YesStr)
        ShowMovementPanelModal();
    DisableMenus();
    SetCtlText(IOCtl::Command1, QString());
    AnalyseStr(1);
    DimAtomArrays(AtomCapacity);
    // Counted after the analysis, which empties the counts of a model without atoms.
    if (NumMols == 0) NumMols = 1;
    ConstructSt().Builder = BuilderFields();
    QWidget* main = HooksSt().MainWindow ? HooksSt().MainWindow() : nullptr;
    auto* f = new QbForm4(main);
    PanelWindow() = f;
    f->Form_Load();
    f->Form_Activate();
}

} // namespace qb
