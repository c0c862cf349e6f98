#pragma once
// One-atom minimisation: the chosen atom moved by hand in the minimise-atom-energy window, with its
// bond and angle energies reported after each move, or the atom's molecule minimised briefly.
#include <QString>
#include <QStringList>

#include <functional>

namespace qb {

// What the window side does for the manual form: the report page shown with its caption, the
// window run modal (it returns once the window has closed), the page unloaded.
struct AtomMinWindow {
    std::function<void(const QString& caption)> showPage;
    std::function<void()> runWindow;
    std::function<void()> unloadPage;
};

// Menu "Minimize Atom Energy - Manua&l" ("MINAM").
void MinAtomManual(const AtomMinWindow& window);
// Menu "Minimize Atom &Energy - Auto" ("MINA", or "MINASP3" for the wide-angled sp3 atoms).
void MinAtomAuto();
// The window opened on an atom (1..NumAtoms; any other number starts nothing).
void StartAtomMin(int& atom, const AtomMinWindow& window);

// The window's move: the atom of work-table row `row` moved by step along axis ("X", "Y", "Z";
// step 0 evaluates only), alone; returns its local energy rounded to 4 decimals.
double MoveAtomRow(int row, double step, const QString& axis);
// The report of the last evaluation of the atom (AtomEngDetail) and its local energy.
QStringList AtomReportLines(double localEnergy);

} // namespace qb
