#include "app/QbForm1.h"
#include "app/AppState.h"

#include "dialogue/CommandStack.h"
#include "app/Erase.h"
#include "app/ErrorReport.h"
#include "dialogue/DialogueServices.h"
#include "model/Globals.h"
#include "dialogue/DialogueState.h"
#include "dialogue/Idle.h"
#include "app/LoadStructure.h"
#include "app/SaveStructure.h"
#include "app/ShutDown.h"
#include "app/StartUp.h"
#include "display/DisplaySettings.h"
#include "display/ImageExport.h"
#include "display/Orient.h"
#include "display/Picking.h"
#include "display/Position.h"
#include "display/Redisplay.h"
#include "display/Scale.h"
#include "construct/Construction.h"
#include "energy/Energy.h"
#include "model/Hooks.h"
#include "environment/Environment.h"
#include "environment/InfoList.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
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
namespace {
// The services the lower folders reach upwards, filled in with the window that hosts them.
void InstallHooks()
{
    Hooks& h = HooksSt();
    h.CursorAtomInfo = [](int& atom) { CursorAtomInfo(atom); };
    h.AtomStatus = [](int& atom) { AtomStatus(atom); };
    h.SplitStr = [](int& atom) { SplitStr(atom); };
    h.PlayEventSound = [](const QString& event) { PlayEventSound(event); };
    h.RefreshNonBond = [](int atom) { RefreshNonBond(atom); };
    h.DockedThroughBond = [] { return DockType == QLatin1String("TT"); };
}
} // namespace

QbForm1::QbForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("QbForm1"));
    setWindowTitle(ProgName);
    setMouseTracking(true);
    BuildControls();
    BuildMenus();
    InstallIOBoxHandlers(*this);
    InstallPictureHandlers(*Picture1);
    InstallHooks();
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
    // Structure
    QMenu* m = AddMenu(mnuStr, "mnuStr", "&Structure", &QbForm1::mnuStr_Click);
    AddItem(m, mnuStrLoad, "mnuStrLoad", "&Load a Structure", &QbForm1::mnuStrLoad_Click);
    QMenu* s = AddSubMenu(m, mnuStrMollog, "mnuStrMollog", "&Open/Use the Molecule Log");
    AddItem(s, mnuStrMollogSearch, "mnuStrMollogSearch", "&Search the Molecule Log", &QbForm1::mnuStrMollogSearch_Click);
    AddItem(s, mnuStrMollogView, "mnuStrMollogView", "&View the Molecule Log", &QbForm1::mnuStrMollogView_Click);
    AddItem(s, mnuStrMollogUpdt, "mnuStrMollogUpdt", "&Update Molecular Log Key Words", &QbForm1::mnuStrMollogUpdt_Click);
    AddSeparator(m, mnuStrNul0, "mnuStrNul0");
    AddItem(m, mnuStrSave, "mnuStrSave", "Save Structure &Coords", &QbForm1::mnuStrSave_Click);
    AddItem(m, mnuStrSavas, "mnuStrSavas", "Save &As", &QbForm1::mnuStrSavas_Click);
    AddSeparator(m, mnuStrNul1, "mnuStrNul1");
    AddItem(m, mnuStrCRDM, "mnuStrCRDM", "Alter Structure Display &Mode", &QbForm1::mnuStrCRDM_Click);
    AddSeparator(m, mnuStrNul2, "mnuStrNul2");
    AddItem(m, mnuStrRvw, "mnuStrRvw", "&Review Structure Data", &QbForm1::mnuStrRvw_Click);
    AddSeparator(m, mnuStrNul3, "mnuStrNul3");
    AddItem(m, mnuStrClr, "mnuStrClr", "&Clear the Memory", &QbForm1::mnuStrClr_Click);
    AddItem(m, mnuStrEras, "mnuStrEras", "&Erase a Molecule", &QbForm1::mnuStrEras_Click);
    AddSeparator(m, mnuStrNul4, "mnuStrNul4");
    AddItem(m, mnuStrDelFile, "mnuStrDelFile", "&Delete a DataFile", &QbForm1::mnuStrDelFile_Click);
    AddItem(m, mnuStrMovFile, "mnuStrMovFile", "Mo&ve a DataFile", &QbForm1::mnuStrMovFile_Click);
    AddItem(m, mnuStrPrt, "mnuStrPrt", "&Protect a DataFile", &QbForm1::mnuStrPrt_Click);
    AddSeparator(m, mnuStrNul5, "mnuStrNul5");
    AddItem(m, mnuStrSrchCIF, "mnuStrSrchCIF", "Search the CIF/PDB &Files", &QbForm1::mnuStrSrchCIF_Click);
    AddSeparator(m, mnuStrNul6, "mnuStrNul6");
    AddItem(m, mnuStrExit, "mnuStrExit", "E&xit", &QbForm1::mnuStrExit_Click);

    // Construction
    m = AddMenu(mnuConst, "mnuConst", "&Construction", &QbForm1::mnuConst_Click);
    AddItem(m, mnuConstDrw, "mnuConstDrw", "&Create or Modify a Molecule", &QbForm1::mnuConstDrw_Click);
    AddSeparator(m, mnuConstNul0, "mnuConstNul0");
    AddItem(m, mnuConstHlp, "mnuConstHlp", "A&dd Atoms/H/Lp", &QbForm1::mnuConstHlp_Click);
    s = AddSubMenu(m, mnuConstEras, "mnuConstEras", "&Erase Atoms");
    AddItem(s, mnuConstErasN, "mnuConstErasN", "&Selected Atoms", &QbForm1::mnuConstErasN_Click);
    AddItem(s, mnuConstErasH, "mnuConstErasH", "All &Hydrogens", &QbForm1::mnuConstErasH_Click);
    AddItem(s, mnuConstErasLp, "mnuConstErasLp", "All &Lone Pairs", &QbForm1::mnuConstErasLp_Click);
    AddItem(s, mnuConstErasLe, "mnuConstErasLe", "All Lone &Electrons", &QbForm1::mnuConstErasLe_Click);
    AddItem(s, mnuConstErasB, "mnuConstErasB", "&All H, Le And Lp", &QbForm1::mnuConstErasB_Click);
    AddSeparator(m, mnuConstNul1, "mnuConstNul1");
    AddItem(m, mnuConstBnd, "mnuConstBnd", "Change a &Bond Length", &QbForm1::mnuConstBnd_Click);
    AddItem(m, mnuConstAtm, "mnuConstAtm", "Change an Atom &Type", &QbForm1::mnuConstAtm_Click);
    AddItem(m, mnuConstAtmOxidNum, "mnuConstAtmOxidNum", "Change Metal/loid Atom &Oxid Num", &QbForm1::mnuConstAtmOxidNum_Click);
    AddItem(m, mnuConstTSType, "mnuConstTSType", "Change Transition &State Type", &QbForm1::mnuConstTSType_Click);
    AddSeparator(m, mnuConstNul2, "mnuConstNul2");
    AddItem(m, mnuConstLkT, "mnuConstLkT", "&Link Template Structures", &QbForm1::mnuConstLkT_Click);
    AddItem(m, mnuConstLk, "mnuConstLk", "&Make One Logical Structure", &QbForm1::mnuConstLk_Click);
    AddItem(m, mnuConstDiv, "mnuConstDiv", "&Fragment a Structure", &QbForm1::mnuConstDiv_Click);
    AddSeparator(m, mnuConstNul3, "mnuConstNul3");
    AddItem(m, mnuConstEnan, "mnuConstEnan", "Enantiomeri&ze", &QbForm1::mnuConstEnan_Click);
    AddItem(m, mnuConstrReNum, "mnuConstrReNum", "&Re-Number a Structure", &QbForm1::mnuConstrReNum_Click);
    AddItem(m, mnuConstSize, "mnuConstSize", "&Change Structure Size", &QbForm1::mnuConstSize_Click);

    // Movement
    m = AddMenu(mnuMov, "mnuMov", "&Movement", &QbForm1::mnuMov_Click);
    AddItem(m, mnuMovMv, "mnuMovMv", "Move/&Query Molecular Geometry", &QbForm1::mnuMovMv_Click);
    AddItem(m, mnuMovPM, "mnuMovPM", "&Set two molecules at default positions", &QbForm1::mnuMovPM_Click);
    AddSeparator(m, mnuMovNul0, "mnuMovNul0");
    AddItem(m, mnuMovPo, "mnuMovPo", "&Position an Atom/Bond", &QbForm1::mnuMovPo_Click);
    AddItem(m, mnuMovOs, "mnuMovOs", "&Orient a Structure", &QbForm1::mnuMovOs_Click);
    AddSeparator(m, mnuMovNul1, "mnuMovNul1");
    AddItem(m, mnuMovDockA, "mnuMovDockA", "Alter &Dock/Bond Distance (Man)", &QbForm1::mnuMovDockA_Click);
    AddItem(m, mnuMovDock, "mnuMovDock", "Dock &Two Structures (Auto)", &QbForm1::mnuMovDock_Click);
    AddSeparator(m, mnuMovNul2, "mnuMovNul2");
    AddItem(m, mnuMovRbnd, "mnuMovRbnd", "Rotate/&Examine a Bond/Dihedral Angle", &QbForm1::mnuMovRbnd_Click);
    AddSeparator(m, mnuMovNul3, "mnuMovNul3");
    s = AddSubMenu(m, mnuMovAuto, "mnuMovAuto", "&Auto-Rotation");
    AddItem(s, mnuMovAutoX, "mnuMovAutoX", "About &X-Axis", &QbForm1::mnuMovAutoX_Click);
    AddItem(s, mnuMovAutoY, "mnuMovAutoY", "About &Y-Axis", &QbForm1::mnuMovAutoY_Click);

    // Query
    m = AddMenu(mnuQuer, "mnuQuer", "&Query", &QbForm1::mnuQuer_Click);
    AddItem(m, mnuQuerMs, "mnuQuerMs", "Molecular &Geometry", &QbForm1::mnuQuerMs_Click);
    AddSeparator(m, mnuQuerNul0, "mnuQuerNul0");
    s = AddSubMenu(m, mnuQuerFa, "mnuQuerFa", "&Delocalization/Aromaticity");
    AddItem(s, mnuQuerFaR, "mnuQuerFaR", "Aromaticit&y", &QbForm1::mnuQuerFaR_Click);
    AddItem(s, mnuQuerFaD, "mnuQuerFaD", "Delocali&zation", &QbForm1::mnuQuerFaD_Click);
    AddSeparator(m, mnuQuerNul1, "mnuQuerNul1");
    AddItem(m, mnuQuerFs, "mnuQuerFs", "&Sub-Structure Search", &QbForm1::mnuQuerFs_Click);
    AddSeparator(m, mnuQuerNul2, "mnuQuerNul2");
    s = AddSubMenu(m, mnuQuerLp, "mnuQuerLp", "Lone &Pair Interact.");
    AddItem(s, mnuQuerLpAl, "mnuQuerLpAl", "Auto-Log Data", &QbForm1::mnuQuerLpAl_Click);
    AddItem(s, mnuQuerLpVw, "mnuQuerLpVw", "View Onscreen", &QbForm1::mnuQuerLpVw_Click);
    s = AddSubMenu(m, mnuQuerSt, "mnuQuerSt", "Stereo-&Elect. Interactions");
    AddItem(s, mnuQuerStAl, "mnuQuerStAl", "Auto-Log Data", &QbForm1::mnuQuerStAl_Click);
    AddItem(s, mnuQuerStVw, "mnuQuerStVw", "View Onscreen", &QbForm1::mnuQuerStVw_Click);
    AddSeparator(m, mnuQuerNul3, "mnuQuerNul3");
    AddItem(m, mnuQuerMisBnd, "mnuQuerMisBnd", "Missing &Bonds", &QbForm1::mnuQuerMisBnd_Click);
    AddSeparator(m, mnuQuerNul4, "mnuQuerNul4");
    AddItem(m, mnuQuerFnd, "mnuQuerFnd", "An Atom's &Coordinates/Location", &QbForm1::mnuQuerFnd_Click);
    AddItem(m, mnuQuerSy, "mnuQuerSy", "An &Atom's Status", &QbForm1::mnuQuerSy_Click);
    AddItem(m, mnuQuerLo, "mnuQuerLo", "&Relocate An Atom to Center Screen", &QbForm1::mnuQuerLo_Click);
    AddSeparator(m, mnuQuerNul5, "mnuQuerNul5");
    AddItem(m, mnuQuerMF, "mnuQuerMF", "&Molecular Formula", &QbForm1::mnuQuerMF_Click);
    AddItem(m, mnuQuerMWC, "mnuQuerMWC", "Molecular &Weight and Composition", &QbForm1::mnuQuerMWC_Click);
    AddItem(m, mnuQuerMVol, "mnuQuerMVol", "Molecular &Volume", &QbForm1::mnuQuerMVol_Click);
    AddSeparator(m, mnuQuerNul6, "mnuQuerNul6");
    AddItem(m, mnuQuerFilnam, "mnuQuerFilnam", "File/Structure &Name", &QbForm1::mnuQuerFilnam_Click);

    // Energy
    m = AddMenu(mnuEngy, "mnuEngy", "&Energy", &QbForm1::mnuEngy_Click);
    AddItem(m, mnuEngyMsr, "mnuEngyMsr", "&Calculate Molecular Energy", &QbForm1::mnuEngyMsr_Click);
    AddSeparator(m, mnuEngyNul, "mnuEngyNul");
    AddItem(m, mnuEngyMol, "mnuEngyMol", "&Minimize Molecular Energy", &QbForm1::mnuEngyMol_Click);
    AddItem(m, mnuEngyMolAnn, "mnuEngyMolAnn", "Minimize Molecular Energy - &Anneal", &QbForm1::mnuEngyMolAnn_Click);
    AddSeparator(m, mnuEngyNul1, "mnuEngyNul1");
    AddItem(m, mnuEngyAtmA, "mnuEngyAtmA", "Minimize Atom &Energy - Auto", &QbForm1::mnuEngyAtmA_Click);
    AddItem(m, mnuEngyAtmM, "mnuEngyAtmM", "Minimize Atom Energy - Manua&l", &QbForm1::mnuEngyAtmM_Click);
    AddSeparator(m, mnuEngyNul2, "mnuEngyNul2");
    AddItem(m, mnuEngyDihedGlob, "mnuEngyDihedGlob", "Minimize &Dihedral Angle Energies", &QbForm1::mnuEngyDihedGlob_Click);

    // Utilities
    m = AddMenu(mnuUtil, "mnuUtil", "&Utilities", &QbForm1::mnuUtil_Click);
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
    s = AddSubMenu(m, mnuToolsWWW, "mnuToolsWWW", "&Access the Internet");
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
void QbForm1::mnuStr_Click() { ShowCues(0); }
void QbForm1::mnuStrLoad_Click()
{
    // A run-time error while loading goes to the error report instead of ending the program.
    TrapErrors(QStringLiteral("LoadStr"), [] { LoadStr(); });
    if (NumAtoms > 0 && StartMoveWin == YeaStr) mnuMovMv_Click();
    for (int i = 0; i <= 5; ++i) CmdArgs(i).clear();
}
void QbForm1::mnuStrMollogSearch_Click() { SearchMolLog(); }
void QbForm1::mnuStrMollogView_Click() { ViewMolLog(); }
void QbForm1::mnuStrMollogUpdt_Click()
{
    if (NumAtoms == 0) return;
    UpdateCmdStack(1, QStringLiteral("MLKW"));
    UpdtMolLogKW();
    UpdateCmdStack(0, QString());
}
void QbForm1::mnuStrSave_Click() { SaveStr(AsvMode, 0); }
void QbForm1::mnuStrSavas_Click() { SaveStr(SvaMode, 0); }
void QbForm1::mnuStrCRDM_Click()
{
    UpdateCmdStack(1, QStringLiteral("CRDM"));
    TrapErrors(QStringLiteral("DisplayModeDlg"), [] { DisplayModeDlg(); });
    UpdateCmdStack(0, QString());
}
void QbForm1::mnuStrRvw_Click() { CommandNotBuilt(mnuStrRvw->text()); }
void QbForm1::mnuStrClr_Click()
{
    FirstActivate = NayStr;
    UpdateCmdStack(1, ClearMode);
    TrapErrors(QStringLiteral("ClearMem"), [] { ClearMem(SaveMode); });
    UpdateCmdStack(0, QString());
}
void QbForm1::mnuStrEras_Click()
{
    if (NumAtoms > 0) {
        TrapErrors(QStringLiteral("EraseMol"), [] { EraseMol(); });
    } else {
        ForgetEmptyStructure();
    }
}
void QbForm1::mnuStrDelFile_Click() { DeleteDataFile(); }
void QbForm1::mnuStrMovFile_Click() { MoveDataFile(); }
void QbForm1::mnuStrPrt_Click() { ProtectDataFile(); }
void QbForm1::mnuStrSrchCIF_Click() { SearchXrayFiles(); }
void QbForm1::mnuStrExit_Click() { ExitProg(); }

void QbForm1::mnuConst_Click() { ShowCues(0); }
void QbForm1::mnuConstDrw_Click() { CommandNotBuilt(mnuConstDrw->text()); }
void QbForm1::mnuConstHlp_Click() { CommandNotBuilt(mnuConstHlp->text()); }
void QbForm1::mnuConstErasN_Click() { CommandNotBuilt(mnuConstErasN->text()); }
void QbForm1::mnuConstErasH_Click() { CommandNotBuilt(mnuConstErasH->text()); }
void QbForm1::mnuConstErasLp_Click() { CommandNotBuilt(mnuConstErasLp->text()); }
void QbForm1::mnuConstErasLe_Click() { CommandNotBuilt(mnuConstErasLe->text()); }
void QbForm1::mnuConstErasB_Click() { CommandNotBuilt(mnuConstErasB->text()); }
void QbForm1::mnuConstBnd_Click() { CommandNotBuilt(mnuConstBnd->text()); }
void QbForm1::mnuConstAtm_Click() { CommandNotBuilt(mnuConstAtm->text()); }
void QbForm1::mnuConstAtmOxidNum_Click() { CommandNotBuilt(mnuConstAtmOxidNum->text()); }
void QbForm1::mnuConstTSType_Click() { CommandNotBuilt(mnuConstTSType->text()); }
void QbForm1::mnuConstLkT_Click() { CommandNotBuilt(mnuConstLkT->text()); }
void QbForm1::mnuConstLk_Click() { CommandNotBuilt(mnuConstLk->text()); }
void QbForm1::mnuConstDiv_Click() { CommandNotBuilt(mnuConstDiv->text()); }
void QbForm1::mnuConstEnan_Click() { CommandNotBuilt(mnuConstEnan->text()); }
void QbForm1::mnuConstrReNum_Click() { CommandNotBuilt(mnuConstrReNum->text()); }
void QbForm1::mnuConstSize_Click()
{
    if (NumAtoms > 0)
        TrapErrors(QStringLiteral("AdjustStrSize"), [] { AdjustStrSize(); });
    else
        ForgetEmptyStructure();
}

void QbForm1::mnuMov_Click() { ShowCues(0); }
void QbForm1::mnuMovMv_Click() { CommandNotBuilt(mnuMovMv->text()); }
void QbForm1::mnuMovPM_Click()
{
    TrapErrors(QStringLiteral("RePosMols"), [] {
        const bool pair = NumAtoms > 0 && NumMols != 1;
        RePosMols();
        // The placing itself leaves the picture alone; the user asked to see the pair placed.
        if (pair) ReDisplay();
    });
}
void QbForm1::mnuMovPo_Click() { OrientCommand(QStringLiteral("PO")); }
void QbForm1::mnuMovOs_Click() { OrientCommand(QStringLiteral("OS")); }
void QbForm1::mnuMovDockA_Click() { CommandNotBuilt(mnuMovDockA->text()); }
void QbForm1::mnuMovDock_Click() { CommandNotBuilt(mnuMovDock->text()); }
void QbForm1::mnuMovRbnd_Click() { CommandNotBuilt(mnuMovRbnd->text()); }
void QbForm1::mnuMovAutoX_Click() { AutoRotateCommand(QStringLiteral("VIEWX")); }
void QbForm1::mnuMovAutoY_Click() { AutoRotateCommand(QStringLiteral("VIEWY")); }

void QbForm1::ForgetEmptyStructure()
{
    NumMols = 0;
    StrLoaded = 0;
    CurMol = 0;
}

void QbForm1::OrientCommand(const QString& code)
{
    if (NumAtoms == 0) {
        ForgetEmptyStructure();
        return;
    }
    UpdateCmdStack(1, code);
    TrapErrors(QStringLiteral("OrientStr"), [] {
        int r = 0;
        OrientStr(r);
    });
    UpdateCmdStack(0, QString());
}

void QbForm1::AutoRotateCommand(const QString& code)
{
    // The routine switches the menus itself; it needs two atoms and says nothing without them.
    UpdateCmdStack(1, code);
    TrapErrors(QStringLiteral("AutoRotate"), [] { AutoRotate(); });
    UpdateCmdStack(0, QString());
}

void QbForm1::mnuQuer_Click() { ShowCues(0); }
void QbForm1::mnuQuerMs_Click() { CommandNotBuilt(mnuQuerMs->text()); }
void QbForm1::mnuQuerFaR_Click() { CommandNotBuilt(mnuQuerFaR->text()); }
void QbForm1::mnuQuerFaD_Click() { CommandNotBuilt(mnuQuerFaD->text()); }
void QbForm1::mnuQuerFs_Click() { CommandNotBuilt(mnuQuerFs->text()); }
void QbForm1::mnuQuerLpAl_Click() { CommandNotBuilt(mnuQuerLpAl->text()); }
void QbForm1::mnuQuerLpVw_Click() { CommandNotBuilt(mnuQuerLpVw->text()); }
void QbForm1::mnuQuerStAl_Click() { CommandNotBuilt(mnuQuerStAl->text()); }
void QbForm1::mnuQuerStVw_Click() { CommandNotBuilt(mnuQuerStVw->text()); }
void QbForm1::mnuQuerMisBnd_Click() { CommandNotBuilt(mnuQuerMisBnd->text()); }
void QbForm1::mnuQuerFnd_Click() { CommandNotBuilt(mnuQuerFnd->text()); }
void QbForm1::mnuQuerSy_Click() { CommandNotBuilt(mnuQuerSy->text()); }
void QbForm1::mnuQuerLo_Click() { CommandNotBuilt(mnuQuerLo->text()); }
void QbForm1::mnuQuerMF_Click() { CommandNotBuilt(mnuQuerMF->text()); }
void QbForm1::mnuQuerMWC_Click() { CommandNotBuilt(mnuQuerMWC->text()); }
void QbForm1::mnuQuerMVol_Click() { CommandNotBuilt(mnuQuerMVol->text()); }
void QbForm1::mnuQuerFilnam_Click() { CommandNotBuilt(mnuQuerFilnam->text()); }

void QbForm1::mnuEngy_Click()
{
    ShowCues(0);
    MinLoopStatus = NayStr;
}
void QbForm1::mnuEngyMsr_Click() { CommandNotBuilt(mnuEngyMsr->text()); }
void QbForm1::mnuEngyMol_Click() { CommandNotBuilt(mnuEngyMol->text()); }
void QbForm1::mnuEngyMolAnn_Click() { CommandNotBuilt(mnuEngyMolAnn->text()); }
void QbForm1::mnuEngyAtmA_Click() { CommandNotBuilt(mnuEngyAtmA->text()); }
void QbForm1::mnuEngyAtmM_Click() { CommandNotBuilt(mnuEngyAtmM->text()); }
void QbForm1::mnuEngyDihedGlob_Click() { CommandNotBuilt(mnuEngyDihedGlob->text()); }

void QbForm1::mnuUtil_Click() { ShowCues(0); }
void QbForm1::mnuUtilDis_Click() { CommandNotBuilt(mnuUtilDis->text()); }
void QbForm1::mnuUtilLayVw_Click() { CommandNotBuilt(mnuUtilLayVw->text()); }
void QbForm1::mnuUtilXr_Click() { CommandNotBuilt(mnuUtilXr->text()); }
void QbForm1::mnuUtilWXYZ_Click()
{
    if (NumAtoms > 0) {
        WriteXyzFile();
    } else {
        ForgetEmptyStructure();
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
