#include "app/QbForm1.h"
#include "app/AppState.h"

#include "dialogue/CommandStack.h"
#include "app/Erase.h"
#include "app/ErrorReport.h"
#include "dialogue/DialogueServices.h"
#include "model/Globals.h"
#include "dialogue/Idle.h"
#include "app/LoadStructure.h"
#include "app/MenuCommands.h"
#include "app/SaveStructure.h"
#include "app/ShutDown.h"
#include "app/StartUp.h"
#include "display/DisplaySettings.h"
#include "display/ImageExport.h"
#include "environment/Environment.h"
#include "environment/InfoList.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace qb {

namespace {

QPointer<QbForm1>& theForm1 = AppSt().theForm1;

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
    const int k = e->key();
    return (k > 0 && k < 128) ? k : 0;
}

// Character of a key press, 0 when the key produces none.
int AsciiOf(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return 13;
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    const int c = t.at(0).unicode();
    return c < 256 ? c : 0;
}

QString PlainCaption(const QString& caption)
{
    QString c = caption;
    return c.remove(QLatin1Char('&'));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Control helpers
// ---------------------------------------------------------------------------------------------
void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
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
    emit keyDown(KeyCodeOf(e), plat::ShiftCode(e->modifiers()));
    const int ascii = AsciiOf(e);
    if (ascii != 0) emit keyPress(ascii);
    QLineEdit::keyPressEvent(e);
}
void IOLineEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) emit clicked();
}
void IOLineEdit::mouseMoveEvent(QMouseEvent* e)
{
    QLineEdit::mouseMoveEvent(e);
    emit mouseMoved();
}

void FormButton::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    emit gotFocus();
}
void FormButton::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    emit lostFocus();
}
void FormButton::mouseMoveEvent(QMouseEvent* e)
{
    QPushButton::mouseMoveEvent(e);
    emit mouseMoved();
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
    InstallIOBoxHandlers(*this);
}

QbForm1::~QbForm1() = default;

void QbForm1::BuildControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("QbForm1Client"));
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

QAction* QbForm1::AddItem(QMenu* menu, QAction*& item, const QString& name, const QString& caption,
                          void (QbForm1::*handler)())
{
    item = menu->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, [this, handler]() { (this->*handler)(); });
    return item;
}

QAction* QbForm1::AddSeparator(QMenu* menu, QAction*& item, const QString& name)
{
    item = menu->addSeparator();
    item->setObjectName(name);
    return item;
}

QMenu* QbForm1::AddMenu(QMenu*& menu, const QString& name, const QString& caption, void (QbForm1::*opened)())
{
    menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    connect(menu, &QMenu::aboutToShow, this, [this, opened]() { (this->*opened)(); });
    return menu;
}

QMenu* QbForm1::AddSubMenu(QMenu* parent, QMenu*& menu, const QString& name, const QString& caption)
{
    menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

void QbForm1::BuildMenus()
{
    mnuStr = BuildMenu(QStringLiteral("mnuStr"));

    mnuConst = BuildMenu(QStringLiteral("mnuConst"));
    mnuMov = BuildMenu(QStringLiteral("mnuMov"));

    mnuQuer = BuildMenu(QStringLiteral("mnuQuer"));

    mnuEngy = BuildMenu(QStringLiteral("mnuEngy"));

    // Utilities
    QMenu* m = AddMenu(mnuUtil, "mnuUtil", "&Utilities", &QbForm1::mnuUtil_Click);
    AddItem(m, mnuUtilDis, "mnuUtilDis", "&Program Parameters", &QbForm1::mnuUtilDis_Click);
    AddItem(m, mnuUtilLayVw, "mnuUtilLayVw", "&Toggle Layer View", &QbForm1::mnuUtilLayVw_Click);
    AddItem(m, mnuUtilXr, "mnuUtilXr", "&Enter X-Ray Data", &QbForm1::mnuUtilXr_Click);
    AddItem(m, mnuUtilWXYZ, "mnuUtilWXYZ", "Write/Export Molecule's &XYZ File", &QbForm1::mnuUtilWXYZ_Click);
    AddItem(m, mnuUtilVwLog, "mnuUtilVwLog", "View Log or &Structure File", &QbForm1::mnuUtilVwLog_Click);
    AddItem(m, mnuUtilHc, "mnuUtilHc", "Print &Molecular Coord Data", &QbForm1::mnuUtilHc_Click);
    AddItem(m, mnuUtilCp, "mnuUtilCp", "&Copy Structure Image to Clipboard", &QbForm1::mnuUtilCp_Click);
    AddItem(m, mnuUtilGd, "mnuUtilGd", "Print Molecular &Graphics", &QbForm1::mnuUtilGd_Click);
    AddItem(m, mnuUtilDihedArr, "mnuUtilDihedArr", "&View Dihedral Array", &QbForm1::mnuUtilDihedArr_Click);
    AddItem(m, mnuUtilFlush, "mnuUtilFlush", "&Flush Dihedral Array", &QbForm1::mnuUtilFlush_Click);
    AddItem(m, mnuUtilLdAllDihedArr, "mnuUtilLdAllDihedArr", "Load All &Dihedrals", &QbForm1::mnuUtilLdAllDihedArr_Click);
    AddItem(m, mnuUtilLdTerDihedArr, "mnuUtilLdTerDihedArr", "&Load Terminal Dihedrals", &QbForm1::mnuUtilLdTerDihedArr_Click);
    AddItem(m, mnuUtilComArr, "mnuUtilComArr", "&View the Command Array", &QbForm1::mnuUtilComArr_Click);

    // Tools
    m = AddMenu(mnuTools, "mnuTools", "&Tools", &QbForm1::mnuTools_Click);
    AddItem(m, mnuToolsCalcx, "mnuToolsCalcx", "&Calculator", &QbForm1::mnuToolsCalcx_Click);
    AddItem(m, mnuToolsPerT, "mnuToolsPerT", "&Periodic Table Data", &QbForm1::mnuToolsPerT_Click);
    QMenu* s = AddSubMenu(m, mnuToolsWWW, "mnuToolsWWW", "&Access the Internet");
    AddItem(s, mnuToolsWWWg, "mnuToolsWWWg", "Search &Google", &QbForm1::mnuToolsWWWg_Click);
    AddItem(s, mnuToolsWWWi, "mnuToolsWWWi", "Search &iUCR Online", &QbForm1::mnuToolsWWWi_Click);
    AddItem(s, mnuToolsWWWc, "mnuToolsWWWc", "Search &CCDC", &QbForm1::mnuToolsWWWc_Click);

    // Help
    m = AddMenu(mnuHlp, "mnuHlp", "&Help", &QbForm1::mnuHlp_Click);
    AddItem(m, mnuHlpCall, "mnuHlpCall", "Help using &Corvane", &QbForm1::mnuHlpCall_Click);
    AddItem(m, mnuHlpUpdt, "mnuHlpUpdt", "Up&date Corvane version", &QbForm1::mnuHlpUpdt_Click);
    mnuHlpUpdt->setVisible(false);  // shown only when the daily check found a newer version
    AddItem(m, mnuHlpShortcut, "mnuHlpShortcut", "&Create Corvane Shortcut", &QbForm1::mnuHlpShortcut_Click);
    AddItem(m, mnuHlpAssoc, "mnuHlpAssoc", "&Associate Corvane with data files", &QbForm1::mnuHlpAssoc_Click);
    AddItem(m, mnuHlpCopyRight, "mnuHlpCopyRight", "&About Corvane", &QbForm1::mnuHlpCopyRight_Click);
}

QMenu* QbForm1::BuildMenu(const QString& barMenu)
{
    QHash<QString, QMenu*> menus;
    for (const MenuCommand* row : MenuCommands().RowsOf(barMenu)) {
        QMenu* parent = menus.value(ParentMenu(*row));
        switch (row->kind) {
        case MenuKind::Menu: {
            QMenu* menu = parent ? parent->addMenu(row->caption) : menuBar()->addMenu(row->caption);
            menu->setObjectName(row->name);
            menu->menuAction()->setObjectName(row->name);
            if (row->handler) connect(menu, &QMenu::aboutToShow, this, [row]() { RunMenuCommand(*row); });
            menus.insert(row->name, menu);
            break;
        }
        case MenuKind::Rule: parent->addSeparator()->setObjectName(row->name); break;
        case MenuKind::Item: {
            QAction* item = parent->addAction(row->caption);
            item->setObjectName(row->name);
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

void QbForm1::CommandNotBuilt(const QString& caption)
{
    Label1->setText(PlainCaption(caption));
    Text2->setText(QStringLiteral("\"%1\" is not available in this version.").arg(PlainCaption(caption)));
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
    if (FirstActivate == YeaStr) {
        FirstActivate = NayStr;
        // Runs from the window's event: a run-time error in it goes to the error report.
        TrapErrors(QStringLiteral("StartUpForm1"), [this] { StartUpForm1(); });
    }
    ShowCues(0);
}

void QbForm1::Form_Unload()
{
    if (unloading_) return;
    unloading_ = true;
    ShutDown();
}

void QbForm1::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Headless platforms may never activate a window: act on the first show as on an activation.
    if (FirstActivate == YeaStr)
        QTimer::singleShot(0, this, [this]() {
            if (FirstActivate == YeaStr) Form_Activate();
        });
}

void QbForm1::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void QbForm1::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form_Unload();
}

void QbForm1::keyPressEvent(QKeyEvent* e)
{
    emit formKeyDown(KeyCodeOf(e), plat::ShiftCode(e->modifiers()));
    const int ascii = AsciiOf(e);
    if (ascii != 0) emit formKeyPress(ascii);
    QMainWindow::keyPressEvent(e);
}

void QbForm1::mousePressEvent(QMouseEvent* e)
{
    QMainWindow::mousePressEvent(e);
    emit formMouseDown(e->button() == Qt::RightButton ? 2 : 1);
}

void QbForm1::mouseMoveEvent(QMouseEvent* e)
{
    QMainWindow::mouseMoveEvent(e);
    emit formMouseMoved();
}

// ---------------------------------------------------------------------------------------------
// Menu handlers. Opening a menu refreshes the cue line; items whose command is not part of this
// version say so in the I/O BOX.
// ---------------------------------------------------------------------------------------------
void QbForm1::mnuUtil_Click() { ShowCues(0); }
void QbForm1::mnuUtilDis_Click() { CommandNotBuilt(mnuUtilDis->text()); }
void QbForm1::mnuUtilLayVw_Click() { CommandNotBuilt(mnuUtilLayVw->text()); }
void QbForm1::mnuUtilXr_Click() { CommandNotBuilt(mnuUtilXr->text()); }
void QbForm1::mnuUtilWXYZ_Click()
{
    if (NumAtoms > 0) {
        WriteXyzFile();
    } else {
        NumMols = 0;
        StrLoaded = 0;
        CurMol = 0;
    }
}
void QbForm1::mnuUtilVwLog_Click() { CommandNotBuilt(mnuUtilVwLog->text()); }
void QbForm1::mnuUtilHc_Click() { CommandNotBuilt(mnuUtilHc->text()); }
void QbForm1::mnuUtilCp_Click()
{
    // The menu's copy is saved a little finer than the automatic picture of each new structure.
    const bool lift = JpgQualAdj == 0;
    if (lift) JpgQualAdj = 15;
    TrapErrors(QStringLiteral("CopyPrintImage"), [] { CopyPrintImage(QString()); });
    if (lift) JpgQualAdj = 0;
}
void QbForm1::mnuUtilGd_Click() { CommandNotBuilt(mnuUtilGd->text()); }
void QbForm1::mnuUtilDihedArr_Click() { CommandNotBuilt(mnuUtilDihedArr->text()); }
void QbForm1::mnuUtilFlush_Click() { CommandNotBuilt(mnuUtilFlush->text()); }
void QbForm1::mnuUtilLdAllDihedArr_Click() { CommandNotBuilt(mnuUtilLdAllDihedArr->text()); }
void QbForm1::mnuUtilLdTerDihedArr_Click() { CommandNotBuilt(mnuUtilLdTerDihedArr->text()); }
void QbForm1::mnuUtilComArr_Click()
{
    UpdateCmdStack(1, QStringLiteral("ComArr"));
    ShowInfoList();
    ShowCmdArray();
    UpdateCmdStack(0, QString());
}

void QbForm1::mnuTools_Click() { ShowCues(0); }
void QbForm1::mnuToolsCalcx_Click() { CommandNotBuilt(mnuToolsCalcx->text()); }
void QbForm1::mnuToolsPerT_Click() { CommandNotBuilt(mnuToolsPerT->text()); }
void QbForm1::mnuToolsWWWg_Click() { CommandNotBuilt(mnuToolsWWWg->text()); }
void QbForm1::mnuToolsWWWi_Click() { CommandNotBuilt(mnuToolsWWWi->text()); }
void QbForm1::mnuToolsWWWc_Click() { CommandNotBuilt(mnuToolsWWWc->text()); }

void QbForm1::mnuHlp_Click() { ShowCues(0); }
void QbForm1::mnuHlpCall_Click() { CommandNotBuilt(mnuHlpCall->text()); }
void QbForm1::mnuHlpUpdt_Click() { CommandNotBuilt(mnuHlpUpdt->text()); }
void QbForm1::mnuHlpShortcut_Click() { CommandNotBuilt(mnuHlpShortcut->text()); }
void QbForm1::mnuHlpAssoc_Click() { CommandNotBuilt(mnuHlpAssoc->text()); }
void QbForm1::mnuHlpCopyRight_Click() { CommandNotBuilt(mnuHlpCopyRight->text()); }

// ---------------------------------------------------------------------------------------------
QbForm1* Form1() { return theForm1.data(); }

QbForm1& LoadForm1()
{
    if (!theForm1) {
        theForm1 = new QbForm1();
        theForm1->setAttribute(Qt::WA_DeleteOnClose, false);
        theForm1->Form_Load();
    }
    return *theForm1;
}

void DiscardForm1()
{
    if (theForm1) {
        QbForm1* f = theForm1.data();
        theForm1.clear();
        f->hide();
        delete f;
    }
}

} // namespace qb
