#pragma once
// The model's state: the molecules in memory (the Structure it derives from: atom and molecule
// tables, counters, names, files and energies), the values the atom data file gives, and the flags
// and counters the routines share. Per-atom tables are indexed by atom number from 1 (element 0
// holds no atom); per-molecule tables by 1 = A, 2 = B, 3 = the pair. Tables are checked: a bad
// index raises run-time error 9 rather than touching memory outside the table. Each member's
// initialiser is its start value.
#include "model/Constants.h"
#include "model/ProgramState.h"
#include "model/Tables.h"
#include "model/StopFlags.h"
#include "model/Structure.h"
#include "model/YesNo.h"

#include <QString>

#include <climits>

namespace qb {

struct ModelState : Structure {
    QString HypervalSyms = HypervalSymsStart;
    QString HyperHaloSyms = HypervalSymsStart + HalogenSyms;
    int AtomCapacity = StartAtomCapacity;
    int MaxAtoms = 0;
    int AtomDim = 0;
    int PeakAtomNeed = 0;
    int EngTableAtoms = 0;
    int MaxLig = LigSlotCap;
    int NumClash = 0;
    int CumulAtomsDim = 0;
    int CurMol = 0, StrLoaded = 0, MolBNewFirst = 0;
    YesNo AtomsErased = Nay;
    VbArray<int> CumulAtoms;
    VbArray3<double> EngTable;
    VbArray<double> EngCharge;
    VbArray<int> ClashAtoms;
    // "Cleave" or "Select" while a fragmentation waits for its click in the picture; empty otherwise.
    QString FragMode;
    // What of the four scratch tables an atom evaluation clears as it begins (SelAtoms,
    // AtomNbrCache, AtomEngDetail, MeasDetail) may hold anything but zeros: whatever writes one
    // marks it (the marks in model/Globals.h), and the clearing clears only what is marked; of the
    // partner counts, the entries 0 .. nbrTop - 1. Everything is marked until the first clearing.
    struct ScratchMarks {
        bool sel = true, detail = true, meas = true;
        long nbrTop = LONG_MAX;
    } Scratch;
    // The fixed tables: per-molecule flags, picks, rings, the sub-structure query and small
    // reference tables. Their initialisers are their start sizes; a start (and a restart)
    // replaces the whole group with a fresh one.
    struct FixedTables {
        VbArray<int> CentrePt{0, 3};
        VbArray<int> MolRange{0, 3};
        VbArray<QString> Elaborated{0, 3};
        VbArray<YesNo> MolEngError{0, 3};
        VbArray<YesNo> MolEngReady{0, 3};
        VbArray<int> MolChanged{1, 2};
        VbArray2<QString> LoadedMolInfo{1, 2, 1, 2};
        VbArray<QString> RecentFiles{0, MaxRecent};
        VbArray<QString> TidyFlags{0, 6};
        VbArray<QString> CalcEquations{0, 10};
        VbArray<int> FormActive{1, 15};
        VbArray<int> SelAtoms{0, 16};
        VbArray<int> DihedAtoms{0, 6};
        VbArray<int> TorsAtoms{0, 4};
        VbArray<int> DockAtoms{0, 6};
        VbArray<int> MarkAtoms{0, 4};
        VbArray<int> NonBondAtoms{0, NonBondDim}, NbrViewAtoms{0, NbrViewDim};
        VbArray<int> AtomNbrCache{0, 16};
        VbArray<double> AtomEngDetail{0, 24};
        VbArray<int> DihedStepSign{0, 365};
        VbArray<double> MeasDetail{0, 10}, XferVals{0, 10};
        VbArray<double> ENegLenCoef{0, 6};
        VbArray2<int> RingAtoms{1, 3, 0, MaxRingPath};
        VbArray<int> RingPath{0, MaxRingPath};
        VbArray<QString> RingSyms{1, 3}, RingText{1, 3};
        VbArray<int> RingPiSum{1, 3};
        VbArray2<QString> SubStrAtoms{0, 4, 0, 1};
        VbArray<int> SubStrPi{0, 4}, SubStrMatch{0, 4};
        VbArray<int> SubStrSlot{0, 3};
        VbArray3<int> RefAtom{0, 16, 0, 1, 0, 1};
        VbArray<int> FixSp3Atoms{0, Sp3ListDim};
        VbArray2<int> PlusAtoms{1, 20, 1, 2};
        VbArray2<int> DelocIdx{0, 1, 1, 2};
        VbArray<double> PiLenFac{1, 5};
        VbArray<double> BondLenFac{1, 10}, CCRefLen{1, 10};
        VbArray2<int> RadAdj{0, 0, 0, 2};
        VbArray<int> AnalyseGuard{0, 3};
    } Fixed;
    // Where the molecules lie, as model/Placement.h last measured and moved them: the fit of the
    // last box measured against the picture (0 fits, 1 beyond, 2 small), the greatest X of A's box,
    // B's half width; the contiguous atom range a translation moves.
    int AutoFitMode = 0;
    double MolAXMax = 0, MolBHalfWidth = 0;
    int MovFirst = 0, MovLast = 0;
    VbArray<QString> ForeignExtList;
    int ForeignExtLast = 0;
    YesNo ShowHints = Yea;
    YesNo StoreDiheds = Yea, ShowMinDraw = Yea, ShowClashes = Yea;
    YesNo DihedScanOn = Nay, QueryAutoLog = Nay, KeepBonds = Nay, EngFormUp = Nay, QuietAnalysis = Nay;
    YesNo BatchMode = Nay, LayerView = Nay;
    StopRequest StopReq = StopRequest::Nay;
    // The run in progress, whose token STOP sets (model/RunStop.h); none between commands.
    RunStop* RunInProgress = nullptr;
    YesNo RotBondScan = Nay, PiMarksChanged = Nay;
    QString NonBondMol, BrowserExe, AltBrowserExe, LogoExt, LogoFile;
    int WebAccess = 1, ShowLocalStrain = 1, ViewMinFlag = 1;
    int NumUnbonded = 0, NumCoordErr = 0, XtalData = 0, XrayHLpOnly = 0, MvlriOn = 0, EngTableHold = 0, ShortMinRun = 0, NoTidy = 0, TidyLevel = 0, StrUnsaved = 0, NewLogo = 0, ShowTidy = 0, LpLeDominant = 0, DelocEngOn = 0, NonMetalCovAdj = 0, ImageAsBMP = 0, OneElecMode = 0, BondTolState = 0, AutoFitDone = 0;
    int EngTableReady = 0, MinActive = 0, MinCycles = 0, DihedTabSize = 0, MetalAdjMode = 0, ChargeDepth = 0, NbCutoffAdd = 0;
    VbArray2<int> DihedTab;
    QString DihedSetMode;
    YesNo MarkDihed = Nay;
    // The dihedral array's counters: the last entry in use after tidying, the entries the
    // rotatable-bond search and the terminal set left, and which sets are loaded (0/1).
    int NumDiheds = 0, DihedCount = 0, TermDihedCount = 0, TermDihedsLoaded = 0, AllDihedsLoaded = 0;
    // A dihedral handed to the examine-angles panel, and the chart after each dihedral.
    YesNo DihedAutoOn = Nay, ShowDihedGraph = Nay;
    VbArray<QString> ElemSym;
    VbArray2<double> ElemData;
    VbArray<int> TypeColour;
    QString PlanarTypes;
    double EngUnitFactor = 0.0;
    QString EngUnitText = QStringLiteral(" kcal/mol");
    double EngScale = 25.0001, EngScaleBase = 25.0001, ContactK = 1000.004, StretchFrac = 0.0715954, CovRadAdj = 0.19220307, CovRadAdjScan = 0.19220307;
    double ModelCCLen = 1.532, DefCCLen = 1.532, WeakBondOrder = 0.0, AngToUnit = 1.0, UnitToAng = 1.0;
};

// Inline (forced, as EnergySt()): the terms and trials read the model's tables per trial and per
// row, where a call cost more than the read.
[[gnu::always_inline]] inline ModelState& ModelSt() { return ProgramState::Get<ModelState>(); }

} // namespace qb
