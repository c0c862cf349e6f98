/*
 * Reads and changes the I/O BOX controls by their IOCtl name. Each call looks the widget up again
 * through the MainWindowControl hook and keeps no pointer, so without a window reads give an empty
 * or zero value and writes do nothing. Text calls choose the setter by the widget's real type.
 */
#include "dialogue/IOBoxControls.h"

#include "model/Hooks.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVariant>

namespace qb {

namespace {
// The packed colour is kept as a dynamic property on the widget itself, so BackColour returns the
// exact number last set without reading the palette.
const char* const kBackColour = "BackColor";
}

QWidget* IOWidget(IOCtl c)
{
    return HooksSt().MainWindowControl ? HooksSt().MainWindowControl(static_cast<int>(c)) : nullptr;
}

QString CtlText(IOCtl c)
{
    QWidget* w = IOWidget(c);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
    return QString();
}

void SetCtlText(IOCtl c, const QString& text)
{
    QWidget* w = IOWidget(c);
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* b = qobject_cast<QPushButton*>(w))
        b->setText(text);
}

int BackColour(IOCtl c)
{
    QWidget* w = IOWidget(c);
    return w ? w->property(kBackColour).toInt() : 0;
}

void SetBackColour(IOCtl c, int rgb)
{
    QWidget* w = IOWidget(c);
    if (!w) return;
    w->setProperty(kBackColour, rgb);
    // Red sits in the lowest byte: Rgb(255, 128, 255) packs to 16744703 and unpacks here to 255,
    // 128 and 255.
    const QColor colour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    QPalette pal = w->palette();
    // A line edit paints its field with the Base role; the other controls use Window, which a
    // label fills only with autoFillBackground on.
    pal.setColor(qobject_cast<QLineEdit*>(w) ? QPalette::Base : QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

bool CtlVisible(IOCtl c)
{
    QWidget* w = IOWidget(c);
    // isVisible would be false for each control while the window itself is not shown, so the
    // hidden flag is tested instead.
    return w && !w->isHidden();
}

void SetCtlVisible(IOCtl c, bool on)
{
    if (QWidget* w = IOWidget(c)) w->setVisible(on);
}

bool CtlEnabled(IOCtl c)
{
    QWidget* w = IOWidget(c);
    return w && w->isEnabled();
}

void SetCtlEnabled(IOCtl c, bool on)
{
    if (QWidget* w = IOWidget(c)) w->setEnabled(on);
}

void FocusCtl(IOCtl c)
{
    if (QWidget* w = IOWidget(c)) w->setFocus(Qt::OtherFocusReason);
}

void RefreshCtl(IOCtl c)
{
    if (QWidget* w = IOWidget(c)) w->update();
}

int BoxCaret()
{
    auto* box = qobject_cast<QLineEdit*>(IOWidget(IOCtl::Text2));
    return box ? box->cursorPosition() : 0;
}

void SetBoxCaret(int pos)
{
    if (auto* box = qobject_cast<QLineEdit*>(IOWidget(IOCtl::Text2))) box->setCursorPosition(pos);
}

void SelectBoxText()
{
    if (auto* box = qobject_cast<QLineEdit*>(IOWidget(IOCtl::Text2))) box->selectAll();
}

void SetWorkingMenusEnabled(bool on)
{
    if (HooksSt().EnableWorkingMenus) HooksSt().EnableWorkingMenus(on);
}

} // namespace qb
