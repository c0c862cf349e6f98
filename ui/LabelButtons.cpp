/*
 * Builds a panel's label buttons, keeps them by number and records the last colour given to each;
 * clicks are left to the panel, which Add installs as the label's event filter.
 */
#include "ui/LabelButtons.h"

#include <QColor>
#include <QPalette>

namespace qb {

QLabel* LabelButtons::Add(QWidget* panel, int n, const QString& caption, const QRect& place, bool wrap)
{
    auto* label = new QLabel(caption, panel);
    label->setObjectName(QStringLiteral("Label") + QString::number(n));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    // Without this the palette colour set by Paint would not be drawn.
    label->setAutoFillBackground(true);
    label->setWordWrap(wrap);
    label->installEventFilter(panel);
    labels[n] = label;
    return label;
}

QLabel* LabelButtons::Label(int n) const
{
    const auto it = labels.find(n);
    return it == labels.end() ? nullptr : it->second;
}

int LabelButtons::BackColour(int label) const
{
    const auto it = colours.find(label);
    return it == colours.end() ? 0 : it->second;
}

void LabelButtons::Paint(QWidget* w, int label, int rgb)
{
    if (!w) return;
    colours[label] = rgb;
    QPalette pal = w->palette();
    // For example, 12640511 unpacks to red 255, green 224 and blue 192.
    pal.setColor(w->backgroundRole(), QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    w->setPalette(pal);
}

} // namespace qb
