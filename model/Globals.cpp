#include "model/Globals.h"

#include "model/ProgramState.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cfenv>

namespace qb {

namespace {

// Nearest whole number, halves to even (the runtime's rounding).
int RoundEven(double v)
{
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(old);
    return static_cast<int>(r);
}

} // namespace

void InitGlobals()
{
    HypervalSyms = HypervalSymsStart;
    HyperHaloSyms = HypervalSyms + HalogenSyms;

    AtomCapacity = StartAtomCapacity;
    PeakAtomNeed = 0;
    MaxLig = LigSlotCap;
    NumAtoms = LastAtomA = LastAtomB = NumMols = CurMol = StrLoaded = MolBNewFirst = 0;
    FirstAtomB = 1;
    AtomsErased = Nay;

    // The fixed tables and the molecules' names, files and energies at their start sizes, emptied (a restart runs this again).
    ModelSt().Fixed = ModelState::FixedTables{};
    ModelSt().Mols = Structure::Molecules{};

    ENegLenCoef(0) = 0.0;
    ENegLenCoef(1) = 0.0;
    for (int n = 2; n <= 6; ++n) ENegLenCoef(n) = 0.0248 * std::exp(-1.2674 * (n - 1));

    const QStringList exts = ForeignExts.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ForeignExtList.ReDim(0, exts.size() - 1);
    for (int i = 0; i < exts.size(); ++i) ForeignExtList(i) = exts.at(i);
    ForeignExtLast = static_cast<int>(ForeignExtList.UBound());


    ShowHints = Yea;
    StoreDiheds = ShowMinDraw = ShowClashes = Yea;
    DihedScanOn = QueryAutoLog = KeepBonds = EngFormUp = QuietAnalysis = Nay;
    BatchMode = LayerView = Nay;
    StopReq = StopRequest::Nay;
    RotBondScan = PiMarksChanged = Nay;
    NonBondMol.clear();
    BrowserExe.clear();
    AltBrowserExe.clear();
    LogoExt.clear();
    WebAccess = ShowLocalStrain = ViewMinFlag = 1;
    NumUnbonded = NumCoordErr = XtalData = XrayHLpOnly = MvlriOn = EngTableHold = ShortMinRun = NoTidy =
        TidyLevel = StrUnsaved = NewLogo = ShowTidy = LpLeDominant = DelocEngOn = NonMetalCovAdj =
            ImageAsBMP = OneElecMode = BondTolState = AutoFitDone = 0;

    // Emptied and set by the closing loops of the start values.
    MolName(1) = QStringLiteral("A");
    MolName(2) = QStringLiteral("B");
    MolName(3) = QStringLiteral("A_+_B");
    for (int i = 0; i <= 2; ++i) {
        Elaborated(i) = NayStr;
        MolEngError(i) = Nay;
    }
    for (int i = 1; i <= 6; ++i) TidyFlags(i) = NayStr;
}

namespace {

// Scratch tables indexed by ligand slot (picked or examined partners, reference second
// neighbours, the neighbour cache) follow the slot count: an atom with many partners (crystal
// data, clusters) must never write past them.
void SizeSlotTables()
{
    if (SelAtoms.UBound() < MaxLig) SelAtoms.ReDimPreserve(0, MaxLig);
    if (AtomNbrCache.UBound() < MaxLig) AtomNbrCache.ReDimPreserve(0, MaxLig);
    if (RefAtom.size() > 0 && RefAtom.UBound(1) < MaxLig) {
        VbArray3<int> grown;
        grown.ReDim(0, MaxLig, 0, 1, 0, 1);
        for (long k = 0; k <= RefAtom.UBound(1); ++k)
            for (long m = 0; m <= 1; ++m)
                for (long n = 0; n <= 1; ++n) grown(k, m, n) = RefAtom(k, m, n);
        RefAtom = std::move(grown);
    }
}

} // namespace

int MolIndexRange(const QString& name, int& first, int& last)
{
    if (name == MolName(1)) {
        first = 1;
        last = LastAtomA;
        return 1;
    }
    if (name == MolName(2)) {
        first = FirstAtomB;
        last = LastAtomB;
        return 2;
    }
    if (name == MolName(3)) {
        first = 1;
        last = NumAtoms;
        return 3;
    }
    return 0;
}

void GrowLigandTab(int ub)
{
    if (ub == 0) ub = static_cast<int>(Ligand.UBound(1));
    const bool fresh = !Ligand.InBounds(0, 0) || Ligand(0, 0) == 0;
    if (fresh) {
        Ligand.ReDim(0, ub, 0, MaxLig);
    } else {
        // Each atom keeps its partners up to its first empty slot, within the slots the table
        // had; slot 0 and row 0 start empty. The table is resized where it stands (a load trims
        // it right after sizing it for the largest structure), then what is not kept is cleared.
        const long oldAtoms = Ligand.UBound(1);
        const long oldSlots = std::min<long>(Ligand(0, 0), Ligand.UBound(2));
        const long keepSlots = std::min<long>(oldSlots, MaxLig);
        Ligand.ReDimPreserve(0, ub, 0, MaxLig);
        const long atoms = std::min<long>(oldAtoms, ub);
        for (long s = 0; s <= MaxLig; ++s) Ligand(0, s) = 0;
        for (long a = 1; a <= atoms; ++a) {
            const auto row = Ligand.Row(a);
            row[0] = 0;
            long s = 1;
            while (s <= keepSlots && row[s] != 0) ++s;
            for (; s <= MaxLig; ++s) row[s] = 0;
        }
    }
    Ligand(0, 0) = MaxLig;
    SizeSlotTables();
}

void DimAtomArrays(int capacity)
{
    if (capacity == AtomCapacity) MaxLig = LigSlotCap;
    MaxAtoms = std::max(capacity, 11);
    AtomDim = 2 * MaxAtoms;
    NumClash = RoundEven(AtomDim * 0.1);
    if (NumClash < 4) NumClash = 10;
    const int n = RoundEven(MaxAtoms * 0.6667);
    CumulAtomsDim = n >= 20 ? n + 1 : 21;
    if (!CentrePt.InBounds(3)) CentrePt.ReDim(0, 3);
    for (int k = 0; k <= 3; ++k) CentrePt(k) = AtomDim + 1 + k;

    GrowLigandTab(AtomDim);

    EngTableAtoms = MaxAtoms > MaxEngAtoms ? 1 : MaxAtoms;
    EngTable.ReDim(0, EngTableAtoms, 0, MaxLig, 0, 4);
    EngCharge.ReDim(0, EngTableAtoms);
    ClashAtoms.ReDim(0, NumClash);

    ModelSt().SizeAtomColumns(AtomDim, true);
    CumulAtoms.ReDimPreserve(0, CumulAtomsDim);

    for (int i = 0; i <= 10; ++i) {
        MeasDetail(i) = 0.0;
        XferVals(i) = 0.0;
    }
    const int lastSel = std::min<int>(MaxLig, static_cast<int>(SelAtoms.UBound()));
    for (int i = 0; i <= lastSel; ++i) SelAtoms(i) = 0;

    AtomX(CentrePt(0)) = 1e-5;
    AtomY(CentrePt(0)) = 1e-5;
    AtomZ(CentrePt(0)) = 1e-5;

    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

} // namespace qb
