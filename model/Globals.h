#pragma once
// The modeller's model and state: process-wide tables and flags that every part of the program
// reads and writes directly. Per-atom tables are indexed by atom number from 1 (element 0 holds
// no atom); per-molecule tables by 1 = A, 2 = B, 3 = the pair. Tables are checked: a bad index
// raises run-time error 9 rather than touching memory outside the table.
//
// The tables and flags live in the model's state struct (ModelState.h), the molecules' own in the
// Structure it derives from (Structure.h); the names here refer to its members while the callers
// move over to ModelSt() or take a Structure. InitGlobals sets the start values again, as
// start-up and the restart after an error both need.
#include "model/Constants.h"
#include "model/ModelState.h"
#include "platform/Array.h"
#include "platform/RtError.h"

#include <QChar>
#include <QString>

#include <cmath>
#include <memory>

namespace qb {

// Changing sets: the atom data file appends its planar types to HypervalSyms at every start.
inline QString& HypervalSyms = ModelSt().HypervalSyms;
inline QString& HyperHaloSyms = ModelSt().HyperHaloSyms;

// ---------------------------------------------------------------------------------------------
// Capacity globals
// ---------------------------------------------------------------------------------------------
inline int& AtomCapacity = ModelSt().AtomCapacity; // capacity asked for; the structure reader raises it
inline int& MaxAtoms = ModelSt().MaxAtoms; // capacity of the current sizing, at least 11
inline int& AtomDim = ModelSt().AtomDim; // upper bound of the per-atom tables: 2 x MaxAtoms
inline int& PeakAtomNeed = ModelSt().PeakAtomNeed; // largest capacity need the reader estimated since start
inline int& EngTableAtoms = ModelSt().EngTableAtoms; // rows of the energy work tables (1 above MaxEngAtoms)
inline int& MaxLig = ModelSt().MaxLig; // ligand slots per atom
inline int& NumClash = ModelSt().NumClash; // upper bound of ClashAtoms
inline int& CumulAtomsDim = ModelSt().CumulAtomsDim; // upper bound of CumulAtoms
inline VbArray<int>& CentrePt = ModelSt().Fixed.CentrePt; // (0 To 3): auxiliary point slots AtomDim + 1 + k

// Molecule counters.
inline int& NumAtoms = ModelSt().NumAtoms;
inline int& LastAtomA = ModelSt().A.last;
inline int& FirstAtomB = ModelSt().B.first;
inline int& LastAtomB = ModelSt().B.last;
inline int& NumMols = ModelSt().NumMols;
inline int& CurMol = ModelSt().CurMol;
inline int& StrLoaded = ModelSt().StrLoaded;
inline int& MolBNewFirst = ModelSt().MolBNewFirst;
inline VbArray<int>& MolRange = ModelSt().Fixed.MolRange; // (0 To 3)
inline YesNo& AtomsErased = ModelSt().AtomsErased;

// ---------------------------------------------------------------------------------------------
// Per-atom tables (sized by DimAtomArrays)
// ---------------------------------------------------------------------------------------------
inline VbArray<double>& AtomX = ModelSt().AtomX; // 0 To AtomDim + 5
inline VbArray<double>& AtomY = ModelSt().AtomY;
inline VbArray<double>& AtomZ = ModelSt().AtomZ;
inline VbArray<QString>& AtomSym = ModelSt().AtomSym; // 0 To AtomDim
inline VbArray<int>& AtomType = ModelSt().AtomType;
inline VbArray<int>& PiStatus = ModelSt().PiStatus;
inline VbArray<int>& PiSymbol = ModelSt().PiSymbol;
inline VbArray<int>& ENegFlag = ModelSt().ENegFlag;
inline VbArray<int>& AromRingSize = ModelSt().AromRingSize;
inline VbArray<int>& AromIdx = ModelSt().AromIdx;
inline VbArray2<double>& AtomRad = ModelSt().AtomRad; // (0 To 4, 0 To AtomDim): (value, atom)
inline VbArray<double>& DispRad = ModelSt().DispRad;
inline VbArray<double>& PartCharge = ModelSt().PartCharge;
inline VbArray<int>& MovList = ModelSt().MovList;
inline VbArray<int>& SideList = ModelSt().SideList;
inline VbArray2<int>& Ligand = ModelSt().Ligand; // (0 To AtomDim, 0 To MaxLig): (atom, slot)
inline VbArray<int>& CumulAtoms = ModelSt().CumulAtoms; // 0 To CumulAtomsDim
inline VbArray3<double>& EngTable = ModelSt().EngTable; // (0 To EngTableAtoms, 0 To MaxLig, 0 To 4)
inline VbArray<double>& EngCharge = ModelSt().EngCharge; // 0 To EngTableAtoms
inline VbArray<int>& ClashAtoms = ModelSt().ClashAtoms; // 0 To NumClash

// Hydrogen, deuterium, a lone pair or a lone electron: an atom that ends a chain (the members of
// TermSyms as whole symbols, so an erased slot's empty symbol is none of them).
inline bool IsTerminal(int atom)
{
    const QString& s = AtomSym(atom);
    return s == ElemSymbolH || s == QLatin1String("D") || s == LonePairSym || s == LoneElecSym;
}

// ---------------------------------------------------------------------------------------------
// Per-molecule and fixed tables
// ---------------------------------------------------------------------------------------------
inline VbArray<QString>& MolName = ModelSt().Mols.MolName; // (1 To 3) "A", "B", "A_+_B"
inline VbArray<QString>& MolFile = ModelSt().Mols.MolFile; // (0 To 5)
inline VbArray<QString>& MolTitle = ModelSt().Mols.MolTitle; // (0 To 3)
inline VbArray<QString>& Elaborated = ModelSt().Fixed.Elaborated; // (0 To 3)
inline VbArray<YesNo>& MolEngError = ModelSt().Fixed.MolEngError; // (0 To 3)
inline VbArray<YesNo>& MolEngReady = ModelSt().Fixed.MolEngReady; // (0 To 3) yes when the energy table is built
inline VbArray2<double>& MolEnergy = ModelSt().Mols.MolEnergy; // (0 To 3, 0 To 1)
inline VbArray<double>& MolEnergyNow = ModelSt().Mols.MolEnergyNow; // (1 To 3)
inline VbArray<int>& MolChanged = ModelSt().Fixed.MolChanged; // (1 To 2)
inline VbArray2<QString>& LoadedMolInfo = ModelSt().Fixed.LoadedMolInfo; // (1 To 2, 1 To 2): (item, molecule) 1 file, 2 formula
inline VbArray<QString>& RecentFiles = ModelSt().Fixed.RecentFiles; // (0 To MaxRecent)
inline VbArray<QString>& TidyFlags = ModelSt().Fixed.TidyFlags; // (0 To 6)
inline VbArray<QString>& CalcEquations = ModelSt().Fixed.CalcEquations; // (0 To 10)
inline VbArray<int>& FormActive = ModelSt().Fixed.FormActive; // (1 To 15)
inline VbArray<int>& SelAtoms = ModelSt().Fixed.SelAtoms; // (0 To 16, or MaxLig when larger)
inline VbArray<int>& DihedAtoms = ModelSt().Fixed.DihedAtoms; // (0 To 6)
inline VbArray<int>& TorsAtoms = ModelSt().Fixed.TorsAtoms; // (0 To 4)
inline VbArray<int>& DockAtoms = ModelSt().Fixed.DockAtoms; // (0 To 6)
inline QString& FragMode = ModelSt().FragMode;
inline VbArray<int>& MarkAtoms = ModelSt().Fixed.MarkAtoms; // (0 To 4)
inline VbArray<int>& NonBondAtoms = ModelSt().Fixed.NonBondAtoms; // (0 To 101)
inline VbArray<int>& NbrViewAtoms = ModelSt().Fixed.NbrViewAtoms;
inline VbArray<int>& AtomNbrCache = ModelSt().Fixed.AtomNbrCache; // (0 To 16, or MaxLig when larger)
inline VbArray<double>& AtomEngDetail = ModelSt().Fixed.AtomEngDetail; // (0 To 24)
inline VbArray<int>& DihedStepSign = ModelSt().Fixed.DihedStepSign; // (0 To 365)
inline VbArray<double>& MeasDetail = ModelSt().Fixed.MeasDetail; // (0 To 10)
// Every writer of a scratch table that an atom evaluation clears marks what it wrote (see
// ModelState::Scratch): an unmarked value would outlive the next evaluation.
inline ModelState::ScratchMarks& ScratchWritten = ModelSt().Scratch;
inline void MarkSelAtoms() { ScratchWritten.sel = true; }
inline void MarkAtomEngDetail() { ScratchWritten.detail = true; }
inline void MarkMeasDetail() { ScratchWritten.meas = true; }
// The partner counts' entries 0 .. top - 1 written.
inline void MarkAtomNbrCache(long top)
{
    long& t = ScratchWritten.nbrTop;
    if (top > t)
        t = top;
}
inline VbArray<double>& XferVals = ModelSt().Fixed.XferVals;
inline VbArray<double>& ENegLenCoef = ModelSt().Fixed.ENegLenCoef; // (0 To 6)
inline VbArray2<int>& RingAtoms = ModelSt().Fixed.RingAtoms; // (1 To 3, 0 To 21)
inline VbArray<int>& RingPath = ModelSt().Fixed.RingPath; // (0 To 21)
inline VbArray<QString>& RingSyms = ModelSt().Fixed.RingSyms; // (1 To 3)
inline VbArray<QString>& RingText = ModelSt().Fixed.RingText;
inline VbArray<int>& RingPiSum = ModelSt().Fixed.RingPiSum; // (1 To 3)
inline VbArray2<QString>& SubStrAtoms = ModelSt().Fixed.SubStrAtoms; // (0 To 4, 0 To 1)
inline VbArray<int>& SubStrPi = ModelSt().Fixed.SubStrPi; // (0 To 4)
inline VbArray<int>& SubStrMatch = ModelSt().Fixed.SubStrMatch;
inline VbArray<int>& SubStrSlot = ModelSt().Fixed.SubStrSlot; // (0 To 3)
inline VbArray3<int>& RefAtom = ModelSt().Fixed.RefAtom; // (0 To 16 or MaxLig, 0 To 1, 0 To 1)
inline VbArray<int>& FixSp3Atoms = ModelSt().Fixed.FixSp3Atoms; // (0 To 30)
inline VbArray2<int>& PlusAtoms = ModelSt().Fixed.PlusAtoms; // (1 To 20, 1 To 2)
inline VbArray2<int>& DelocIdx = ModelSt().Fixed.DelocIdx; // (0 To 1, 1 To 2); its user re-dimensions it
inline VbArray<double>& PiLenFac = ModelSt().Fixed.PiLenFac; // (1 To 5)
inline VbArray<double>& BondLenFac = ModelSt().Fixed.BondLenFac; // (1 To 10)
inline VbArray<double>& CCRefLen = ModelSt().Fixed.CCRefLen;
inline VbArray2<int>& RadAdj = ModelSt().Fixed.RadAdj; // (0 To 0, 0 To 2); re-dimensioned by its user
inline VbArray<int>& AnalyseGuard = ModelSt().Fixed.AnalyseGuard; // (0 To 3)
inline VbArray<QString>& ForeignExtList = ModelSt().ForeignExtList; // from 0: the words of ForeignExts
inline int& ForeignExtLast = ModelSt().ForeignExtLast; // its upper bound (19)

// Command stack and I/O BOX state.
// Heading and picked-atom list of the current click measurement; the entry routine shows them
// again when it re-runs the report.

// ---------------------------------------------------------------------------------------------
// Flags and counters
// ---------------------------------------------------------------------------------------------
inline YesNo& ShowHints = ModelSt().ShowHints;
inline YesNo& StoreDiheds = ModelSt().StoreDiheds;
inline YesNo& ShowMinDraw = ModelSt().ShowMinDraw;
inline YesNo& ShowClashes = ModelSt().ShowClashes;
inline YesNo& DihedScanOn = ModelSt().DihedScanOn;
inline YesNo& QueryAutoLog = ModelSt().QueryAutoLog;
inline YesNo& KeepBonds = ModelSt().KeepBonds;
inline YesNo& BatchMode = ModelSt().BatchMode;
inline YesNo& EngFormUp = ModelSt().EngFormUp;
inline StopRequest& StopReq = ModelSt().StopReq;
inline YesNo& QuietAnalysis = ModelSt().QuietAnalysis;
inline YesNo& LayerView = ModelSt().LayerView;
inline YesNo& RotBondScan = ModelSt().RotBondScan;
inline YesNo& PiMarksChanged = ModelSt().PiMarksChanged;
inline QString& NonBondMol = ModelSt().NonBondMol;
inline QString& BrowserExe = ModelSt().BrowserExe;
inline QString& AltBrowserExe = ModelSt().AltBrowserExe;
inline QString& LogoExt = ModelSt().LogoExt;
inline QString& LogoFile = ModelSt().LogoFile;
inline int& WebAccess = ModelSt().WebAccess;
inline int& ShowLocalStrain = ModelSt().ShowLocalStrain;
inline int& ViewMinFlag = ModelSt().ViewMinFlag;
inline int& NumUnbonded = ModelSt().NumUnbonded;
inline int& NumCoordErr = ModelSt().NumCoordErr;
inline int& XtalData = ModelSt().XtalData;
inline int& XrayHLpOnly = ModelSt().XrayHLpOnly;
inline int& MvlriOn = ModelSt().MvlriOn;
inline int& EngTableHold = ModelSt().EngTableHold;
inline int& ShortMinRun = ModelSt().ShortMinRun;
inline int& NoTidy = ModelSt().NoTidy;
inline int& TidyLevel = ModelSt().TidyLevel;
inline int& StrUnsaved = ModelSt().StrUnsaved;
inline int& NewLogo = ModelSt().NewLogo;
inline int& ShowTidy = ModelSt().ShowTidy;
inline int& LpLeDominant = ModelSt().LpLeDominant;
inline int& DelocEngOn = ModelSt().DelocEngOn;
inline int& NonMetalCovAdj = ModelSt().NonMetalCovAdj;
inline int& ImageAsBMP = ModelSt().ImageAsBMP;
inline int& OneElecMode = ModelSt().OneElecMode;
inline int& BondTolState = ModelSt().BondTolState;
inline int& AutoFitDone = ModelSt().AutoFitDone;

// Force-field state that the analysis reads (owned by the energy routines).
inline int& EngTableReady = ModelSt().EngTableReady;
inline int& MinActive = ModelSt().MinActive;
inline int& MinCycles = ModelSt().MinCycles;
inline int& DihedTabSize = ModelSt().DihedTabSize;
inline int& MetalAdjMode = ModelSt().MetalAdjMode;
inline int& ChargeDepth = ModelSt().ChargeDepth;
inline int& NbCutoffAdd = ModelSt().NbCutoffAdd;
inline VbArray2<int>& DihedTab = ModelSt().DihedTab; // (1 To entries, 0 To 4)
inline QString& DihedSetMode = ModelSt().DihedSetMode;
inline YesNo& MarkDihed = ModelSt().MarkDihed;
inline int& NumDiheds = ModelSt().NumDiheds;
inline int& DihedCount = ModelSt().DihedCount;
inline int& TermDihedCount = ModelSt().TermDihedCount;
inline int& TermDihedsLoaded = ModelSt().TermDihedsLoaded;
inline int& AllDihedsLoaded = ModelSt().AllDihedsLoaded;
inline YesNo& DihedAutoOn = ModelSt().DihedAutoOn;
inline YesNo& ShowDihedGraph = ModelSt().ShowDihedGraph;

// ---------------------------------------------------------------------------------------------
// Atom data and the values derived from it
// ---------------------------------------------------------------------------------------------
inline VbArray<QString>& ElemSym = ModelSt().ElemSym; // (0 To N)
inline VbArray2<double>& ElemData = ModelSt().ElemData; // (0 To 4, 0 To N): (field, entry); (0, 0) = N
inline VbArray<int>& TypeColour = ModelSt().TypeColour; // (0 To N)
inline QString& PlanarTypes = ModelSt().PlanarTypes;
inline double& EngUnitFactor = ModelSt().EngUnitFactor;
inline QString& EngUnitText = ModelSt().EngUnitText;
inline double& EngScale = ModelSt().EngScale;
inline double& EngScaleBase = ModelSt().EngScaleBase;
inline double& ContactK = ModelSt().ContactK;
inline double& StretchFrac = ModelSt().StretchFrac;
inline double& CovRadAdj = ModelSt().CovRadAdj;
inline double& CovRadAdjScan = ModelSt().CovRadAdjScan;
inline double& ModelCCLen = ModelSt().ModelCCLen;
inline double& DefCCLen = ModelSt().DefCCLen;
inline double& WeakBondOrder = ModelSt().WeakBondOrder;
inline double& AngToUnit = ModelSt().AngToUnit;
inline double& UnitToAng = ModelSt().UnitToAng;

// ---------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------
// Sets every constant and start value and dimensions the fixed tables. Does not size the
// per-atom tables.
void InitGlobals();
// Sizes every per-atom table for the capacity, keeping the contents of the kept tables.
void DimAtomArrays(int capacity);
// Re-allocates Ligand for atoms 0 to ub (0 = the present bound) with MaxLig slots, keeping
// each atom's partner list; slot 0 (geometry codes) is not kept. The tables indexed by slot
// (SelAtoms, RefAtom, AtomNbrCache) grow with it.
void GrowLigandTab(int ub);
// Index (1 A, 2 B, 3 A_+_B) and atom range of a molecule name; 0 for any other name, which
// leaves first and last as they were.
int MolIndexRange(const QString& name, int& first, int& last);

} // namespace qb
