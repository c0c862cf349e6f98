#pragma once
// The minimise-atom-energy window "Minimize Atom Energy": a compass of direction buttons, a z
// button, the step's sign and size, and EXIT. Each move shifts the chosen atom alone and reports
// its bond and angle energies on the information window's page.
#include <QDialog>
#include <QLabel>

#include <functional>
#include <map>

namespace qb {

class AtomMinPanel : public QDialog {
public:
    explicit AtomMinPanel(QWidget* owner);
    ~AtomMinPanel() override;

    // Moves the atom (show 1: move only; 0: move and report).
    void Frm6MoveAtom(int show);
    // The buttons, as a click runs them: direction 1..9, sign 11 "--" and 12 "+", step 13 ".100",
    // 14 ".010", 15 ".001", 16 "EXIT".
    void Click(int n);
    QLabel* Button(int n) const;

    int row = 0, atom = 0;
    // Reports printed since the window opened.
    int reports = 0;
    double step = 0;
    QString axis = QStringLiteral("X");

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Light(int first, int last, int n);
    void Move(double sign, const QString& dir, int show);
    std::map<int, QLabel*> buttons_;
    bool closing_ = false;
};

// The window while it is open (nullptr otherwise).
AtomMinPanel* AtomMinPanelWindow();
// Opens it modal on the atom XferVals hand over; returns once it has closed.
void ShowAtomMinPanel();
// Menu "Minimize Atom Energy - Manua&l" with this window and the information window's page.
void MinAtomManualCommand();

} // namespace qb
