/*
 * Builds the settings window, a grid of clickable labels with two number fields and a slider, and
 * turns clicks on it into changes of the global settings. Clicks reach their handlers through
 * eventFilter, and ShowEnvSettings rewrites the option labels and fields from the globals
 * afterwards. Option clicks are saved at once, while the number fields wait for Command1_Click and
 * a new window size is laid out by Command2_Click, if DispChange holds text. ShowSettingsWindow
 * runs Form_Load on a new window before showing it. Leaving goes through Command2_Click, to which
 * closeEvent also sends the title bar's close button.
 */
#include "environment/SettingsWindow.h"

#include "analysis/Analyse.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "display/DisplaySettings.h"
#include "display/DisplayState.h"
#include "display/Layout.h"
#include "display/Redisplay.h"
#include "environment/Environment.h"
#include "environment/EnvironmentState.h"
#include "environment/WindowFit.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/Rounding.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "platform/Text.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

// Colours of the push-button labels (the light green, light orange and orange of the window).
constexpr int kLightGreen = Rgb(128, 255, 128);
constexpr int kLightOrange = Rgb(255, 192, 128);
constexpr int kOrange = Rgb(255, 128, 0);

// The option letters' labels and the hints of every control, by label number.
const char* HintOf(int index)
{
    // A label without a case, such as 3, gets an empty hint, which clears the cue line when the
    // pointer enters it.
    switch (index) {
    case 4: return "Click here to toggle the program's molecular autosize display feature";
    case 5: return "Click here to toggle bond line pattern selection";
    case 6: return "Click here to toggle the structure's colour style for bonds dominant, or atoms dominant, display";
    case 7: return "Click here to toggle the writing of 'H', for hydrogens, onto the displayed structure";
    case 8: return "Click here to toggle the display of beginner's informational menus and prompts";
    case 9: return "Click here to toggle the writing of atom numbers onto the displayed structure";
    case 10: return "Click here to toggle the display of the move/measure window during startup";
    case 11: return "Click here to toggle automatic temporary file writing, if the structure changes";
    case 12: return "Click here to toggle the writing of atom symbols onto the displayed structure";
    case 13: return "Click here to toggle the Covalent Radius Display Mode structure representation of the molecule";
    case 14:
        return "Click here to toggle the routine to compensate for atomic diffraction coordinate errors, and to "
               "enhance delocalization detection";
    case 15: return "Click here to toggle the displaying of partial charges on atoms, when requested";
    case 16: return "Shows the actual number of structure atoms/lone-pairs of displayed molecule";
    case 17: return "Click here to toggle, turn on or off, the Corvane's audio features";
    case 18: return "Click here to toggle program's screen size and the auxilliary windows positions";
    case 19: return "Click here to reset all of the environmental paramaters to the defaults";
    default: return "";
    }
}
const char* const kText3Hint =
    "Specify the estimated experimental error bond length error range for the diffraction data - BE VERY CAREFUL";
const char* const kText4Hint =
    "Change this value to adjust the 'slice thickness' of the structure to show when in the 'Layer View' mode";

// Labels 16, 18 and 19 are clickable too, but have handlers of their own, because their texts are
// not option codes.
bool IsOptionLabel(int index) { return (index >= 4 && index <= 15) || index == 17; }

// Adding 32 turns an ASCII capital into its small letter: 'S' (83) becomes 's' (115). So the
// letter passed in must be a capital A to Z; only Nay gives the small one.
QString Letter(YesNo flag, char on) { return QString(QLatin1Char(flag == Nay ? char(on + 32) : on)); }

void ReDisplayIfShown()
{
    if (FormActive(1) == 1) ReDisplay();
}

} // namespace

// Every control has the window as its parent, so Qt deletes them with it. Closing does not delete
// the window; Command2_Click schedules that itself.
QbForm2::QbForm2(QWidget* owner) : QWidget(owner, Qt::Dialog)
{
    setObjectName(QStringLiteral("QbForm2"));
    setWindowTitle(QStringLiteral("QELBRIX Program Environment Parameters and Settings"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* grid = new QGridLayout(this);
    for (int i = 1; i <= 19; ++i) {
        // Number 2 is left out, so loops over the labels must skip it; those in this code start at
        // 3 or above.
        if (i == 2) continue;
        Label[i] = new QLabel(this);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i));
        Label[i]->setAlignment(Qt::AlignCenter);
        Label[i]->setAutoFillBackground(true);
        // A QLabel has no clicked signal, so its clicks and pointer entries are caught in
        // eventFilter.
        Label[i]->installEventFilter(this);
    }
    Label[1]->setText(QStringLiteral("Current number of atoms in memory"));
    Label[3]->setText(QStringLiteral("Bond length error (<= 3.0%, norm - 1.5%)"));
    Label[19]->setText(QStringLiteral("Default Environment Values"));
    Text3 = new QLineEdit(this);
    Text4 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text4->setObjectName(QStringLiteral("Text4"));
    Text3->installEventFilter(this);
    Text4->installEventFilter(this);
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(0, 12);
    Command1 = new QPushButton(QStringLiteral("O K"), this);
    Command2 = new QPushButton(QStringLiteral("E X I T"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1->installEventFilter(this);
    Command2->installEventFilter(this);
    // The pointer over the window's background, where no control lies, empties the cue line.
    setMouseTracking(true);
    // The window filters its own events as well, which is how moves over its background reach
    // eventFilter.
    installEventFilter(this);

    int col = 0;
    for (int i : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17}) grid->addWidget(Label[i], 0, col++);
    grid->addWidget(Label[1], 1, 0, 1, 6);
    grid->addWidget(Label[16], 1, 6, 1, 2);
    grid->addWidget(Label[18], 1, 8, 1, 2);
    grid->addWidget(Slider1, 1, 10, 1, 3);
    grid->addWidget(Label[3], 2, 0, 1, 6);
    grid->addWidget(Text3, 2, 6, 1, 2);
    grid->addWidget(Text4, 2, 8, 1, 2);
    grid->addWidget(Label[19], 3, 0, 1, 6);
    grid->addWidget(Command1, 3, 8, 1, 2);
    grid->addWidget(Command2, 3, 10, 1, 3);

    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

QbForm2::~QbForm2()
{
    // When the owner deletes the window, closeEvent of this class does not run, so the active flag
    // is cleared here too.
    if (FormActive.InBounds(2)) FormActive(2) = 0;
}

int QbForm2::LabelColour(int index) const
{
    const QColor c = Label[index]->palette().color(QPalette::Window);
    return Rgb(c.red(), c.green(), c.blue());
}

// The colour is packed with red in the lowest byte: 0x0080FF gives red 255, green 128, blue 0.
// LabelColour reads the same colour back from the palette.
void QbForm2::SetLabelColour(int index, int rgb)
{
    QPalette p = Label[index]->palette();
    p.setColor(QPalette::Window, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    Label[index]->setPalette(p);
}

void QbForm2::Form_Load()
{
    // The exit button stays hidden until O K has been pressed once.
    Command2->hide();
    SetLabelColour(18, DispMode(2) == QLatin1String("i") ? kLightOrange : kLightGreen);
    Label[18]->setText(DispMode(1));
    {
        // The slider reaches only the levels whose window the screen holds.
        const QSignalBlocker quiet(Slider1);
        // The signals are blocked because filling the slider would otherwise run Slider1_Change
        // and mark a size change nobody made. The current level stays reachable even if it is too
        // large for the screen: level 9 with 7 as the largest fitting gives the range 0 to 9.
        Slider1->setRange(0, std::max(WinSizeLevel, LargestFittingWinSizeLevel()));
        Slider1->setValue(WinSizeLevel);
    }
    if (QWidget* owner = parentWidget()) {
        const QRect m = owner->frameGeometry();
        PlaceOnScreen(this, QPoint(m.left(), m.top() + 465 / TwipsPerPixel));
    }
    ShowEnvSettings();
    // Opening the window counts as no edit, so O K without a click on an option or field applies
    // nothing.
    EnvironmentSt().SettingsEdited = 0;
}

void QbForm2::ShowEnvSettings()
{
    EnvironmentSt().DialogueMarker = QStringLiteral("F");
    // The three bond patterns need three texts. The text is more than a display: OptionLabel_Click
    // passes it, in capitals, to SetDisplayOption.
    const QString bond = BondPattern == QLatin1String("tc") ? QStringLiteral("L")
                         : BondPattern == QLatin1String("tb") ? QStringLiteral("l")
                                                              : QStringLiteral("1");
    const QString deloc = DelocDetect == DelocMode::Nay ? QStringLiteral("d")
                          : DelocDetect == DelocMode::Yea ? QStringLiteral("D")
                                                          : QStringLiteral("#");
    AudioCode = Letter(AudioOn, 'P');
    // The order here must match the label numbers below and the order of letters in DefEnvCodes,
    // since the joined string is compared with it. With every option on, and bond and deloc at "L"
    // and "D", the string is " -SLCHMNQTWVDZP- ".
    const QString letters[] = {Letter(AutoSize, 'S'),     bond,
                               Letter(ColourStyle, 'C'),  Letter(ShowHydrogens, 'H'),
                               Letter(BeginnerMode, 'M'), Letter(ShowNumbers, 'N'),
                               Letter(StartMoveWin, 'Q'), Letter(AutoTempFile, 'T'),
                               Letter(ShowSymbols, 'W'),  Letter(CovRadMode, 'V'),
                               deloc,                     Letter(ShowCharges, 'Z'),
                               AudioCode};
    const int labels[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17};
    QString code = QStringLiteral(" -");
    for (int k = 0; k < 13; ++k) {
        Label[labels[k]]->setText(letters[k]);
        code += letters[k];
    }
    code += QStringLiteral("- ");
    // The comparison is exact, capitals and blanks included, so a single differing option turns
    // the label orange.
    SetLabelColour(19, code == DefEnvCodes ? kLightGreen : kOrange);
    // The flag is set only while a click on label 14 is being handled, so other refreshes leave
    // the default alone.
    if (delocRefresh_) DelocDetectDef = DelocDetect;
    // The number of atoms of the structure in memory (its hint says so), not the tables' size.
    Label[16]->setText(QString::number(AtomType.InBounds(1) && AtomType(1) != 0 ? NumAtoms : 0));
    // BondTol is a fraction shown as a percentage: 0.015 appears as 1.5. SliceThick is kept
    // negative and shown without its sign.
    Text3->setText(NumToStr(BondTol * 100));
    Text4->setText(NumToStr(std::fabs(SliceThick)));
    update();
}

void QbForm2::OptionLabel_Click(int index)
{
    EnvironmentSt().SettingsEdited = 1;
    // Capitals make both states of a switch the same code: "h" and "H" each pass "H", and the
    // routine does the toggling.
    QString code = plat::UCase(Label[index]->text());
    const bool dialogue = index == 13 || index == 6;
    if (dialogue) {
        // With a structure shown these options open the display-mode dialogue in the I/O BOX.
        EnvironmentSt().DialogueMarker = QStringLiteral("T");
        // The marker "T" keeps ShowHint from overwriting the cue line while the option runs; the
        // box is emptied again after saving.
        SetCtlText(IOCtl::Text2, QStringLiteral("~"));
    }
    SetDisplayOption(code);
    // Saved at once, so the display settings file holds every click.
    SetDisplayOption(SaveMode);
    if (dialogue) SetCtlText(IOCtl::Text2, QString());
    delocRefresh_ = index == 14;
    ShowEnvSettings();
    delocRefresh_ = false;
    if (dialogue) EnvironmentSt().DialogueMarker = QStringLiteral("F");
    // Charges and audio cause no redraw here, and the delocalization option needs one only when
    // there are atoms.
    if (index == 15 || index == 17) return;
    if (index == 14 && NumAtoms == 0) return;
    ReDisplayIfShown();
}

// The atom count cannot be changed, but a click on it marks the window edited, so O K then reads
// the fields and analyses again.
void QbForm2::Label16_Click() { EnvironmentSt().SettingsEdited = 1; }

// Takes a code such as "9-i": the whole goes to DispMode(1), its last character to DispMode(2).
// The comparison is with the code just replaced, not the one at opening, so switching to "9-o" and
// back still counts as a change.
void QbForm2::NewDisplayCode(const QString& code)
{
    const QString old = DispMode(1);
    Label[18]->setText(code);
    DispMode(1) = code;
    DispMode(2) = code.right(1);
    DispChange = code != old ? QStringLiteral("Change") : QString();
}

void QbForm2::Label18_Click()
{
    const QString level = QString::number(WinSizeLevel);
    if (DispMode(2) == QLatin1String("o")) {
        SetLabelColour(18, kLightGreen);
        NewDisplayCode(level + QStringLiteral("-i"));
    } else {
        SetLabelColour(18, kLightOrange);
        NewDisplayCode(level + QStringLiteral("-o"));
    }
}

void QbForm2::Slider1_Change()
{
    // The level changes at once and the "i" or "o" is kept, but the main window is laid out anew
    // only on exit.
    WinSizeLevel = Slider1->value();
    NewDisplayCode(QString::number(WinSizeLevel) + QStringLiteral("-") + DispMode(2));
}

void QbForm2::Label19_Click()
{
    EnvironmentSt().SettingsEdited = 1;
    // Set directly because the slider sends no signal when it already stands at the default level.
    DispChange = QStringLiteral("Change");
    QString code = ClearMode;
    SetDisplayOption(code);
    SetDispCodes(code);
    // The window size is one of the values the defaults bring back.
    Slider1->setValue(DefaultWinSizeLevel);
    ShowEnvSettings();
    ReDisplayIfShown();
}

void QbForm2::Command1_Click()
{
    if (EnvironmentSt().SettingsEdited == 1) {
        double slice = std::fabs(plat::Val(Text4->text()));
        // Written as a negated test so that NaN fails as well as zero. An entry of 2.5 or -2.5 is
        // stored as -2.5; an unusable one becomes -3.
        if (!(slice > 0) || !std::isfinite(slice)) slice = 3.0;
        SliceThick = -slice;
        Text4->setText(NumToStr(SliceThick));
        BondTol = plat::Val(Text3->text()) / 100;
        // An entry of 1.5 becomes 0.015. Zero, negative, NaN or anything above MaxBondTol falls
        // back to the default.
        if (!(BondTol > 0 && BondTol <= MaxBondTol)) BondTol = DefBondTol;
        Text3->setText(NumToStr(BondTol * 100));
        Label[16]->setText(QString::number(NumAtoms));
        SetDisplayOption(SaveMode);
        if (NumAtoms > 0) {
            // The entry "DISRV" covers the analysis and redraw; the call with 0 below is its
            // counterpart, so no return may come between them.
            UpdateCmdStack(1, QStringLiteral("DISRV"));
            AnalyseStr(NumAtoms);
            ReDisplayIfShown();
            UpdateCmdStack(0, QString());
        }
    }
    Command2->show();
    Command2->setFocus();
}

void QbForm2::Command2_Click()
{
    // Checked first so that a different current command is not taken off the stack.
    if (CurCmd == QLatin1String("DisPar")) UpdateCmdStack(0, QString());
    SetCtlText(IOCtl::Label1, QString());
    if (!DispChange.isEmpty()) {
        ScaleUnitW = 4;
        ScaleUnitH = 3;
        // Both halves keep the 4 to 3 ratio at every level: level 9 gives 56 and 42.
        ViewHalfW = WinSizeLevel * 4 + 20;
        ViewHalfH = WinSizeLevel * 3 + 15;
        if (HooksSt().LayoutForm1) HooksSt().LayoutForm1();
        AutoFitDone = 0;
        ReDisplayIfShown();
    }
    DispChange.clear();
    EnableMenus();
    // Must be set before close(), or closeEvent would refuse the event and call this method again
    // without end.
    exiting_ = true;
    close();
    // Clearing the pointer makes the next ShowSettingsWindow build a fresh window. Deletion is
    // deferred because this runs inside the button's signal or a close event of the same window.
    EnvironmentSt().theForm2 = nullptr;
    deleteLater();
}

void QbForm2::ShowHint(const QString& hint)
{
    if (EnvironmentSt().DialogueMarker != QLatin1String("T")) SetCtlText(IOCtl::Label1, hint);
}

bool QbForm2::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseMove && watched == this &&
        childAt(static_cast<QMouseEvent*>(e)->position().toPoint()) == nullptr)
        ShowHint(QString());
    if (e->type() == QEvent::Enter) {
        if (watched == Text3) ShowHint(QString::fromLatin1(kText3Hint));
        else if (watched == Text4) ShowHint(QString::fromLatin1(kText4Hint));
        else if (watched == Command1 || watched == Command2) ShowHint(QString());
        for (int i = 3; i <= 19; ++i)
            if (watched == Label[i]) ShowHint(QString::fromLatin1(HintOf(i)));
    }
    // Clicking a number field marks the window edited; typing alone does not.
    if (e->type() == QEvent::MouseButtonPress && (watched == Text3 || watched == Text4))
        EnvironmentSt().SettingsEdited = 1;
    // Any mouse button counts, as the button is not tested. A handled release is consumed, and
    // label 3 has no click action.
    if (e->type() == QEvent::MouseButtonRelease) {
        for (int i = 4; i <= 19; ++i) {
            if (watched != Label[i]) continue;
            if (IsOptionLabel(i)) OptionLabel_Click(i);
            else if (i == 16) Label16_Click();
            else if (i == 18) Label18_Click();
            else if (i == 19) Label19_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void QbForm2::changeEvent(QEvent* e)
{
    // The same event also arrives when the window loses activation, hence the second test. On
    // gaining it the labels and fields are read again from the globals, which may have changed
    // meanwhile.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActive(2) = 1;
        ShowEnvSettings();
    }
    QWidget::changeEvent(e);
}

void QbForm2::closeEvent(QCloseEvent* e)
{
    // The title bar's close button leaves as "E X I T" does, so the menus come back and "DisPar"
    // leaves the stack.
    if (!exiting_) {
        // The first close event is refused; Command2_Click then calls close() itself, and that
        // second event passes because exiting_ is set.
        e->ignore();
        Command2_Click();
        return;
    }
    FormActive(2) = 0;
    QWidget::closeEvent(e);
}

void ShowSettingsWindow()
{
    UpdateCmdStack(1, QStringLiteral("DisPar"));
    DisableMenus();
    // A window that is still open is reused and only raised, without another Form_Load, so a
    // pending edit mark survives.
    if (!EnvironmentSt().theForm2) {
        QWidget* owner = HooksSt().MainWindow ? HooksSt().MainWindow() : nullptr;
        EnvironmentSt().theForm2 = new QbForm2(owner);
        EnvironmentSt().theForm2->Form_Load();
    }
    EnvironmentSt().theForm2->show();
    EnvironmentSt().theForm2->raise();
    FormActive(2) = 1;
}

// Gives null before the window is first opened and after Command2_Click has let it go, so callers
// must test it.
QbForm2* Form2() { return EnvironmentSt().theForm2.data(); }

} // namespace qb
