/*
 * Builds the main window and turns its raw Qt events into the signals and calls the dialogue code
 * works with. The constructor creates the controls, then the menus from the menu table, and last
 * installs the I/O BOX and picture handlers. LoadForm1 creates the window and runs Form_Load; the
 * first activation, or the first show if none has come by then, runs StartUpForm1 once, guarded by
 * FirstActivate. Closing goes through Form_Unload, which settles unsaved changes before ShutDown,
 * so a cancel keeps the window.
 */
#include "app/QbForm1.h"
#include "app/ForeignImport.h"
#include "app/IOBoxWiring.h"
#include "app/UnsavedChanges.h"
#include "app/FileDialogue.h"
#include "app/AppState.h"

#include "dialogue/CommandStack.h"
#include "app/ErrorReport.h"
#include "app/FileHelpers.h"
#include "app/StructureFile.h"
#include "dialogue/DialogueServices.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/Idle.h"
#include "app/LoadStructure.h"
#include "app/MenuCommands.h"
#include "app/ShutDown.h"
#include "app/StartUp.h"
#include "display/AtomDraw.h"
#include "display/DisplaySettings.h"
#include "display/Picking.h"
#include "display/Redisplay.h"
#include "ui/MovementPanel.h"
#include "construct/Construction.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "model/Hooks.h"
#include "environment/Environment.h"
#include "ui/QbForm7.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>

namespace qb {

namespace {

// Key codes as the window's key-down handlers number them.
int KeyCodeOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Space: return 32;
    default: break;
    }
    // Qt numbers letter keys by their capital, so "a" and "A" both give 65. Keys without an ASCII
    // value, such as F1, give 0, and the key-down signals still go out with that 0.
    const int k = e->key();
    return (k > 0 && k < 128) ? k : 0;
}

// Character of a key press, 0 when the key produces none.
int AsciiOf(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return 13;
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    // Only the first character counts, and only up to 255: "é" gives 233, while "€" (8364) gives 0
    // and so no key-press signal.
    const int c = t.at(0).unicode();
    return c < 256 ? c : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Control helpers
// ---------------------------------------------------------------------------------------------
void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // A press dragged off the label and released outside is no click. The second release of a
    // double click also passes here, so clicked can follow doubleClicked.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}
void ClickLabel::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLabel::mouseDoubleClickEvent(e);
    emit doubleClicked();
}
void ClickLabel::mouseMoveEvent(QMouseEvent* e)
{
    QLabel::mouseMoveEvent(e);
    emit mouseMoved();
}

void IOLineEdit::keyPressEvent(QKeyEvent* e)
{
    // Both signals go out before the base class edits the text, so a directly connected handler
    // still sees the box as it was before this key.
    emit keyDown(KeyCodeOf(e), plat::ShiftCode(e->modifiers()));
    const int ascii = AsciiOf(e);
    if (ascii != 0) emit keyPress(ascii);
    QLineEdit::keyPressEvent(e);
}
void IOLineEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    // Unlike ClickLabel there is no test of the position: selecting text by dragging past the edge
    // of the box still counts as a click.
    if (e->button() == Qt::LeftButton) emit clicked();
}
void IOLineEdit::mouseMoveEvent(QMouseEvent* e)
{
    QLineEdit::mouseMoveEvent(e);
    emit mouseMoved();
}

namespace {

// A menu opened or closed moves the keyboard focus, but the user is choosing a command, not
// idling. The button's focus handlers run the idle chores: they switched the working menus off
// while a menu opened, so it never showed, and a question raised then (the rename-and-save offer)
// took the menus away under the pointer and dropped the command chosen. They answer only the
// focus the user moves.
bool MenuMovedTheFocus(const QFocusEvent* e)
{
    return e->reason() == Qt::PopupFocusReason || e->reason() == Qt::MenuBarFocusReason;
}

} // namespace

void FormButton::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    if (!MenuMovedTheFocus(e)) emit gotFocus();
}
void FormButton::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    // Tested the same way as in focusInEvent, so a menu opening and closing gives neither signal
    // instead of an unpaired one.
    if (!MenuMovedTheFocus(e)) emit lostFocus();
}
void FormButton::mouseMoveEvent(QMouseEvent* e)
{
    QPushButton::mouseMoveEvent(e);
    emit mouseMoved();
}

QRect FormButton::CaptionRect() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
}

QFont FormButton::CaptionFont() const
{
    // Below this a caption is no longer read at a glance; it is the smallest the layout gives the
    // I/O BOX lines.
    constexpr double smallestPoints = 5.0;
    QFont f = font();
    const int room = CaptionRect().width();
    double points = f.pointSizeF();
    // A font set in pixels has a point size of -1 and is returned unchanged.
    if (points <= 0 || text().isEmpty()) return f;
    // Shrinks by half points until the caption fits: 9 becomes 8.5, then 8. The clamp makes 5.3
    // end at 5.0, not 4.8, and there the loop stops even if the caption is still too wide.
    while (QFontMetrics(f).horizontalAdvance(text()) > room && points > smallestPoints) {
        points = std::max(smallestPoints, points - 0.5);
        f.setPointSizeF(points);
    }
    return f;
}

void FormButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The style draws with the painter's font but measures with the option's metrics, so both must
    // come from the same reduced font or the caption is misplaced.
    const QFont caption = CaptionFont();
    p.setFont(caption);
    opt.fontMetrics = QFontMetrics(caption);
    p.drawControl(QStyle::CE_PushButton, opt);
}

// ---------------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------------
QbForm1::QbForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("QbForm1"));
    setWindowTitle(ProgName);
    setMouseTracking(true);
    BuildControls();
    BuildMenus();
    // Must follow BuildControls: Picture1 is null until then and is dereferenced on the next line.
    InstallIOBoxHandlers(*this);
    InstallPictureHandlers(*Picture1);
}

QbForm1::~QbForm1() = default;

void QbForm1::BuildControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("QbForm1Client"));
    // Moves over the empty area arrive at this widget first. Without tracking here as well as on
    // the window, formMouseMoved would come only while a button is held.
    central->setMouseTracking(true);
    setCentralWidget(central);

    Picture1 = new plat::PictureBox(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto makeLabel = [central](const char* name) {
        auto* l = new ClickLabel(central);
        l->setObjectName(QString::fromLatin1(name));
        l->setAutoFillBackground(true);
        return l;
    };
    Label1 = makeLabel("Label1");
    Label2 = makeLabel("Label2");
    Label3 = makeLabel("Label3");
    Label4 = makeLabel("Label4");
    Label5 = makeLabel("Label5");
    Label6 = makeLabel("Label6");
    Label6->setText(QStringLiteral("I/O BOX ->"));
    Text1 = new IOLineEdit(central);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new IOLineEdit(central);
    Text2->setObjectName(QStringLiteral("Text2"));
    Command1 = new FormButton(central);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setText(ContinueStr);
    Command2 = new FormButton(central);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setText(QStringLiteral("O K"));
}

void QbForm1::BuildMenus()
{
    // Only top-level menus start a build; submenus are made inside BuildMenu when their own rows
    // come up.
    for (const MenuCommand& row : MenuCommands().Rows())
        if (row.kind == MenuKind::Menu && row.menu.isEmpty()) BuildMenu(row.name);
    // The lookup goes by object name, so a name without a menu row in the table leaves its pointer
    // null.
    for (auto [menu, name] : {std::pair{&mnuStr, "mnuStr"}, {&mnuConst, "mnuConst"}, {&mnuMov, "mnuMov"},
                              {&mnuQuer, "mnuQuer"}, {&mnuEngy, "mnuEngy"}, {&mnuUtil, "mnuUtil"},
                              {&mnuTools, "mnuTools"}, {&mnuHlp, "mnuHlp"}})
        *menu = findChild<QMenu*>(QString::fromLatin1(name));
}

QMenu* QbForm1::BuildMenu(const QString& barMenu)
{
    // Menus built so far, by name, for later rows to find their parent. A menu must therefore be
    // listed before its rules and items, which use the parent unchecked; a menu row without a
    // parent goes on the bar.
    QHash<QString, QMenu*> menus;
    for (const MenuCommand* row : MenuCommands().RowsOf(barMenu)) {
        QMenu* parent = menus.value(ParentMenu(*row));
        switch (row->kind) {
        case MenuKind::Menu: {
            QMenu* menu = parent ? parent->addMenu(row->caption) : menuBar()->addMenu(row->caption);
            menu->setObjectName(row->name);
            // The action carries the menu's name too, so that MenuItem, which searches actions
            // only, finds whole menus as well as items.
            menu->menuAction()->setObjectName(row->name);
            // The handler runs just before the menu appears. The row is captured by pointer, so
            // the table's rows must stay in place as long as the window lives.
            if (row->handler) connect(menu, &QMenu::aboutToShow, this, [row]() { RunMenuCommand(*row); });
            menus.insert(row->name, menu);
            break;
        }
        case MenuKind::Rule: parent->addSeparator()->setObjectName(row->name); break;
        case MenuKind::Item: {
            QAction* item = parent->addAction(row->caption);
            item->setObjectName(row->name);
            // A hidden item is still created, so MenuItem can find it and it can be shown later.
            item->setVisible(!row->hidden);
            connect(item, &QAction::triggered, this, [row]() { RunMenuCommand(*row); });
            break;
        }
        }
    }
    return menus.value(barMenu);
}

QAction* QbForm1::MenuItem(const QString& name) const
{
    // Returns the first match, or null for an unknown name, which the caller must check.
    const auto actions = findChildren<QAction*>();
    for (QAction* a : actions)
        if (a->objectName() == name) return a;
    return nullptr;
}

QStringList QbForm1::MenuItemNames() const
{
    QStringList names;
    const auto actions = findChildren<QAction*>();
    for (QAction* a : actions)
        if (a->objectName().startsWith(QLatin1String("mnu")) && !names.contains(a->objectName()))
            names << a->objectName();
    return names;
}

// ---------------------------------------------------------------------------------------------
// Window events
// ---------------------------------------------------------------------------------------------
void QbForm1::Form_Load()
{
    Command1->setVisible(false);
    Text1->clear();
    Text1->setVisible(false);
    Text2->clear();
    Text2->setEnabled(true);
    Label1->clear();
    Label2->clear();
    Label3->clear();
    Label4->clear();
    Label5->clear();
    update();
    loaded_ = true;
}

void QbForm1::Form_Activate()
{
    FormActive(1) = 1;
    if (FirstActivate == Yea) {
        // Cleared before the start-up runs, because a message box closing during it can activate
        // the window again and would start the sequence a second time.
        FirstActivate = Nay;
        // Runs from the window's event: a run-time error in it goes to the error report.
        TrapErrors(QStringLiteral("StartUpForm1"), [this] { StartUpForm1(); });
    }
    ShowCues(0);
}

void QbForm1::Form_Unload()
{
    // A close that arrives while the shut-down is already running does nothing.
    if (unloading_) return;
    // Exit and the close button ask about unsaved changes first; "Cancel" keeps the program.
    if (!SettleUnsavedChanges(true)) return;
    // Set only once the question is settled: closeEvent reads it to tell a cancel from an exit,
    // and after a cancel a later close can ask again. ShutDown does not return; it ends the
    // process or throws ProgramEnded when a handler is installed.
    unloading_ = true;
    ShutDown();
}

void QbForm1::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Headless platforms may never activate a window: act on the first show as on an activation.
    if (FirstActivate == Yea)
        QTimer::singleShot(0, this, [this]() {
            // Tested again because a real activation may have come between the show and this
            // timer.
            if (FirstActivate == Yea) Form_Activate();
        });
}

void QbForm1::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The event comes for losing activation as well as gaining it; only the gain counts.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void QbForm1::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form_Unload();
    // Cancelled at the question about unsaved changes: the window stays.
    if (!unloading_) e->ignore();
}

void QbForm1::keyPressEvent(QKeyEvent* e)
{
    // A key the focused control ignores travels up to the window, so the same key can be reported
    // by IOLineEdit and then again here.
    emit formKeyDown(KeyCodeOf(e), plat::ShiftCode(e->modifiers()));
    const int ascii = AsciiOf(e);
    if (ascii != 0) emit formKeyPress(ascii);
    QMainWindow::keyPressEvent(e);
}

void QbForm1::mousePressEvent(QMouseEvent* e)
{
    QMainWindow::mousePressEvent(e);
    // Right is 2; every other button, the middle one included, is 1.
    emit formMouseDown(e->button() == Qt::RightButton ? 2 : 1);
}

void QbForm1::mouseMoveEvent(QMouseEvent* e)
{
    QMainWindow::mouseMoveEvent(e);
    emit formMouseMoved();
}

// ---------------------------------------------------------------------------------------------
QbForm1* Form1() { return AppSt().theForm1.data(); }

QbForm1& LoadForm1()
{
    if (!AppSt().theForm1) {
        // Form1() is still null while the constructor runs, but already answers when Form_Load is
        // called.
        AppSt().theForm1 = new QbForm1();
        AppSt().theForm1->setAttribute(Qt::WA_DeleteOnClose, false);
        AppSt().theForm1->Form_Load();
    }
    return *AppSt().theForm1;
}

void DiscardForm1()
{
    if (AppSt().theForm1) {
        QbForm1* f = AppSt().theForm1.data();
        // Cleared first, so that code reached while the window is hidden and destroyed gets null
        // from Form1() and not a dying window.
        AppSt().theForm1.clear();
        // The form going away takes the focus from its O K button, which must not start the idle
        // chores on a program that is being taken down.
        f->Command2->blockSignals(true);
        f->hide();
        // Deleting sends no close event, so Form_Unload, with its question and the shut-down, is
        // not run.
        delete f;
    }
}

} // namespace qb
