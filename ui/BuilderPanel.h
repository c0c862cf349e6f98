#pragma once
// The molecule builder "Construct New Bonds": a tool window beside the main window in which the
// user chooses each new atom's element, bond code, length, angle, dihedral and direction, and
// presses CREATE; the next-atom dialogue then asks in the I/O BOX where the next atom goes. EXIT
// (or the window's close box, which runs EXIT) restores the display, saves the molecule built as
// data\temp\NewDrawMol.sxs and unloads the panel with its atomic table.
#include "ui/LabelButtons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <map>

namespace qb {

class QbForm4 : public QWidget {
    Q_OBJECT
public:
    explicit QbForm4(QWidget* owner = nullptr);
    ~QbForm4() override;

    // The label-buttons and captions by number (Label1 .. Label39; null for a number it lacks).
    QLabel* Label(int n) const;
    QLineEdit* Text1 = nullptr;  // element of the new atom
    QLineEdit* Text2 = nullptr;  // bond code
    QLineEdit* Text3 = nullptr;  // bond length
    QLineEdit* Text4 = nullptr;  // bond angle
    QLineEdit* Text5 = nullptr;  // dihedral
    // The packed colour (red + 256 green + 65536 blue) a label-button was last painted in.
    int BackColour(int label) const;

    void Form_Load();
    void Form_Activate();
    void StartUpForm4();
    // Brings the boxes in line with the bond code, the atoms and the element; the element is
    // checked only when checkElement is true (CREATE, focus loss, a table click), never while the
    // user is still typing it.
    void FixData(bool checkElement = true);

    // The buttons' actions, as their clicks run them.
    void DirClick(int label);           // 1..9
    void BondCodeClick(int label);      // 13, 20, 36..39
    void ResetClick();
    void ViewClick();
    void CreateClick();
    void ExitClick();
    void DefaultsClick();               // Label17
    // The atomic table's ways in: the new atom's element, and the symbol of the atom started.
    void SetElement(const QString& sym);
    void SetBondAtomSymbol(const QString& sym);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool NextAtom();
    void PlaceAtom();
    bool MoleculeFull();
    // The element question of a new molecule's first atom; false when the user left.
    bool AskFirstElement(int atom, bool exitShown);
    void MakeFirstAtom(int atom, const QString& sym);
    // An atom number the test accepts, or 0 typed (or any text naming no atom); -1 when the user
    // left with "Exit" or an empty answer. Other numbers are asked again, with `refused` (given the
    // number) as the second line when it is set.
    int AskAtomNumber(const QString& line1, const QString& line2, const std::vector<QString>& answers,
                      const std::function<bool(int)>& acceptable,
                      const std::function<QString(int)>& refused = nullptr);
    void Paint(int label, int rgb);
    void ActBtns();
    void DirBtns();
    void ShowButton(int label, bool on);
    void Text1Edited();

    QPointer<QWidget> owner_;
    LabelButtons buttons_;
    bool exiting_ = false;
    friend bool BuilderHoldsStructure();
};

// The panel while it is loaded, else null.
QbForm4* Form4();
// True while the builder is open and not on its way out: the structure is the panel's.
bool BuilderHoldsStructure();
// Construction > "Create or Modify a Molecule".
void StartConstruct();

} // namespace qb
