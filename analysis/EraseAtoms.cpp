#include "analysis/EraseAtoms.h"

#include "analysis/Analyse.h"
#include "analysis/Connectivity.h"
#include "dialogue/NumberHelpers.h"
#include "model/AtomRecord.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/TypeSort.h"

#include <vector>

namespace qb {

namespace {

// An atom's record and partner row moved into a lower slot (compaction, B taking A's place).
void MoveAtomDown(int from, int to)
{
    CopyAtom(from, to);
    CopyLigandRow(from, to);
}

// An erased slot: a blank record and an empty partner row. The partial charge stays until the
// slot is used again (ClearAtomSlot empties it too).
void ClearAtomRecord(int n)
{
    AtomRecord blank;
    blank.partCharge = PartCharge(n);
    PutAtom(n, blank);
    for (int s = 0; s <= MaxLig; ++s) Ligand(n, s) = 0;
}

void SwapAtomRecords(int a, int b, bool withLigands)
{
    SwapAtoms(a, b);
    if (withLigands) SwapLigandRows(a, b);
}

// Empties the sub-structure query (a molecule that is gone cannot be searched any more).
void ClearSubStrQuery()
{
    for (long i = SubStrAtoms.LBound(1); i <= SubStrAtoms.UBound(1); ++i)
        for (long j = SubStrAtoms.LBound(2); j <= SubStrAtoms.UBound(2); ++j) SubStrAtoms(i, j).clear();
    SubStrPi.Fill(0);
    SubStrMatch.Fill(0);
}

// Orders atoms lo..hi by type with the selection steps, moving whole records.
void SortRange(int lo, int hi, bool withLigands, bool plain)
{
    if (hi <= lo) return;
    std::vector<long> types;
    types.reserve(static_cast<size_t>(hi - lo + 1));
    for (int a = lo; a <= hi; ++a) types.push_back(AtomType(a));
    const TypeSwapFn swap = [&](int i, int m) { SwapAtomRecords(lo + i, lo + m, withLigands); };
    if (plain)
        TypeSortPlain(types, swap);
    else
        TypeSortFast(types, swap);
}

void SortMolecules(int withLigands, bool plain)
{
    if (NumMols < 1) return;
    SortRange(1, LastAtomA, withLigands != 0, plain);
    if (NumMols == 2) SortRange(FirstAtomB, LastAtomB, withLigands != 0, plain);
}

} // namespace

void ClearAtomSlot(int n)
{
    ClearAtomRecord(n);
    PartCharge(n) = 0;
}

void DelAtom(int n)
{
    HooksSt().StructureChanged();
    if (n > 0) {
        ClearAtomRecord(n);
        if (n > LastAtomA)
            Elaborated(2) = NayStr;
        else
            Elaborated(1) = NayStr;
        AtomsErased = Yea;
        MolChanged(1) = 1;
        return;
    }

    // Compaction. Each erased slot shifts the atoms behind it down by one; done in one pass, an
    // erased atom belongs to A exactly when its original slot lies within A.
    const int last = NumAtoms;
    const int lastA0 = LastAtomA;
    const bool twoMols = NumMols == 2;
    int removed = 0;
    int write = 1;
    for (int read = 1; read <= last; ++read) {
        if (AtomType(read) == 0) {
            ++removed;
            if (read <= lastA0) {
                --LastAtomA;
                --FirstAtomB;
                if (twoMols) --LastAtomB;
            } else {
                --LastAtomB;
            }
            continue;
        }
        if (write != read) MoveAtomDown(read, write);
        ++write;
    }
    // The slots left behind hold no atom.
    for (int k = write; k <= last; ++k) ClearAtomRecord(k);

    NumAtoms -= removed;
    if (NumMols <= 1) {
        LastAtomA = NumAtoms;
        FirstAtomB = NumAtoms + 1;
    } else {
        LastAtomB = NumAtoms;
    }
    if (NumAtoms > 0) CleanLigandTab(QStringLiteral("ZS"), 1, NumAtoms);
    AtomsErased = Nay;
    if (removed > 0) MolChanged(1) = 1;
}

void EraseMolData(QString& name)
{
    // The name handed back is the caller's: a caller that passes an entry of the molecule-name
    // table itself ("A_+_B" when two molecules are held) must not find that entry turned into
    // "A", which made every later pair file load as one molecule.
    for (int k = 1; k <= 3; ++k) {
        if (&name == &MolName(k)) {
            QString copy = name;
            EraseMolData(copy);
            return;
        }
    }
    int sel = 0, first = -1, last = 0;
    SelectMolAB(sel, name, first, last, 0);
    if (name == MolName(3)) {
        QString b = MolName(2);
        EraseMolData(b);
        name = MolName(1);
    }
    const bool oneHeld = NumMols <= 1;
    if (oneHeld) {
        for (int i = 1; i <= NumAtoms; ++i) DelAtom(i);
        LastAtomA = 0;
        ClearSubStrQuery();
    } else if (name == MolName(1) || name == MolName(2)) {
        if (name == MolName(1)) {
            MolBNewFirst = MaxAtoms;
            HooksSt().RelocateMolB();
            LastAtomA = LastAtomB - FirstAtomB + 1;
            for (int k = 0; k < LastAtomA; ++k) MoveAtomDown(FirstAtomB + k, 1 + k);
            MolFile(1) = MolFile(2);
            MolTitle(1) = MolTitle(2);
            Elaborated(1) = Elaborated(2);
        }
        for (int i = LastAtomA + 1; i <= NumAtoms; ++i) DelAtom(i);
    } else {
        return; // no molecule chosen: nothing is erased
    }

    LastAtomB = 0;
    NumAtoms = LastAtomA;
    FirstAtomB = LastAtomA + 1;
    MolBNewFirst = LastAtomA + 1;
    if (oneHeld) {
        // The formulas kept for the rename question were this structure's: the next structure
        // (built, not loaded, as after the welcome display) is compared with nothing of it.
        if (HooksSt().StructureErased) HooksSt().StructureErased();
        MolFile(1).clear();
        MolFile(2).clear();
        CurMol = 0;
        NumMols = 0;
        Elaborated(1) = NayStr;
        MolTitle(1).clear();
    } else {
        MolFile(2).clear();
        Elaborated(2) = NayStr;
        MolTitle(2).clear();
        CurMol = 1;
        NumMols = 1;
    }
    MolFile(3).clear();
    DimAtomArrays(LastAtomA + 1);
    if (NumAtoms > 0) {
        MolChanged(1) = 1;
        AnalyseStr(1);
    }
}

void EraseMolData(const QString& name)
{
    QString n = name;
    EraseMolData(n);
}

void SortAtoms(int withLigands) { SortMolecules(withLigands, false); }

void SortAtomsPlain(int withLigands) { SortMolecules(withLigands, true); }

} // namespace qb
