#pragma once
// The molecules in memory as one value: molecule A, and molecule B after it, as columns of per-atom
// tables, with their partner table, their counters and their names, files and energies. The
// program state is one (ModelState derives from it, so the model's tables are its columns); a
// reader fills one of its own from a file, with no program state, and the load installs it.
// Copying a Structure copies the molecules: nothing in it refers elsewhere.
//
// Per-atom tables are indexed by atom number from 1 (element 0 holds no atom); per-molecule tables
// by 1 = A, 2 = B, 3 = the pair. Tables are checked: a bad index raises run-time error 9 rather
// than touching memory outside the table.
#include "model/Tables.h"

#include <QString>

namespace qb {

// Atoms first..last of one molecule; none when last < first.
struct AtomRange {
    int first = 1, last = 0;

    int Count() const { return last >= first ? last - first + 1 : 0; }
    bool operator==(const AtomRange&) const = default;
};

struct Structure {
    // Atoms in use (A's and B's), molecules (0, 1 or 2), and where each lies: A from atom 1, B
    // after it (B.first is the next free atom while there is no B).
    int NumAtoms = 0, NumMols = 0;
    AtomRange A{1, 0}, B{1, 0};
    // The per-atom tables, indexed by atom number (a new one joins the atom record of
    // model/AtomRecord.h, or its list of the tables beside it).
    VbArray<double> AtomX, AtomY, AtomZ;
    VbArray<QString> AtomSym;
    VbArray<int> AtomType, PiStatus, PiSymbol, ENegFlag, AromRingSize, AromIdx;
    VbArray2<double> AtomRad;
    VbArray<double> DispRad, PartCharge;
    VbArray<int> MovList, SideList;
    VbArray2<int> Ligand;
    // (end of the per-atom tables)
    // Per molecule: the names ("A", "B", "A_+_B"), the files (1 to 3 as above; 0 the file the
    // backup copies, 4 the file a file command moves or copies), the titles, and the energies
    // (slot 0 as the file gave it, slot 1 as last computed, which a save writes; now: the running
    // energy). Their initialisers are their start sizes.
    struct Molecules {
        VbArray<QString> MolName{1, 3};
        VbArray<QString> MolFile{0, 5};
        VbArray<QString> MolTitle{0, 3};
        VbArray2<double> MolEnergy{0, 3, 0, 1};
        VbArray<double> MolEnergyNow{1, 3};
    } Mols;

    // Every per-atom table emptied and sized for atoms up to atomDim (coordinates to atomDim + 5,
    // for the auxiliary points), partner rows with maxLig slots.
    void SizeAtomTables(int atomDim, int maxLig);
    // The per-atom columns (not the partner rows) sized for atoms up to atomDim, emptied or, with
    // keep, keeping what they hold: the one list of them, so a new column is sized everywhere.
    void SizeAtomColumns(int atomDim, bool keep);
};

} // namespace qb
