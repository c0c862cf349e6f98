#pragma once
// The construction tools' state. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"
#include "model/YesNo.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace qb {

// The molecule builder's fields, while its panel is loaded; EXIT sets them back.
struct BuilderFields {
    int NewAtom = 0;       // the atom being created (0: none)
    int BondAtom = 0;      // the existing atom the new one is bonded to
    int AngleRefAtom = 0;  // the partner of BondAtom that fixes the bond angle
    int TorsionRefAtom = 0;
    QString DirCode;       // "R", "C", "A", "I", "O", "DI", "DO", "UI", "UO", "RESET", "VIEW", "STOP" or empty
    QString NewBondCode;
    double NewBondLen = 0, NewBondAngle = 0, NewTorsion = 0;
    YesNo AtomDlgState;    // yes while the next-atom dialogue has run, no when the user left it
    YesNo Frm4Started;
    VbArray<int> BtnPressed{1, 14};
    int NumbersWereOn = 0;
    QString SavedBondPattern;
    QString BuildMolName;
    int NewElemIndex = 0;  // -1 while CREATE reads the boxes
    YesNo HintsOn;
    // The atom the last rejected bond started from: the next-atom question offers it, not the
    // atom numbered before the rejected one (which may be any atom, a hydrogen as well); also the
    // atom offered again when a reference question named no atom. 0: none.
    int RejectedFrom = 0;
};

struct ConstructState {
    QString DockType;
    BuilderFields Builder;
    // A symbol clicked in the atomic table waits in the I/O BOX to be taken.
    YesNo ElemPickPending;
    // The builder panel and the atomic table while they are loaded.
    QPointer<QWidget> builderPanel;
    QPointer<QWidget> atomicTable;
    // Entries in use of SideList, the atoms that travel with a moved bond end.
    int SideCount = 0;
    // Valence elaboration re-analyses the structure after every centre it passes over, as
    // written, even when nothing has changed since the last analysis (tests compare the two).
    bool ElabReanalyseAlways = false;
    // While set, a shifted side is neither analysed nor redrawn: the caller decides (the distance
    // profile without a window).
    bool SideShiftBare = false;
};

ConstructState& ConstructSt();

} // namespace qb
