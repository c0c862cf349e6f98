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
    // The font the caption is drawn in: the button's own font, made smaller where the caption
    // would not fit the button's width ("TERMINATE" on the narrow main button), never below a
    // readable size.
    QFont CaptionFont() const;
    // Where the caption is drawn, inside the button's frame.
    QRect CaptionRect() const;
signals:
    void gotFocus();
    void lostFocus();
    void mouseMoved();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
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

    // ---- menus (the seven working menus and Help); their items are built from the menu table
    // and found by name with MenuItem ----
    QMenu* mnuStr = nullptr;
    QMenu* mnuConst = nullptr;
    QMenu* mnuMov = nullptr;
    QMenu* mnuQuer = nullptr;
    QMenu* mnuEngy = nullptr;
    QMenu* mnuUtil = nullptr;
    QMenu* mnuTools = nullptr;
    QMenu* mnuHlp = nullptr;

    // ---- window events ----
    void Form_Load();
    void Form_Activate();
    // The single exit: runs the shut-down.
    void Form_Unload();
    // The first-activation sequence.
    void StartUpForm1();

    // Every menu item by its name (tests, and routines that switch items by name).
    QAction* MenuItem(const QString& name) const;
    QStringList MenuItemNames() const;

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
    // One menu of the bar with its items, as the menu table holds them.
    QMenu* BuildMenu(const QString& barMenu);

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
