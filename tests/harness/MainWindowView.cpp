#include "harness/MainWindowView.h"

#include "app/QbForm1.h"

namespace qtest {

QString PromptLine(int line)
{
    const qb::QbForm1* f = qb::Form1();
    if (!f) return {};
    if (line == 1) return f->Label1 ? f->Label1->text() : QString();
    if (line == 2) return f->Label2 ? f->Label2->text() : QString();
    return {};
}

QStringList AnswerLabels()
{
    const qb::QbForm1* f = qb::Form1();
    if (!f) return {};
    QStringList out;
    for (const QLabel* l : {static_cast<QLabel*>(f->Label3), static_cast<QLabel*>(f->Label4),
                            static_cast<QLabel*>(f->Label5)})
        out << (l ? l->text() : QString());
    return out;
}

QString IOBoxText()
{
    const qb::QbForm1* f = qb::Form1();
    return f && f->Text2 ? f->Text2->text() : QString();
}

QImage PictureImage()
{
    qb::QbForm1* f = qb::Form1();
    return f && f->Picture1 ? f->Picture1->image() : QImage();
}

} // namespace qtest
