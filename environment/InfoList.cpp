/*
 * Runs one shared tool window beside the main window, used either as a list with a CLOSE button or
 * as a page of printed text. LoadForm10 creates it on demand and keeps it in
 * EnvironmentSt().theForm10, while Form10 only looks it up, so ShowDihedArray and PrintInfoPage do
 * nothing when no window is loaded. ShowInfoList or ShowInfoPage therefore comes first: each loads
 * the window and switches it to its use. FormActive(10) is set when the window is shown or
 * activated and zeroed when it closes.
 */
#include "environment/InfoList.h"
#include "environment/WindowFit.h"
#include "environment/EnvironmentState.h"

#include "dialogue/CommandStack.h"
#include "energy/DihedArray.h"
#include "model/Globals.h"
#include "display/DisplayState.h"
#include "dialogue/DialogueState.h"
#include "model/Hooks.h"
#include "display/Layout.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace qb {

namespace {
// The main window the list stands beside and belongs to; none in a run without the window.
QWidget* MainWindowWidget() { return HooksSt().MainWindow ? HooksSt().MainWindow() : nullptr; }

}

QbForm10::QbForm10(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("QbForm10"));
    // Closing also destroys the window, so a pointer or reference obtained earlier must not be
    // kept past close(); ask Form10 again instead.
    setAttribute(Qt::WA_DeleteOnClose, true);
    auto* layout = new QVBoxLayout(this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Command1 = new QPushButton(QStringLiteral("CLOSE"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Page = new QLabel(this);
    Page->setObjectName(QStringLiteral("Page"));
    Page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Page->setVisible(false);
    layout->addWidget(List1);
    layout->addWidget(Page);
    layout->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    resize(300, 400);
}

QbForm10::~QbForm10()
{
    // The bounds test covers a destruction at a time when FormActive has no element 10.
    if (FormActive.InBounds(10)) FormActive(10) = 0;
}

void QbForm10::Form_Load()
{
    // Beside the main window, at its top: inside its right edge for the display letter "i", just
    // outside it otherwise.
    if (QWidget* main = MainWindowWidget()) {
        const QRect m = main->frameGeometry();
        const int gap = WinGap / TwipsPerPixel + 1;
        // For "i" the right edges line up: with m.right() at 1000 and a width of 300 the window
        // starts at 700.
        const int left = DispMode(2) == QLatin1String("i") ? m.right() - width() : m.right() + gap;
        PlaceOnScreen(this, QPoint(left, m.top()));
    }
    List1->setVisible(false);
}

void QbForm10::Command1_Click()
{
    if (List1->isVisible()) List1->clear();
    hide();
    close();
}

void QbForm10::List1_DblClick()
{
    // Emptied first because ShowDihedArray appends to what is there; with any other CurCmd than
    // these two the list stays empty.
    List1->clear();
    if (CurCmd == QLatin1String("ComArr")) ShowCmdArray();
    else if (CurCmd == QLatin1String("DihedArr")) ShowDihedArray();
}

void ShowDihedArray()
{
    QbForm10* f = Form10();
    if (!f || !f->isVisible()) return;
    f->List1->addItems(DihedArrayLines());
    f->List1->update();
}

void QbForm10::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    FormActive(10) = 1;
}

void QbForm10::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Covers a window that is already visible and is activated again, when no show event arrives.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActive(10) = 1;
}

void QbForm10::closeEvent(QCloseEvent* e)
{
    FormActive(10) = 0;
    e->accept();
}

QbForm10* Form10() { return EnvironmentSt().theForm10.data(); }

QbForm10& LoadForm10()
{
    if (!EnvironmentSt().theForm10) {
        EnvironmentSt().theForm10 = new QbForm10(MainWindowWidget());
        EnvironmentSt().theForm10->Form_Load();
    }
    return *EnvironmentSt().theForm10;
}

QbForm10& ShowInfoList()
{
    QbForm10& f = LoadForm10();
    f.show();
    f.List1->setVisible(true);
    f.List1->clear();
    f.Page->setVisible(false);
    f.Command1->setVisible(true);
    return f;
}

void ShowInfoPage(const QString& caption)
{
    QbForm10& f = LoadForm10();
    f.setWindowTitle(caption);
    f.List1->setVisible(false);
    f.Command1->setVisible(false);
    f.Page->clear();
    f.Page->setVisible(true);
    f.show();
}

void PrintInfoPage(const QStringList& lines)
{
    if (QbForm10* f = Form10()) f->Page->setText(lines.join(QLatin1Char('\n')));
}

void UnloadInfoPage()
{
    if (QbForm10* f = Form10()) {
        f->hide();
        f->close();
    }
}

} // namespace qb
