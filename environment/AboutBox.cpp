/*
 * Builds and runs the modal about box, a dialog with a drawn picture, a column of text labels and
 * an OK button. ShowAboutBox creates the dialog on the stack and records it in shared state, so
 * Form9 can find it while exec runs. The constructor fills the labels and installs the dialog as
 * event filter on both the picture and itself; that filter shows or hides the history as the mouse
 * moves. FormActive(9) is raised when the dialog is shown and lowered when it is destroyed.
 */
#include "environment/AboutBox.h"
#include "environment/WindowFit.h"
#include "environment/WebDesktopState.h"

#include "display/Layout.h"

#include "model/Globals.h"
#include "model/Hooks.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#ifndef QELBRIX_VERSION
// Used only when the build defines no version. A build that does must pass a quoted string,
// because ProgramVersion hands the macro to QStringLiteral.
#define QELBRIX_VERSION "1.0.0"
#endif

namespace qb {

namespace {

// One about box at a time; it lives only while it is shown.
QPointer<QbForm9>& OpenBox() { return WebDesktopSt().theForm9; }

// Entry i - 1 belongs to Label[i], so the table must keep 15 entries to match the constructor's
// loop. A null entry supplies no text. Keep the strings plain ASCII: they are decoded with
// fromLatin1.
const char* const kTitleLines[] = {
    "Corvane",
    "Molecular Modeling with the Halvex Force Field",
    nullptr,  // the version line
    "Qelbrix: Corvane, the modeller, and QelbrixUtils, its companion",
    "Build, view, measure, edit and minimise one or two molecules",
    "Structure files of its own, crystal coordinates and foreign formats",
    "The I/O BOX: one input line for every question and setting",
    "Energies in kcal/mol or kJ/mol, as the atom data file selects",
    "The molecule log: a catalogue of the structures processed",
    "Batch minimisation, slide show and inventory through the companion",
    nullptr,  // Label12: the history
    "Free software for chemists and students of chemistry",
    "Runs on Linux with Qt 6",
    "Move the mouse over the picture for a short history",
    "Press OK to close",
};

QString History()
{
    return QStringLiteral(
        "Corvane began as a teaching tool for building and viewing small molecules. "
        "Its own force field, Halvex, grew from bond stretching and angle bending into a full set of strain and "
        "stereo-electronic terms. "
        "Crystal coordinates and foreign structure formats followed, read through the companion program. "
        "The molecule log came to keep a searchable catalogue of every structure processed. "
        "Batch minimisation, slide shows and inventories made unattended work possible. "
        "Today Corvane runs on the Linux desktop, with the same I/O BOX at its heart.");
}

QPixmap Picture()
{
    // A small ball-and-stick drawing of water.
    QPixmap p(120, 90);
    // A new pixmap has undefined contents until it is filled.
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::darkGray, 4));
    // Both bonds start at the oxygen's centre (60, 35) and are drawn first, so the atoms painted
    // afterwards cover their ends.
    g.drawLine(60, 35, 25, 65);
    g.drawLine(60, 35, 95, 65);
    g.setPen(Qt::black);
    g.setBrush(Qt::red);
    g.drawEllipse(QPointF(60, 35), 16, 16);
    g.setBrush(Qt::lightGray);
    g.drawEllipse(QPointF(25, 65), 10, 10);
    g.drawEllipse(QPointF(95, 65), 10, 10);
    return p;
}

} // namespace

QString ProgramVersion() { return QStringLiteral(QELBRIX_VERSION); }
QString ProgramVersionLine() { return QStringLiteral("Version ") + ProgramVersion(); }

QbForm9::QbForm9(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("QbForm9"));
    setWindowTitle(QStringLiteral("About  Corvane and Halvex"));
    auto* layout = new QVBoxLayout(this);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(Picture());
    // Without tracking, move events arrive only while a button is held down.
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);
    layout->addWidget(Picture1, 0, Qt::AlignHCenter);
    // Counts from 1 so that indexes match the label names; Label[0] stays null.
    for (int i = 1; i <= 15; ++i) {
        Label[i] = new QLabel(this);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i));
        if (i == 3) Label[i]->setText(ProgramVersionLine());
        else if (kTitleLines[i - 1]) Label[i]->setText(QString::fromLatin1(kTitleLines[i - 1]));
        Label[i]->setWordWrap(true);
        layout->addWidget(Label[i]);
    }
    // A second pointer to the same widget, not a further label.
    Label12 = Label[12];
    Label12->setVisible(false);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    // The dialog needs tracking too, as its own mouse moves are what hide the history again.
    setMouseTracking(true);
    installEventFilter(this);
    // 700 twips right of the main window's left edge and 1200 below its top.
    if (QWidget* main = HooksSt().MainWindow ? HooksSt().MainWindow() : nullptr) {
        const QPoint at = main->frameGeometry().topLeft();
        PlaceOnScreen(this, QPoint(at.x() + 700 / TwipsPerPixel, at.y() + 1200 / TwipsPerPixel));
    }
}

QbForm9::~QbForm9()
{
    if (FormActive.InBounds(9)) FormActive(9) = 0;
}

void QbForm9::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActive(9) = 1;
    Label12->setText(History());
}

bool QbForm9::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
        if (watched == Picture1) Label12->setVisible(true);
        else if (watched == this) Label12->setVisible(false);
    }
    // The filter only observes: events go on to the base class, so normal handling continues.
    return QDialog::eventFilter(watched, e);
}

QbForm9* Form9() { return OpenBox().data(); }

void ShowAboutBox()
{
    QbForm9 box(HooksSt().MainWindow ? HooksSt().MainWindow() : nullptr);
    // Set before exec, which blocks until the box closes, so code run meanwhile gets the box from
    // Form9. The pointer does not own it.
    OpenBox() = &box;
    box.exec();
    OpenBox() = nullptr;
}

} // namespace qb
