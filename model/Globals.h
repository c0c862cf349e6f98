#pragma once
// The modeller's model and state: process-wide tables and flags that every part of the program
// reads and writes directly. Per-atom tables are indexed by atom number from 1 (element 0 holds
// no atom); per-molecule tables by 1 = A, 2 = B, 3 = the pair. Tables are checked: a bad index
// raises run-time error 9 rather than touching memory outside the table.
//
// Literal constants are `inline const`; everything that changes at run time is a variable whose
// start value InitGlobals sets again (start-up and the restart after an error both run it).
#include "platform/Array.h"
#include "platform/RtError.h"

#include <QChar>
#include <QString>

#include <cmath>
#include <memory>

namespace qb {

using plat::VbArray;
using plat::VbArray2;

// Three-dimensional checked table (energy work table, reference second neighbours).
template <typename T>
class VbArray3 {
public:
    VbArray3() = default;
    void ReDim(long lb1, long ub1, long lb2, long ub2, long lb3, long ub3)
    {
        const long n1 = Ext(lb1, ub1), n2 = Ext(lb2, ub2), n3 = Ext(lb3, ub3);
        try {
            data_ = std::unique_ptr<T[]>(new T[static_cast<std::size_t>(n1 * n2 * n3)]());
        } catch (const std::bad_alloc&) {
            plat::RaiseRt(7, "ReDim");
        }
        lb1_ = lb1; ub1_ = ub1; lb2_ = lb2; ub2_ = ub2; lb3_ = lb3; ub3_ = ub3;
    }
    void Fill(const T& v)
    {
        for (long i = 0, n = size(); i < n; ++i) data_[i] = v;
    }
    void Erase() { ReDim(lb1_, lb1_ - 1, lb2_, lb2_ - 1, lb3_, lb3_ - 1); }
    T& operator()(long i, long j, long k)
    {
        Check(i, j, k);
        return data_[Off(i, j, k)];
    }
    const T& operator()(long i, long j, long k) const
    {
        Check(i, j, k);
        return data_[Off(i, j, k)];
    }
    long LBound(int dim = 1) const noexcept { return dim == 1 ? lb1_ : dim == 2 ? lb2_ : lb3_; }
    long UBound(int dim = 1) const noexcept { return dim == 1 ? ub1_ : dim == 2 ? ub2_ : ub3_; }
    long size() const noexcept { return Ext(lb1_, ub1_) * Ext(lb2_, ub2_) * Ext(lb3_, ub3_); }
    bool InBounds(long i, long j, long k) const noexcept
    {
        return i >= lb1_ && i <= ub1_ && j >= lb2_ && j <= ub2_ && k >= lb3_ && k <= ub3_;
    }

private:
    static long Ext(long lb, long ub) { return ub >= lb ? ub - lb + 1 : 0; }
    void Check(long i, long j, long k) const
    {
        if (!InBounds(i, j, k)) plat::RaiseRt(9);
    }
    long Off(long i, long j, long k) const
    {
        return ((i - lb1_) * Ext(lb2_, ub2_) + (j - lb2_)) * Ext(lb3_, ub3_) + (k - lb3_);
    }
    long lb1_ = 0, ub1_ = -1, lb2_ = 0, ub2_ = -1, lb3_ = 0, ub3_ = -1;
    std::unique_ptr<T[]> data_;
};

// ---------------------------------------------------------------------------------------------
// Named string constants
// ---------------------------------------------------------------------------------------------
inline const QString YeaStr = QStringLiteral("YEA");
inline const QString NayStr = QStringLiteral("NAY");
inline const QString YesStr = QStringLiteral("Yes");
inline const QString NoStr = QStringLiteral("No");
inline const QString StopStr = QStringLiteral("Stop");
inline const QString ExitStr = QStringLiteral("Exit");
inline const QString SelectStr = QStringLiteral("Select");
inline const QString ViewStr = QStringLiteral("View");
inline const QString OKStr = QStringLiteral("OK");
inline const QString OKQueryStr = QStringLiteral("OK?");
inline const QString ContinueStr = QStringLiteral("CONTINUE");
inline const QString AutoStr = QStringLiteral("AUTO");
inline const QString ClearMode = QStringLiteral("Clear");
inline const QString SaveMode = QStringLiteral("Save");
inline const QString ReLoadMode = QStringLiteral("ReLoad");
inline const QString WaitMode = QStringLiteral("WAIT");
inline const QString LoopMode = QStringLiteral("loop");
inline const QString AsvMode = QStringLiteral("ASV");
inline const QString SvaMode = QStringLiteral("SVA");
inline const QString EmptyStr;
inline const QString CrLf = QStringLiteral("\r\n");
inline const QString TildeStr = QStringLiteral("~");
inline const QString AllFilesStr = QStringLiteral("*.*");
inline const QString SemicolonStr = QStringLiteral(";");
inline const QString PlusStr = QStringLiteral("+");
inline const QString MinusStr = QStringLiteral("-");
inline const QString DashStr = QStringLiteral("-");
inline const QString DotStr = QStringLiteral(".");
inline const QString StarStr = QStringLiteral("*");
inline const QString DelocMark = QStringLiteral("#");
inline const QString PairSepStr = QStringLiteral("_+_");
inline const QString SpDashSpStr = QStringLiteral(" ") + DashStr + QStringLiteral(" ");
inline const QString Blank4Str = QStringLiteral("    ");
// The degree sign (planar-sp3 mark) and the middle dot are single Latin-1 characters.
inline const QString PiMark = QString(QChar(176));
inline const QString MidDotStr = QStringLiteral(" ") + QString(QChar(183));
inline const QString PleaseWaitStr = QStringLiteral("Please Wait");
inline const QString WorkingStr = QStringLiteral("Working...");
inline const QString StrainLabel = QStringLiteral("Strain Energy ->");
inline const QString ClickOKStr = QStringLiteral("Click {OK}");
inline const QString SelectTheStr = QStringLiteral("Select the ");
inline const QString IdentifyTheStr = QStringLiteral("Identify the ");
inline const QString WhatIsTheStr = QStringLiteral("What is the ");
inline const QString ClickEnterStr = QStringLiteral("Left- or Right-Click on, or enter the number of, ");
inline const QString MsgMustElaborate = QStringLiteral("Structures must be fully elaborated before using this routine.");
inline const QString MsgOneLogical = QStringLiteral("There can only be one logical structure in memory.");
inline const QString MsgReorient = QStringLiteral("Move the molecule into a better orientation?");
inline const QString DefEnvCodes = QStringLiteral(" -SLCHMnQTwvdZp- ");
inline const QString ProgName = QStringLiteral("Corvane");
inline const QString ProgFolder = QStringLiteral("\\qelbrix");
inline const QString ForeignExts =
    QStringLiteral("cif cix csd cmf pdb ent inp xcx xyz alc m3d mol mol2 sch sdf mop mm2 mm3 mm4 mmx");

// Element and symbol sets (membership is a substring test).
inline const QString ElemSymbolC = QStringLiteral("C");
inline const QString ElemSymbolH = QStringLiteral("H");
inline const QString ElemSymbolN = QStringLiteral("N");
inline const QString ElemSymbolO = QStringLiteral("O");
inline const QString ElemSymbolS = QStringLiteral("S");
inline const QString ElemSymbolP = QStringLiteral("P");
inline const QString ElemSymbolF = QStringLiteral("F");
inline const QString ElemSymbolB = QStringLiteral("B");
inline const QString LonePairSym = QStringLiteral("lp");
inline const QString LoneElecSym = QStringLiteral("le");
inline const QString PlanarCSym = QStringLiteral("C") + PiMark;
inline const QString TermSyms = QStringLiteral("HDlelp");
inline const QString LoneSyms = QStringLiteral("lelp");
inline const QString HalogenSyms = QStringLiteral("Cl*Br*I*");
inline const QString HypervalSymsStart = QStringLiteral("P*S*Se*Ge*As*Sb*");
inline const QString IodSulfSyms = QStringLiteral("IS");
inline const QString Group13Syms = QStringLiteral("BAlGaInTl");
inline const QString ChalcoSyms = QStringLiteral("OS*Se*S") + PiMark + QStringLiteral("Se") + PiMark;
inline const QString HighSpinSyms = QStringLiteral("MnFeCoNi");
inline const QString PlanarCBSyms = PlanarCSym + QStringLiteral("B");
inline const QString PlusMarkSyms = PlanarCSym + QStringLiteral("NOS") + PiMark;
// Changing sets: the atom data file appends its planar types to HypervalSyms at every start.
extern QString HypervalSyms;
extern QString HyperHaloSyms;

// ---------------------------------------------------------------------------------------------
// Numeric constants
// ---------------------------------------------------------------------------------------------
inline constexpr int LastHeavyType = 36;
inline constexpr int LastHLpType = 40;
inline constexpr int FirstMetalType = 45;
inline constexpr int LigSlotCap = 16;
inline constexpr int MinLigSlots = 6;
inline constexpr int MaxRingPath = 21;
inline constexpr int Sp3ListDim = 30;
inline constexpr int NonBondDim = 101;
inline constexpr int NbrViewDim = 101;
inline constexpr int MaxRecent = 50;
inline constexpr int AxisMovesSet = 30;
inline constexpr int BondForceDiv = 6;
inline constexpr int WinGap = 5;
inline constexpr int Deg60 = 60, Deg90 = 90, Deg180 = 180, Deg270 = 270, Deg360 = 360;
inline constexpr double TetAngle = 109.47122;
inline constexpr double TrigAngle = 120.0;
inline constexpr double LinAngle = 180.0;
inline constexpr double PlanarAngle = 117.0;
inline constexpr double PlanarDihed = 20.0;
inline constexpr double PiConst = 3.14159265358979;
inline const double DegToRad = PiConst / 180.0;
inline const double Sqrt2 = std::sqrt(2.0);
inline const double Sqrt3 = std::sqrt(3.0);
inline const double Half = 1.0 / 2.0;
inline const double Third = 1.0 / 3.0;
inline const double Quarter = 1.0 / 4.0;
inline const double ThreeQuarters = 3.0 / 4.0;
inline constexpr double TolE4 = 1e-4, TolE5 = 1e-5, TolE6 = 1e-6, TolE8 = 1e-8;
inline constexpr double NoEnergyYet = 4606201.986;
inline constexpr double RoundNudge = 0.055;
inline constexpr double BondForceK = 86.0;
inline constexpr double OriginX = 0.02, OriginY = -0.02, OriginZ = -0.02;
inline constexpr double MarkX = 1.0, MarkY = 1.0;
inline constexpr double DefVdwBound = 0.5022;
inline constexpr double MaxBondTol = 0.03001;
inline constexpr double DefBondTol = 0.015001;
inline constexpr double BondRaiseFrac = 0.3001;
inline constexpr double InitBigStep = 0.03333;
inline constexpr double BondStepBase = 0.96545037;
inline constexpr double RadFacMetal = 0.96545037;
inline constexpr double RadFacMetalSet = 0.96545036;
inline constexpr double RadFacNonMetal = 0.93209442;
inline const double RadFacNonMetalSet = 0.93209442 - 1e-8;
inline constexpr int MaxEngAtoms = 2048;
inline constexpr int MaxAtomCap = 20481;
inline constexpr int StartAtomCapacity = 1024;

// ---------------------------------------------------------------------------------------------
// Capacity globals
// ---------------------------------------------------------------------------------------------
extern int AtomCapacity;   // capacity asked for; the structure reader raises it
extern int MaxAtoms;       // capacity of the current sizing, at least 11
extern int AtomDim;        // upper bound of the per-atom tables: 2 x MaxAtoms
extern int PeakAtomNeed;   // largest capacity need the reader estimated since start
extern int EngTableAtoms;  // rows of the energy work tables (1 above MaxEngAtoms)
extern int MaxLig;         // ligand slots per atom
extern int NumClash;       // upper bound of ClashAtoms
extern int CumulAtomsDim;  // upper bound of CumulAtoms
extern VbArray<int> CentrePt; // (0 To 3): auxiliary point slots AtomDim + 1 + k

// Molecule counters.
extern int NumAtoms, LastAtomA, FirstAtomB, LastAtomB, NumMols, CurMol, StrLoaded, MolBNewFirst;
extern VbArray<int> MolRange; // (0 To 3)
extern QString AtomsErased;

// ---------------------------------------------------------------------------------------------
// Per-atom tables (sized by DimAtomArrays)
// ---------------------------------------------------------------------------------------------
extern VbArray<double> AtomX, AtomY, AtomZ;   // 0 To AtomDim + 5
extern VbArray<QString> AtomSym;              // 0 To AtomDim
extern VbArray<int> AtomType, PiStatus, PiSymbol, ENegFlag, AromRingSize, AromIdx;
extern VbArray2<double> AtomRad;              // (0 To 4, 0 To AtomDim): (value, atom)
extern VbArray<double> DispRad, PartCharge;
extern VbArray<int> MovList, SideList;
extern VbArray2<int> Ligand;                  // (0 To AtomDim, 0 To MaxLig): (atom, slot)
extern VbArray<int> CumulAtoms;               // 0 To CumulAtomsDim
extern VbArray3<double> EngTable;             // (0 To EngTableAtoms, 0 To MaxLig, 0 To 4)
extern VbArray<double> EngCharge;             // 0 To EngTableAtoms
extern VbArray<int> ClashAtoms;               // 0 To NumClash

// ---------------------------------------------------------------------------------------------
// Per-molecule and fixed tables
// ---------------------------------------------------------------------------------------------
extern VbArray<QString> MolName;       // (1 To 3) "A", "B", "A_+_B"
extern VbArray<QString> MolFile;       // (0 To 5)
extern VbArray<QString> MolTitle;      // (0 To 3)
extern VbArray<QString> Elaborated;    // (0 To 3)
extern VbArray<QString> MolEngError;   // (0 To 3)
extern VbArray<QString> MolEngReady;   // (0 To 3) "YEA" when the energy table is built
extern VbArray2<double> MolEnergy;     // (0 To 3, 0 To 1)
extern VbArray<double> MolEnergyNow;   // (1 To 3)
extern VbArray<int> MolChanged;        // (1 To 2)
extern VbArray2<QString> LoadedMolInfo;// (1 To 2, 1 To 2): (item, molecule) 1 file, 2 formula
extern VbArray2<QString> MolDrawStyle; // (0 To 2, 0 To 2): (item, molecule) 1 radius, 2 style
extern VbArray<QString> DispMode;      // (0 To 2)
extern VbArray<QString> CmdArgs;       // (0 To 5)
extern VbArray<QString> CmdStack;      // (0 To 20)
extern VbArray<QString> Prompt;        // (1 To 5)
extern VbArray<QString> PendingMsg;    // (1 To 2)
extern VbArray<QString> RecentFiles;   // (0 To MaxRecent)
extern VbArray<QString> TidyFlags;     // (0 To 6)
extern VbArray<QString> CalcEquations; // (0 To 10)
extern VbArray<int> FormActive;        // (1 To 15)
extern VbArray<int> SelAtoms;          // (0 To 16, or MaxLig when larger)
extern VbArray<int> DihedAtoms;        // (0 To 6)
extern VbArray<int> TorsAtoms;         // (0 To 4)
extern VbArray<int> DockAtoms;         // (0 To 6)
extern VbArray<int> MarkAtoms;         // (0 To 4)
extern VbArray<int> NonBondAtoms, NbrViewAtoms; // (0 To 101)
extern VbArray<int> AtomNbrCache;      // (0 To 16, or MaxLig when larger)
extern VbArray<double> AtomEngDetail;  // (0 To 24)
extern VbArray<int> DihedStepSign;     // (0 To 365)
extern VbArray<double> MeasDetail, XferVals; // (0 To 10)
extern VbArray<double> ENegLenCoef;    // (0 To 6)
extern VbArray2<int> RingAtoms;        // (1 To 3, 0 To 21)
extern VbArray<int> RingPath;          // (0 To 21)
extern VbArray<QString> RingSyms, RingText; // (1 To 3)
extern VbArray<int> RingPiSum;         // (1 To 3)
extern VbArray2<QString> SubStrAtoms;  // (0 To 4, 0 To 1)
extern VbArray<int> SubStrPi, SubStrMatch; // (0 To 4)
extern VbArray<int> SubStrSlot;        // (0 To 3)
extern VbArray3<int> RefAtom;          // (0 To 16 or MaxLig, 0 To 1, 0 To 1)
extern VbArray<int> FixSp3Atoms;       // (0 To 30)
extern VbArray2<int> PlusAtoms;        // (1 To 20, 1 To 2)
extern VbArray2<int> DelocIdx;         // (0 To 1, 1 To 2); its user re-dimensions it
extern VbArray<double> PiLenFac;       // (1 To 5)
extern VbArray<double> BondLenFac, CCRefLen; // (1 To 10)
extern VbArray2<int> RadAdj;           // (0 To 0, 0 To 2); re-dimensioned by its user
extern VbArray<int> AnalyseGuard;      // (0 To 3)
extern VbArray<QString> ForeignExtList;// from 0: the words of ForeignExts
extern int ForeignExtLast;             // its upper bound (19)

// Command stack and I/O BOX state.
extern int CmdDepth;
extern QString CurCmd;
extern QString IOHint, IOAnswer, IOChoice, IOWaiting, KeyAnswer, PromptShown, IOInputMode;
// Heading and picked-atom list of the current click measurement; the entry routine shows them
// again when it re-runs the report.
extern QString MeasTitle, MeasAtomsText;

// ---------------------------------------------------------------------------------------------
// Flags and counters
// ---------------------------------------------------------------------------------------------
extern QString ShowHints, StoreDiheds, ShowMinDraw, ShowClashes;
extern QString DihedScanOn, QueryAutoLog, KeepBonds, BatchMode, EngFormUp, StopReq, QuietAnalysis,
    LayerView, RotBondScan, PiMarksChanged, MinLoopStatus;
extern QString NonBondMol, BrowserExe, AltBrowserExe, LogoExt, LogoFile;
extern int WebAccess, ShowLocalStrain, ViewMinFlag;
extern int NumUnbonded, NumCoordErr, XtalData, XrayHLpOnly, MvlriOn, EngTableHold, ShortMinRun,
    NoTidy, TidyLevel, StrUnsaved, NewLogo, ShowTidy, LpLeDominant, DelocEngOn, NonMetalCovAdj,
    ImageAsBMP, OneElecMode, BondTolState, AutoFitDone;

// Force-field state that the analysis reads (owned by the energy routines).
extern int EngTableReady, MinActive, MinCycles, DihedTabSize, MetalAdjMode, ChargeDepth, NbCutoffAdd;
extern VbArray2<int> DihedTab;         // (1 To entries, 0 To 4)
extern QString DihedSetMode, MarkDihed;

// ---------------------------------------------------------------------------------------------
// Program folders, drive and start-up state
// ---------------------------------------------------------------------------------------------
extern QString ProgDrive, CurDrive, HomeDrive, TempDir, WebCacheDir;
extern QString WavesDir, SoundPlayer, SoundStarted;
extern QString FirstActivate, DispChange, LastChkDate;
extern QString StrName, LogBase;
extern int StartCount, StartArg, RunCount, RefreshDataFile, UpdAvail;
extern QString WebOk;

// Display settings (the display settings file holds them between runs).
extern int WinSizeLevel, ViewHalfW, ViewHalfH, PicHalfW, PicHalfH, ScaleUnitW, ScaleUnitH;
extern int ZoomFactor, AutoAdjBonds, PicGreyBack, MouseGesture, NewStrImage, LocStorOpt;
extern double SliceThick, VdwBound, CovRadAdjTol, DispRadAdj, BondTol, BondTolSet, BondRaiseAdj;
extern double AnnealFactor, AtomRadScale;
extern int DelUnbondedSet, DelTooCloseSet, DelUnbonded, DelTooClose;
extern int ShowCmdCue, JpgQualAdj, NumSel;
extern QString MolLogDesc, ExplorerNoPath;

// Option flags (one letter each in the option-letter string).
extern QString AudioOn, AudioCode, ShowCharges, BeginnerMode, AutoTempFile, DelocDetect,
    DelocDetectDef, ShowHydrogens, HideSymbols, StartMoveWin, CovRadMode, ColourStyle, BondPattern,
    ShowSymbols, AutoSize, ShowNumbers;
extern int BondPatternNum;

// ---------------------------------------------------------------------------------------------
// Atom data and the values derived from it
// ---------------------------------------------------------------------------------------------
extern VbArray<QString> ElemSym;       // (0 To N)
extern VbArray2<double> ElemData;      // (0 To 4, 0 To N): (field, entry); (0, 0) = N
extern VbArray<int> TypeColour;        // (0 To N)
extern QString PlanarTypes;
extern double EngUnitFactor;
extern QString EngUnitText;
extern double EngScale, EngScaleBase, ContactK, StretchFrac, CovRadAdj, CovRadAdjScan;
extern double ModelCCLen, DefCCLen, WeakBondOrder, AngToUnit, UnitToAng;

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
