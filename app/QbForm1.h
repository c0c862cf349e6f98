#pragma once
// The main window: the picture area, the two prompt lines, the answer labels, the I/O BOX with its
// caption label, the CONTINUE and O K buttons, and the eight menus. Controls and menu items are
// public so that the dialogue, drawing and command routines reach them by name.
//
// Control events are re-emitted as plain signals (clicked, keyDown, keyPress, mouse moves) so that
// the dialogue routines can connect their handlers without subclassing the window.
#include "platform/PictureBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

class QAction;
class QMenu;

namespace qb {

// A label that reports clicks, double clicks and mouse moves (answer labels, prompt lines).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr) : QLabel(parent) { setMouseTracking(true); }
signals:
    void clicked();
    void doubleClicked();
    void mouseMoved();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

// The one-line boxes: report key downs (key code), key presses (character), clicks and moves.
class IOLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit IOLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) { setMouseTracking(true); }
signals:
    void keyDown(int keyCode, int shift);
    void keyPress(int ascii);
    void clicked();
    void mouseMoved();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

// The buttons: report focus changes and mouse moves besides their clicks.
class FormButton : public QPushButton {
    Q_OBJECT
public:
    explicit FormButton(QWidget* parent = nullptr) : QPushButton(parent) { setMouseTracking(true); }
signals:
    void gotFocus();
    void lostFocus();
    void mouseMoved();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

class QbForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit QbForm1(QWidget* parent = nullptr);
    ~QbForm1() override;

    // ---- controls ----
    plat::PictureBox* Picture1 = nullptr;  // the model picture
    ClickLabel* Label1 = nullptr;          // prompt line 1 and the status line
    ClickLabel* Label2 = nullptr;          // prompt line 2
    ClickLabel* Label3 = nullptr;          // answer labels
    ClickLabel* Label4 = nullptr;
    ClickLabel* Label5 = nullptr;
    ClickLabel* Label6 = nullptr;          // "I/O BOX ->"
    IOLineEdit* Text1 = nullptr;           // hidden spare box
    IOLineEdit* Text2 = nullptr;           // the I/O BOX
    FormButton* Command1 = nullptr;        // "CONTINUE"
    FormButton* Command2 = nullptr;        // "O K"

    // ---- menus (the seven working menus and Help) ----
    QMenu* mnuStr = nullptr;
    QMenu* mnuConst = nullptr;
    QMenu* mnuMov = nullptr;
    QMenu* mnuQuer = nullptr;
    QMenu* mnuEngy = nullptr;
    QMenu* mnuUtil = nullptr;
    QMenu* mnuTools = nullptr;
    QMenu* mnuHlp = nullptr;

    // Structure
    QAction* mnuStrLoad = nullptr;
    QMenu* mnuStrMollog = nullptr;
    QAction* mnuStrMollogSearch = nullptr;
    QAction* mnuStrMollogView = nullptr;
    QAction* mnuStrMollogUpdt = nullptr;
    QAction* mnuStrNul0 = nullptr;
    QAction* mnuStrSave = nullptr;
    QAction* mnuStrSavas = nullptr;
    QAction* mnuStrNul1 = nullptr;
    QAction* mnuStrCRDM = nullptr;
    QAction* mnuStrNul2 = nullptr;
    QAction* mnuStrRvw = nullptr;
    QAction* mnuStrNul3 = nullptr;
    QAction* mnuStrClr = nullptr;
    QAction* mnuStrEras = nullptr;
    QAction* mnuStrNul4 = nullptr;
    QAction* mnuStrDelFile = nullptr;
    QAction* mnuStrMovFile = nullptr;
    QAction* mnuStrPrt = nullptr;
    QAction* mnuStrNul5 = nullptr;
    QAction* mnuStrSrchCIF = nullptr;
    QAction* mnuStrNul6 = nullptr;
    QAction* mnuStrExit = nullptr;

    // Construction
    QAction* mnuConstDrw = nullptr;
    QAction* mnuConstNul0 = nullptr;
    QAction* mnuConstHlp = nullptr;
    QMenu* mnuConstEras = nullptr;
    QAction* mnuConstErasN = nullptr;
    QAction* mnuConstErasH = nullptr;
    QAction* mnuConstErasLp = nullptr;
    QAction* mnuConstErasLe = nullptr;
    QAction* mnuConstErasB = nullptr;
    QAction* mnuConstNul1 = nullptr;
    QAction* mnuConstBnd = nullptr;
    QAction* mnuConstAtm = nullptr;
    QAction* mnuConstAtmOxidNum = nullptr;
    QAction* mnuConstTSType = nullptr;
    QAction* mnuConstNul2 = nullptr;
    QAction* mnuConstLkT = nullptr;
    QAction* mnuConstLk = nullptr;
    QAction* mnuConstDiv = nullptr;
    QAction* mnuConstNul3 = nullptr;
    QAction* mnuConstEnan = nullptr;
    QAction* mnuConstrReNum = nullptr;
    QAction* mnuConstSize = nullptr;

    // Movement
    QAction* mnuMovMv = nullptr;
    QAction* mnuMovPM = nullptr;
    QAction* mnuMovNul0 = nullptr;
    QAction* mnuMovPo = nullptr;
    QAction* mnuMovOs = nullptr;
    QAction* mnuMovNul1 = nullptr;
    QAction* mnuMovDockA = nullptr;
    QAction* mnuMovDock = nullptr;
    QAction* mnuMovNul2 = nullptr;
    QAction* mnuMovRbnd = nullptr;
    QAction* mnuMovNul3 = nullptr;
    QMenu* mnuMovAuto = nullptr;
    QAction* mnuMovAutoX = nullptr;
    QAction* mnuMovAutoY = nullptr;

    // Query
    QAction* mnuQuerMs = nullptr;
    QAction* mnuQuerNul0 = nullptr;
    QMenu* mnuQuerFa = nullptr;
    QAction* mnuQuerFaR = nullptr;
    QAction* mnuQuerFaD = nullptr;
    QAction* mnuQuerNul1 = nullptr;
    QAction* mnuQuerFs = nullptr;
    QAction* mnuQuerNul2 = nullptr;
    QMenu* mnuQuerLp = nullptr;
    QAction* mnuQuerLpAl = nullptr;
    QAction* mnuQuerLpVw = nullptr;
    QMenu* mnuQuerSt = nullptr;
    QAction* mnuQuerStAl = nullptr;
    QAction* mnuQuerStVw = nullptr;
    QAction* mnuQuerNul3 = nullptr;
    QAction* mnuQuerMisBnd = nullptr;
    QAction* mnuQuerNul4 = nullptr;
    QAction* mnuQuerFnd = nullptr;
    QAction* mnuQuerSy = nullptr;
    QAction* mnuQuerLo = nullptr;
    QAction* mnuQuerNul5 = nullptr;
    QAction* mnuQuerMF = nullptr;
    QAction* mnuQuerMWC = nullptr;
    QAction* mnuQuerMVol = nullptr;
    QAction* mnuQuerNul6 = nullptr;
    QAction* mnuQuerFilnam = nullptr;

    // Energy
    QAction* mnuEngyMsr = nullptr;
    QAction* mnuEngyNul = nullptr;
    QAction* mnuEngyMol = nullptr;
    QAction* mnuEngyMolAnn = nullptr;
    QAction* mnuEngyNul1 = nullptr;
    QAction* mnuEngyAtmA = nullptr;
    QAction* mnuEngyAtmM = nullptr;
    QAction* mnuEngyNul2 = nullptr;
    QAction* mnuEngyDihedGlob = nullptr;

    // Utilities
    QAction* mnuUtilDis = nullptr;
    QAction* mnuUtilLayVw = nullptr;
    QAction* mnuUtilXr = nullptr;
    QAction* mnuUtilWXYZ = nullptr;
    QAction* mnuUtilVwLog = nullptr;
    QAction* mnuUtilHc = nullptr;
    QAction* mnuUtilCp = nullptr;
    QAction* mnuUtilGd = nullptr;
    QAction* mnuUtilDihedArr = nullptr;
    QAction* mnuUtilFlush = nullptr;
    QAction* mnuUtilLdAllDihedArr = nullptr;
    QAction* mnuUtilLdTerDihedArr = nullptr;
    QAction* mnuUtilComArr = nullptr;

    // Tools
    QAction* mnuToolsCalcx = nullptr;
    QAction* mnuToolsPerT = nullptr;
    QMenu* mnuToolsWWW = nullptr;
    QAction* mnuToolsWWWg = nullptr;
    QAction* mnuToolsWWWi = nullptr;
    QAction* mnuToolsWWWc = nullptr;

    // Help
    QAction* mnuHlpCall = nullptr;
    QAction* mnuHlpUpdt = nullptr;
    QAction* mnuHlpShortcut = nullptr;
    QAction* mnuHlpAssoc = nullptr;
    QAction* mnuHlpCopyRight = nullptr;

    // ---- window events ----
    void Form_Load();
    void Form_Activate();
    // The single exit: runs the shut-down.
    void Form_Unload();
    // The first-activation sequence.
    void StartUpForm1();

    // ---- menu handlers (one per item) ----
    void mnuStr_Click();
    void mnuStrLoad_Click();
    void mnuStrMollogSearch_Click();
    void mnuStrMollogView_Click();
    void mnuStrMollogUpdt_Click();
    void mnuStrSave_Click();
    void mnuStrSavas_Click();
    void mnuStrCRDM_Click();
    void mnuStrRvw_Click();
    void mnuStrClr_Click();
    void mnuStrEras_Click();
    void mnuStrDelFile_Click();
    void mnuStrMovFile_Click();
    void mnuStrPrt_Click();
    void mnuStrSrchCIF_Click();
    void mnuStrExit_Click();

    void mnuConst_Click();
    void mnuConstDrw_Click();
    void mnuConstHlp_Click();
    void mnuConstErasN_Click();
    void mnuConstErasH_Click();
    void mnuConstErasLp_Click();
    void mnuConstErasLe_Click();
    void mnuConstErasB_Click();
    void mnuConstBnd_Click();
    void mnuConstAtm_Click();
    void mnuConstAtmOxidNum_Click();
    void mnuConstTSType_Click();
    void mnuConstLkT_Click();
    void mnuConstLk_Click();
    void mnuConstDiv_Click();
    void mnuConstEnan_Click();
    void mnuConstrReNum_Click();
    void mnuConstSize_Click();

    void mnuMov_Click();
    void mnuMovMv_Click();
    void mnuMovPM_Click();
    void mnuMovPo_Click();
    void mnuMovOs_Click();
    void mnuMovDockA_Click();
    void mnuMovDock_Click();
    void mnuMovRbnd_Click();
    void mnuMovAutoX_Click();
    void mnuMovAutoY_Click();

    void mnuQuer_Click();
    void mnuQuerMs_Click();
    void mnuQuerFaR_Click();
    void mnuQuerFaD_Click();
    void mnuQuerFs_Click();
    void mnuQuerLpAl_Click();
    void mnuQuerLpVw_Click();
    void mnuQuerStAl_Click();
    void mnuQuerStVw_Click();
    void mnuQuerMisBnd_Click();
    void mnuQuerFnd_Click();
    void mnuQuerSy_Click();
    void mnuQuerLo_Click();
    void mnuQuerMF_Click();
    void mnuQuerMWC_Click();
    void mnuQuerMVol_Click();
    void mnuQuerFilnam_Click();

    void mnuEngy_Click();
    void mnuEngyMsr_Click();
    void mnuEngyMol_Click();
    void mnuEngyMolAnn_Click();
    void mnuEngyAtmA_Click();
    void mnuEngyAtmM_Click();
    void mnuEngyDihedGlob_Click();

    void mnuUtil_Click();
    void mnuUtilDis_Click();
    void mnuUtilLayVw_Click();
    void mnuUtilXr_Click();
    void mnuUtilWXYZ_Click();
    void mnuUtilVwLog_Click();
    void mnuUtilHc_Click();
    void mnuUtilCp_Click();
    void mnuUtilGd_Click();
    void mnuUtilDihedArr_Click();
    void mnuUtilFlush_Click();
    void mnuUtilLdAllDihedArr_Click();
    void mnuUtilLdTerDihedArr_Click();
    void mnuUtilComArr_Click();

    void mnuTools_Click();
    void mnuToolsCalcx_Click();
    void mnuToolsPerT_Click();
    void mnuToolsWWWg_Click();
    void mnuToolsWWWi_Click();
    void mnuToolsWWWc_Click();

    void mnuHlp_Click();
    void mnuHlpCall_Click();
    void mnuHlpUpdt_Click();
    void mnuHlpShortcut_Click();
    void mnuHlpAssoc_Click();
    void mnuHlpCopyRight_Click();

    // Every menu item by its name (tests, and routines that switch items by name).
    QAction* MenuItem(const QString& name) const;
    QStringList MenuItemNames() const;

    // The handler of a command whose routine is not in this build: tells so in the I/O BOX.
    void CommandNotBuilt(const QString& caption);
    // A command that needs a structure, asked for with none: the molecule counters start afresh.
    static void ForgetEmptyStructure();
    // "PO"/"OS": the orientation dialogue under its code.
    static void OrientCommand(const QString& code);
    // "VIEWX"/"VIEWY": the auto-rotation under its code.
    static void AutoRotateCommand(const QString& code);

signals:
    // Form-level events for the dialogue routines.
    void formKeyDown(int keyCode, int shift);
    void formKeyPress(int ascii);
    void formMouseDown(int button);
    void formMouseMoved();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void BuildControls();
    void BuildMenus();
    QAction* AddItem(QMenu* menu, QAction*& item, const QString& name, const QString& caption,
                     void (QbForm1::*handler)());
    QAction* AddSeparator(QMenu* menu, QAction*& item, const QString& name);
    QMenu* AddMenu(QMenu*& menu, const QString& name, const QString& caption, void (QbForm1::*opened)());
    QMenu* AddSubMenu(QMenu* parent, QMenu*& menu, const QString& name, const QString& caption);

    bool loaded_ = false;
    bool unloading_ = false;
};

// The main window of this process: null until it is created.
QbForm1* Form1();
// The main window, created (and its load handler run) when it does not exist yet.
QbForm1& LoadForm1();
// Destroys the main window without running the shut-down (tests, restart).
void DiscardForm1();

} // namespace qb
