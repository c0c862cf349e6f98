#include "dialogue/IOBoxControls.h"

#include "app/QbForm1.h"

#include <QColor>
#include <QMenu>
#include <QPalette>
#include <QVariant>

namespace qb {

namespace {
const char* const kBackColour = "BackColor";
}

QWidget* IOWidget(IOCtl c)
{
    QbForm1* f = Form1();
    if (!f) return nullptr;
    switch (c) {
    case IOCtl::Label1: return f->Label1;
    case IOCtl::Label2: return f->Label2;
    case IOCtl::Label3: return f->Label3;
    case IOCtl::Label4: return f->Label4;
    case IOCtl::Label5: return f->Label5;
    case IOCtl::Label6: return f->Label6;
    case IOCtl::Text2: return f->Text2;
    case IOCtl::Command1: return f->Command1;
    case IOCtl::Command2: return f->Command2;
    }
    return nullptr;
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
    const QColor colour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    QPalette pal = w->palette();
    pal.setColor(qobject_cast<QLineEdit*>(w) ? QPalette::Base : QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

bool CtlVisible(IOCtl c)
{
    QWidget* w = IOWidget(c);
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
    QbForm1* f = Form1();
    return f && f->Text2 ? f->Text2->cursorPosition() : 0;
}

void SetBoxCaret(int pos)
{
    QbForm1* f = Form1();
    if (f && f->Text2) f->Text2->setCursorPosition(pos);
}

void SetWorkingMenusEnabled(bool on)
{
    QbForm1* f = Form1();
    if (!f) return;
    for (QMenu* m : {f->mnuStr, f->mnuConst, f->mnuEngy, f->mnuMov, f->mnuQuer, f->mnuUtil, f->mnuTools})
        if (m) {
            m->menuAction()->setEnabled(on);
            m->setEnabled(on);
        }
}

} // namespace qb
