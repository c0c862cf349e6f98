/*
 * Shows a periodic table of coloured cells and passes a clicked symbol on to the waiting question,
 * the builder panel or a data display. The constructor turns the static cell list into labels
 * watched by the window's event filter; a left click runs through CellClick to AtomicTableData,
 * where CurCmd, IOWaiting and the builder's visibility decide what the symbol is for. One table at
 * a time is current, held in ConstructSt().atomicTable and found again through Form11.
 * ElemPickPending, shared with the builder panel, marks a pick not yet submitted.
 */
#include "ui/AtomicTable.h"
#include "environment/WindowFit.h"

#include "construct/ConstructState.h"
#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/DisplayState.h"
#include "display/Layout.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "ui/BuilderPanel.h"

#include <QEventLoop>
#include <QMouseEvent>

namespace qb {

namespace {

constexpr int kNonmetal = Rgb(255, 224, 192);
constexpr int kMetalloid = Rgb(255, 192, 255);
constexpr int kMetal = Rgb(192, 255, 255);
constexpr int kPseudo = Rgb(255, 255, 192);

constexpr int kCellTwips = 375;
constexpr int kPitchTwips = 480;
constexpr int kOriginTwips = 120;


// A QPointer turns null by itself when Qt deletes the window, so Form11 then reports no table. It
// is returned by reference so that callers can set it.
QPointer<QWidget>& TableWindow() { return ConstructSt().atomicTable; }

// Symbols are matched by exact spelling, and one found in neither list falls through to the metal
// colour, so a new nonmetal cell must also be entered here.
int ColourOf(const QString& s)
{
    static const QStringList nonmetals = {"H", "D", "B", "C", "N", "O", "F", "P", "S", "Cl", "Se", "Br", "I", "At"};
    static const QStringList metalloids = {"Si", "Ge", "As", "Sb", "Te", "Po"};
    if (s == QLatin1String("lp") || s == QLatin1String("le")) return kPseudo;
    if (nonmetals.contains(s)) return kNonmetal;
    if (metalloids.contains(s)) return kMetalloid;
    return kMetal;
}

std::vector<TableCell> MakeCells()
{
    struct Row {
        int top;
        std::vector<std::pair<const char*, int>> cells;
    };
    // The row at 240 overlaps its neighbours in height, reaching down to 615, but uses columns 5
    // to 8, which the rows at 120 and 600 leave empty.
    const Row rows[] = {
        {120, {{"Li", 0}, {"Be", 1}, {"B", 12}, {"C", 13}, {"N", 14}, {"O", 15}, {"F", 16}}},
        {240, {{"H", 5}, {"D", 6}, {"lp", 7}, {"le", 8}}},
        {600, {{"Na", 0}, {"Mg", 1}, {"Al", 12}, {"Si", 13}, {"P", 14}, {"S", 15}, {"Cl", 16}}},
        {1080, {{"K", 0},   {"Ca", 1},  {"Sc", 2},  {"Ti", 3},  {"V", 4},   {"Cr", 5},
                {"Mn", 6},  {"Fe", 7},  {"Co", 8},  {"Ni", 9},  {"Cu", 10}, {"Zn", 11},
                {"Ga", 12}, {"Ge", 13}, {"As", 14}, {"Se", 15}, {"Br", 16}}},
        {1560, {{"Rb", 0},  {"Sr", 1},  {"Y", 2},   {"Zr", 3},  {"Nb", 4},  {"Mo", 5},
                {"Tc", 6},  {"Ru", 7},  {"Rh", 8},  {"Pd", 9},  {"Ag", 10}, {"Cd", 11},
                {"In", 12}, {"Sn", 13}, {"Sb", 14}, {"Te", 15}, {"I", 16}}},
        {2040, {{"Cs", 0},  {"Ba", 1},  {"La", 2},  {"Hf", 3},  {"Ta", 4},  {"W", 5},
                {"Re", 6},  {"Os", 7},  {"Ir", 8},  {"Pt", 9},  {"Au", 10}, {"Hg", 11},
                {"Tl", 12}, {"Pb", 13}, {"Bi", 14}, {"Po", 15}, {"At", 16}}},
    };
    std::vector<TableCell> cells;
    for (const Row& r : rows)
        for (const auto& [sym, col] : r.cells) cells.push_back({sym, r.top, col, ColourOf(QString::fromLatin1(sym))});
    return cells;
}

} // namespace

const std::vector<TableCell>& AtomicTableCells()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<TableCell> cells = MakeCells();
    return cells;
}

QbForm11::QbForm11(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("QbForm11"));
    setWindowTitle(QStringLiteral("Molecular Construction Atomic Table"));
    // Closing destroys the object, which empties the QPointer and sends the destroyed signal that
    // ShowAtomicTableModal waits for.
    setAttribute(Qt::WA_DeleteOnClose, true);
    for (const TableCell& c : AtomicTableCells()) {
        const QString sym = QString::fromLatin1(c.sym);
        auto* cell = new QLabel(sym, this);
        cell->setObjectName(QStringLiteral("Cell") + sym);
        // For example Cl, column 16 in the row at 600, has its left edge at 120 + 16 x 480 = 7800
        // twips.
        cell->setGeometry(Pixels(kOriginTwips + c.column * kPitchTwips), Pixels(c.top), Pixels(kCellTwips),
                          Pixels(kCellTwips));
        cell->setAlignment(Qt::AlignCenter);
        // A label fills no background by default, so the palette colour set below would not show
        // without this.
        cell->setAutoFillBackground(true);
        QPalette pal = cell->palette();
        // Red is the low byte, then green and blue: 12640511 unpacks to 255, 224, 192.
        pal.setColor(cell->backgroundRole(), QColor(c.rgb & 0xFF, (c.rgb >> 8) & 0xFF, (c.rgb >> 16) & 0xFF));
        cell->setPalette(pal);
        cell->installEventFilter(this);
        cells_[sym] = cell;
    }
    // Fits the last column and row plus a margin: 240 + 7680 + 375 = 8295 twips wide, 2040 + 375 +
    // 120 = 2535 high.
    setFixedSize(Pixels(kOriginTwips * 2 + 16 * kPitchTwips + kCellTwips), Pixels(2040 + kCellTwips + kOriginTwips));
    // Beside the main window at its top, as the builder panel stands.
    if (owner) {
        const QRect m = owner->frameGeometry();
        // The last letter and the number before the dash choose the place: "8-o" puts the table
        // outside the main window's right edge. An o with 11 or more, or an i, lines up the two
        // right edges; with another letter the table is not placed here.
        const QString code = DispMode(1);
        const QString where = code.right(1);
        const int number = static_cast<int>(code.left(code.indexOf(QLatin1Char('-'))).toDouble());
        if (where == QLatin1String("o") && number < 11)
            PlaceOnScreen(this, QPoint(m.x() + m.width() + std::max(1, Pixels(WinGap)), m.y()), owner);
        else if (where == QLatin1String("o") || where == QLatin1String("i"))
            PlaceOnScreen(this, QPoint(m.x() + m.width() - width(), m.y()), owner);
    }
    // A flag left set from an earlier pick would make the builder's FixData submit the entry of an
    // unrelated waiting question.
    ConstructSt().ElemPickPending = Nay;
}

QbForm11::~QbForm11()
{
    if (FormActive.InBounds(11)) FormActive(11) = 0;
}

QLabel* QbForm11::Cell(const QString& sym) const
{
    const auto it = cells_.find(sym);
    return it == cells_.end() ? nullptr : it->second;
}

void QbForm11::CellClick(const QString& sym)
{
    // AtomicTableData may rewrite its argument, so it gets a copy.
    QString pick = sym;
    AtomicTableData(pick);
}

bool QbForm11::eventFilter(QObject* watched, QEvent* event)
{
    auto* cell = qobject_cast<QLabel*>(watched);
    if (cell && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The release must fall inside the cell that was pressed, so dragging off it cancels the
        // click.
        if (me->button() == Qt::LeftButton && cell->rect().contains(me->position().toPoint())) {
            CellClick(cell->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QbForm11* Form11() { return qobject_cast<QbForm11*>(TableWindow().data()); }

namespace {
// Reuses the current table if there is one. Without a MainWindow hook the owner is null, and the
// constructor skips the placing.
QbForm11* LoadTable()
{
    if (QbForm11* f = Form11()) return f;
    QWidget* main = HooksSt().MainWindow ? HooksSt().MainWindow() : nullptr;
    auto* f = new QbForm11(main);
    TableWindow() = f;
    return f;
}
} // namespace

void ShowAtomicTable()
{
    QbForm11* f = LoadTable();
    f->show();
    FormActive(11) = 1;
}

void ShowAtomicTableModal()
{
    QPointer<QbForm11> f = LoadTable();
    f->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(f, &QObject::destroyed, &loop, &QEventLoop::quit);
    f->show();
    FormActive(11) = 1;
    // Entered only while the table is up: had it already gone, destroyed would not come again and
    // the loop would never end.
    if (f && f->isVisible()) loop.exec();
}

void UnloadAtomicTable()
{
    if (QbForm11* f = Form11()) {
        f->hide();
        // Deletion waits for the event loop, so a handler of the table still running does not lose
        // its object. The pointer is emptied at once, and the next LoadTable builds a new table.
        f->deleteLater();
        TableWindow() = nullptr;
        FormActive(11) = 0;
    }
}

void AtomicTableData(QString& symbol)
{
    const QString clicked = symbol;
    int idx = -1;  // an unknown symbol stays as it is, so that it can be told
    if (HooksSt().ElementIndex) HooksSt().ElementIndex(symbol, idx);
    // An index alone is not enough: if the lookup swaps the clicked symbol for another, the cell
    // counts as having no data of its own. Without the hook idx stays -1 and the symbol is not
    // found either.
    const bool found = idx > 0 && symbol == clicked;
    YesNo& pending = ConstructSt().ElemPickPending;
    if (CurCmd != QLatin1String("PerT")) {
        pending = Nay;
        QbForm4* builder = CurCmd == QLatin1String("MakeM") ? Form4() : nullptr;
        const bool builderShown = builder && builder->isVisible();
        // A question that takes only the user's own text (keywords) is no element question.
        const bool asked = IOWaiting == Yea && ElementClickAnswersWaitingQuestion();
        if (asked) {
            // Must be set before SetBondAtomSymbol, whose FixData submits the waiting entry when
            // it finds this flag set, then clears it.
            pending = Yea;
            if (!found) symbol.clear();
            SetCtlText(IOCtl::Text2, symbol);
            if (builderShown) builder->SetBondAtomSymbol(symbol);
        } else if (builderShown) {
            // Handed over even when not found, since FixData makes its own check before it stores
            // an element.
            builder->SetElement(symbol);
        }
        // pending is a reference, so it shows whether FixData has already submitted the entry;
        // testing it again prevents a second TakeIOEntry. An emptied symbol is not submitted here.
        if (pending == Yea && asked && !symbol.isEmpty()) {
            TakeIOEntry(0);
            pending = Nay;
        }
        return;
    }
    Question q;
    q.mode = -1;
    q.wait = 0;
    if (!found) {
        q.line1 = QStringLiteral("No data");
        symbol.clear();
    } else {
        q.line1 = QStringLiteral("Elemental Symbol - ") + ElemSym(idx) + Blank4Str + QStringLiteral("Cov. Rad. -") +
                  NumToStr(ElemData(1, idx)) + Blank4Str + QStringLiteral("Electroneg. -") + NumToStr(ElemData(2, idx)) +
                  Blank4Str + QStringLiteral("At. Wt. -") + NumToStr(ElemData(3, idx));
        // The length test keeps one-letter symbols out of this note, even where HighSpinSyms
        // reports a match.
        if (HighSpinSyms.contains(ElemSym(idx)) && ElemSym(idx).size() == 2)
            q.line2 = QStringLiteral("The high spin state Covalent Radius.");
    }
    Ask(q);
}

} // namespace qb
