#pragma once
// The panels' buttons are labels that take a click: their two looks as style sheets, and the
// numbered set of a panel that paints them by colour.
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

#include <map>

namespace qb {

// Lit (green) while its function is on or running, unlit (the panels' pale orange) otherwise.
inline const QString LitStyle = QStringLiteral("background-color: rgb(0, 255, 0);");
inline const QString UnlitStyle = QStringLiteral("background-color: rgb(255, 224, 192);");

// A panel's label buttons by their number and the colour each was painted last.
struct LabelButtons {
    std::map<int, QLabel*> labels;
    std::map<int, int> colours;

    // A new label button of the panel, numbered n (object name "Label<n>"), centred caption, its
    // clicks and moves going to the panel's event filter.
    QLabel* Add(QWidget* panel, int n, const QString& caption, const QRect& place, bool wrap);
    // The label of that number; none when the panel has no such label.
    QLabel* Label(int n) const;
    // The colour the label was painted last (packed red + 256 x green + 65536 x blue); 0 before.
    int BackColour(int label) const;
    // Paints the widget (the label's own, or a field standing for it) and keeps the colour.
    void Paint(QWidget* w, int label, int rgb);
};

} // namespace qb
