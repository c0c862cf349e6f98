/*
 * Rebuilds bonds, radii, pi statuses and error reports for the loaded atoms and condenses the
 * findings into a short summary. AnalyseStr creates a Driver, whose Run takes the steps in a fixed
 * order: parameters and sorting, repeated bond scans, terminal clean-up, pi marks, data alerts,
 * final details, summary. The steps communicate through shared tables such as AtomSym, AtomRad and
 * Ligand, so reordering them changes what later ones read. Erasure has two stages, DelAtom with an
 * atom number and then DelAtom(0) to compact. A data alert can start one nested run, which
 * AnalyseGuard keeps to a single level.
 */
#include "analysis/Analyse.h"
#include "analysis/EraseAtoms.h"
#include "model/AtomData.h"
#include "analysis/AnalysisState.h"

#include "analysis/BondWindows.h"
#include "analysis/Connectivity.h"
#include "analysis/DataAlerts.h"
#include "analysis/Delocalisation.h"
#include "analysis/PartialBonds.h"
#include "analysis/PiStatus.h"
#include "analysis/Rings.h"
#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "model/FileTools.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "analysis/BondRules.h"
#include "platform/Clock.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr QLatin1String AnalyseCmd("ACD");
constexpr QLatin1String DefaultMsg("No critical structural, or other errors, detected.");

// A count as the runtime prints it: a leading blank when not negative.
QString CountText(int n) { return n >= 0 ? QStringLiteral(" ") + QString::number(n) : QString::number(n); }

QString LargeStructureNote()
{
    return QStringLiteral("Over") + CountText(MaxEngAtoms) +
           QStringLiteral(" atoms: delocalization and valence elaboration are not analysed.");
}

// The analysis runs between an erasure and the compaction: a partner erased in place (empty
// symbol) is passed over like a terminal atom.
bool TerminalOrErased(int atom) { return AtomSym(atom).isEmpty() || IsTerminal(atom); }
bool IsLoneSym(int atom) { return atom != 0 && InSet(AtomSym(atom), LoneSyms); }
// Slots beyond MaxLig read as no partner, so callers may ask for slot 3 or 5 without checking the
// limit.
int LigOrNone(int atom, int slot) { return slot <= MaxLig ? Ligand(atom, slot) : 0; }

// The first atom data row whose symbol equals sym; 0 when none.
int ElemRowOf(const QString& sym) { return AtomDataRow(sym); }

// Removes the bond from both partner rows and closes the gap, because readers of a row stop at its
// first 0. A row 5, 7, 9 that loses 7 becomes 5, 9, 0. A row that did not hold the partner stays
// as it was.
void Unlink(int a, int b)
{
    for (int atom : {a, b}) {
        const int other = atom == a ? b : a;
        int w = 1;
        for (int s = 1; s <= MaxLig; ++s) {
            const int l = Ligand(atom, s);
            if (l == 0) break;
            if (l == other) continue;
            Ligand(atom, w++) = l;
        }
        for (int s = w; s <= MaxLig; ++s) {
            if (Ligand(atom, s) == 0) break;
            Ligand(atom, s) = 0;
        }
    }
}

// The list counts only while its flag entry (3, 0, 0) is 1, and it ends at the first 0. The search
// also stops at the table's own bound, in case NumBondEnds is larger.
bool InPartialList3(int atom)
{
    if (TSBond.size() == 0 || TSBond(3, 0, 0) != 1) return false;
    const long last = std::min<long>(NumBondEnds, TSBond.UBound(2));
    for (long e = 1; e <= last && TSBond(3, e, 0) != 0; ++e)
        if (TSBond(3, e, 0) == atom) return true;
    return false;
}

struct Driver {
    int n = 0;
    // Taken before the first scan; Summary subtracts the final NumAtoms from it to get the number
    // of deleted atoms.
    int initialCount = 0;
    // Sums the counts of the connectivity passes and of the rescans after erasures. The later
    // scans discard theirs.
    int fixedTotal = 0;
    int paceMs = 251;
    int paceT0 = 0;
    // Remembers that this run switched the menus off, so a run that found them off does not switch
    // them on.
    bool menusOff = false;
    bool delocAlert = false;

    // Waits on the start time of the previous caption before replacing it, then restarts the clock
    // for the new one. Outside beginner mode it costs no time.
    void Pace(const QString& caption)
    {
        if (BeginnerMode != Yea) return;
        QString mode;
        WaitForUser(mode, paceT0, paceMs);
        paceT0 = static_cast<int>(plat::timeGetTime());
        SetCtlText(IOCtl::Label1, caption);
        RefreshCtl(IOCtl::Label1);
    }

    // Does nothing once another command is current. Summary and Run can therefore both call it,
    // and a nested run may already have removed the entry its caller pushed.
    void PopAnalyse()
    {
        if (CurCmd == AnalyseCmd) UpdateCmdStack(0, AnalyseCmd);
    }

    // ConnectByDist uses one variable both ways: the pass number goes in and the number of fixed
    // lengths comes out. Keeping pass separate protects the caller's loop counter.
    void Scan(int pass, int& count)
    {
        count = pass;
        ConnectByDist(0, count);
    }

    void ConnectivityPasses();
    void TerminalCleanUp();
    void RescanAfterErasures();
    void PlanarMarks();
    void FinalDetails(const QString& molName);
    void Summary();
    void Run(int nArg);
};

// Scans until a pass erases nothing and fixes nothing. With KeepBonds set no scan runs, so the
// loop ends at pass 2 unless atoms are waiting to be compacted.
void Driver::ConnectivityPasses()
{
    for (int pass = 1;; ++pass) {
        if (pass > AnalysePassCap) {
            AnalysisSt().PassCapReached = true;
            break;
        }
        int count = 0;
        if (KeepBonds != Yea) Scan(pass, count);
        // The radii used by the first scan were set before its bonds existed. Lone-symbol radii
        // and valence tests depend on partners, so the parameters are redone, the count is
        // dropped, and the test for a quiet pass starts with pass 2.
        if (pass == 1) {
            count = 0;
            int all = 0;
            SetAtomParams(all);
        } else {
            if (AtomsErased != Yea && count == 0) break;
            fixedTotal += count;
            // Stops a structure whose lengths keep being fixed: with 20 atoms, counts of 12 and 9
            // make 21 and end the loop. This exit skips the compaction below, which is why
            // DelAtom(0) is repeated after the loop.
            if (fixedTotal >= NumAtoms) break;
        }
        if (AtomsErased == Yea) DelAtom(0);
    }
    if (AtomsErased == Yea) DelAtom(0);
}

// Treats terminal atoms that ended up with two or more partners. Erasures here only mark atoms, so
// the numbering holds for the whole loop; RescanAfterErasures compacts afterwards. Crystal data is
// left alone.
void Driver::TerminalCleanUp()
{
    if (XtalData != 0) return;
    for (int a = 1; a <= NumAtoms; ++a) {
        if (AtomType(a) == 0 || !TerminalOrErased(a) || LigOrNone(a, 2) == 0) continue;
        // The partners are copied before any bond is cut, since Unlink moves later entries
        // forward.
        const int p1 = LigOrNone(a, 1), p2 = LigOrNone(a, 2), p3 = LigOrNone(a, 3);
        int bonds = 0, weak = 0, intSum = 0;
        double s = 0;
        AtomValence(a, bonds, s, weak, intSum);
        const QString& sym = AtomSym(a);
        if (sym == ElemSymbolH || sym == QLatin1String("D")) {
            // An over-bonded hydrogen loses its extra bonds; a partner is erased only when it is
            // itself a terminal atom, never a heavy atom.
            auto drop = [&](int p) {
                if (p == 0) return;
                Unlink(a, p);
                if (TerminalOrErased(p)) DelAtom(p);
            };
            // The third partner goes whatever the valence; the second goes only when the
            // fractional bond sum s, taken before either cut, exceeds 1.5.
            drop(p3);
            if (s > 1.5) drop(p2);
        } else if (IsLoneSym(a)) {
            if (IsLoneSym(p2)) {
                Unlink(a, p2);
                DelAtom(p2);
            } else if (LigandSlot(p2, p1) != 0) {
                DelAtom(a);
                continue;
            } else {
                double d = 0, r = 0, f = 0;
                int o = 0;
                BondOrdFromDist(p1, p2, d, r, f, o);
                // Two atoms not bonded to each other share this lone symbol. If they are close,
                // such as d 1.9 against r 1.5 (ratio 1.27), or s is at least 1.5, their length is
                // handed to SetBondLen2 and the lone symbol is erased. Testing r first avoids
                // dividing by zero.
                if ((r > 0 && d / r <= 1.33) || s >= 1.5) {
                    HooksSt().SetBondLen2(p1, p2, 0.95, 1);
                    DelAtom(a);
                    continue;
                }
            }
        }
        // Slot 3 is read afresh instead of using p3, because a cut above may have moved another
        // partner into it.
        const int third = LigOrNone(a, 3);
        if (AtomType(a) != 0 && IsLoneSym(third)) {
            Unlink(a, third);
            DelAtom(third);
        }
    }
}

// Compacts first, then scans with pass number 2 until a round neither erases nor fixes anything.
// With KeepBonds set the compaction is all that happens.
void Driver::RescanAfterErasures()
{
    if (AtomsErased != Yea) return;
    DelAtom(0);
    if (KeepBonds == Yea) return;
    for (int round = 1;; ++round) {
        if (round > AnalysePassCap) {
            AnalysisSt().PassCapReached = true;
            break;
        }
        int count = 0;
        Scan(2, count);
        fixedTotal += count;
        const bool erased = AtomsErased == Yea;
        if (erased) DelAtom(0);
        if (!erased && count == 0) break;
    }
}

// Rebuilds the ring-dependent symbol marks from the current bonds and pi statuses. A new mark can
// select another atom data row, so parameters are renewed for the atoms whose marks are set here.
void Driver::PlanarMarks()
{
    for (int a = 1; a <= NumAtoms; ++a) {
        const QString sym = AtomSym(a);
        if (sym.isEmpty() || !InSet(sym, PlanarCSym)) continue;
        // The mark is taken off before the ring test, so it survives only if the search confirms
        // it again.
        if (sym == PlanarCSym) {
            AtomSym(a) = ElemSymbolC;
            int one = a;
            SetAtomParams(one);
        }
        const int second = LigOrNone(a, 2);
        if (second != 0 && !TerminalOrErased(second) && !InPartialList3(a)) {
            int mode = -2;
            RingSearch(a, mode);
            if (mode == 3) {
                AtomSym(a) = PlanarCSym;
                int one = a;
                SetAtomParams(one);
            }
        }
    }

    if (!PlanarTypes.isEmpty()) {
        for (int a = 1; a <= NumAtoms; ++a) {
            const QString sym = AtomSym(a);
            if (sym.isEmpty() || !InSet(sym, HypervalSyms)) continue;
            const int second = LigOrNone(a, 2);
            if (second == 0 || TerminalOrErased(second)) continue;
            int mode = -1;
            RingSearch(a, mode);
            if (mode != 5) continue;
            int piSum = 0;
            for (int k = 1; k <= 5; ++k) piSum += PiStatus(RingAtoms(1, k));
            QString& s = AtomSym(a);
            // Five ring statuses of 1, 1, 1, 2, 2 sum to 7 and lose the mark; 1, 2, 2, 2, 2 sum to
            // 9 and go on to the bond test. Removing a mark with chop(1) relies on it being the
            // last character.
            if (piSum < 8) {
                if (s.contains(PiMark)) s.chop(1);
            } else {
                // Checks the three bonds joining ring places 2-3, 3-4 and 4-5. If all have order
                // 2, the mark is set only when the third partner is a lone symbol; otherwise an
                // existing mark is removed.
                bool allDouble = true;
                for (int k = 2; k <= 4 && allDouble; ++k)
                    allDouble = BondOrderOf(RingAtoms(1, k), RingAtoms(1, k + 1)) == 2;
                if (allDouble) {
                    if (IsLoneSym(LigOrNone(a, 3))) {
                        if (s.contains(StarStr)) s = s.left(s.size() - 1) + PiMark;
                        else if (!s.contains(PiMark)) s += PiMark;
                    }
                } else if (s.contains(PiMark)) {
                    s.chop(1);
                }
            }
            int one = a;
            SetAtomParams(one);
            SetPiStat(a);
        }
        for (int a = 1; a <= NumAtoms; ++a) {
            QString& s = AtomSym(a);
            if (s.isEmpty() || InSet(s, PlanarCBSyms) || !InSet(s, HyperHaloSyms)) continue;
            const int third = LigOrNone(a, 3);
            if (PiStatus(a) >= 2 && third != 0 && !IsLoneSym(third)) {
                if (!s.contains(PiMark) && !s.contains(StarStr)) s += StarStr;
                int one = a;
                SetAtomParams(one);
                SetPiStat(a);
                PiMarksChanged = Yea;
            } else if (PiStatus(a) == 1 && LigOrNone(a, 5) != 0) {
                if (s.endsWith(StarStr)) s.chop(1);
                PiMarksChanged = Yea;
            }
        }
    }
}

// Runs once per outermost analysis, after any nested repair, because radii, bonds and alerts must
// be settled before the delocalisation, geometry and energy steps read them.
void Driver::FinalDetails(const QString& molNameIn)
{
    QString molName = molNameIn;
    Pace(QStringLiteral("Detecting Delocalization"));
    FixHLengths = 0;
    for (int a = 1; a <= NumAtoms; ++a) {
        SetENegFlag(a);
        // The clamp lets a status of 0 use the first length factor and keeps the index within 1 to
        // 10.
        DispRad(a) = BondLenFac(std::clamp(PiStatus(a), 1, 10)) * AtomRad(1, a);
    }
    if (NumAtoms <= MaxEngAtoms) {
        int show = 0;
        DelocAromatic(molName, show);
        int all = 0;
        SetPiSymbols(all);
    }
    // Must precede the next SetAtomParams: its calls to AdjustAtomFactor are held back until this
    // is 1. The scan that follows then works with the adjusted radii.
    AnalysisDone = 1;
    int all = 0;
    SetAtomParams(all);
    if (KeepBonds != Yea) {
        int count = 0;
        Scan(1, count);
        if (AtomsErased == Yea) DelAtom(0);
    }
    if (NumAtoms <= MaxEngAtoms) FindTSBonds();
    // SetAtomParams leaves its argument at the last atom processed. Without this reset the second
    // call would treat that one atom only.
    all = 0;
    SetAtomParams(all);
    Pace(QStringLiteral("Finalizing Non-connectivity Structural Details"));
    MetalRadAdj();
    SetGeomCodes(0);

    if (NumAtoms > MaxEngAtoms) {
        // Too large for the energy tables: never elaborated, whichever alerts were found.
        for (int k = 1; k <= 3; ++k) Elaborated(k) = NayStr;
    } else if (NumMols == 2) {
        QString a = MolName(1), b = MolName(2);
        CheckElab(a);
        CheckElab(b);
        Elaborated(3) = (Elaborated(1) == YeaStr && Elaborated(2) == YeaStr) ? YeaStr : NayStr;
    } else if (NumCoordErr > 0 || !DataAlert.isEmpty() || NumDataAlerts > 0) {
        Elaborated(1) = NayStr;
    } else {
        QString a = MolName(1);
        CheckElab(a);
    }

    // Leaves room for 1024 more atoms where the maximum allows: 500 atoms give 1024, 3000 give
    // 4024, and a count within 1024 of MaxAtomCap gives MaxAtomCap.
    if (NumAtoms < 1024) AtomCapacity = 1024;
    else if (MaxAtomCap - NumAtoms < 1024) AtomCapacity = MaxAtomCap;
    else AtomCapacity = NumAtoms + 1024;

    for (int k = 1; k <= 10; ++k) XferVals(k) = 0;
    if (QGuiApplication::instance() && QGuiApplication::overrideCursor() &&
        QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor)
        QGuiApplication::changeOverrideCursor(QCursor(Qt::CrossCursor));

    LogBase.clear();
    int sel = 0, first = 0, last = 0;
    SelectMolAB(sel, molName, first, last, 0);
    HooksSt().AnalysisEnergies(1);
}

// Separates errors (unbonded, alerts, coordinate errors, deletions) from mere adjustments. Both
// lead to the alert text, but only errors clear StopReq and bring up the second line. With 12
// atoms at the start, 11 left and 1 unbonded, errors is 2.
void Driver::Summary()
{
    const int deleted = initialCount - NumAtoms;
    const int errors = NumUnbonded + NumDataAlerts + NumCoordErr + deleted;
    const int radAdj = RadAdj.InBounds(0, 2) ? RadAdj(0, 2) : 0;
    const int extras = radAdj + fixedTotal;
    if (errors > 0) StopReq = StopRequest::Clear;
    QString logName = LogBase.isEmpty() ? QString() : LogBase + QStringLiteral("-DAT.log");
    if (AnalysisSt().PassCapReached && !logName.isEmpty())
        LogLineOnce(QStringLiteral("Analysis passes stopped at their limit of") + CountText(AnalysePassCap), logName);
    // Cleared even when there is no log name or the summary is suppressed, so the next analysis
    // starts without it.
    AnalysisSt().PassCapReached = false;
    if (QuietAnalysis == Yea || n < 2) {
        SetCtlText(IOCtl::Label1, QString());
        return;
    }

    const QString severity = NumDataAlerts > 0 ? (DataAlert.isEmpty() ? QStringLiteral("Non-fatal") : QStringLiteral("Fatal"))
                                               : QString();
    const bool incomplete = Elaborated(1) == NayStr || (NumMols == 2 && Elaborated(2) == NayStr);
    QString items;
    auto item = [&](const QString& label, int number) {
        if (number != 0) items += label + CountText(number) + SemicolonStr;
    };
    item(QStringLiteral(" Unbonded Atoms ="), NumUnbonded);
    item(QStringLiteral(" Atom Coord. Errors ="), NumCoordErr);
    item(QStringLiteral(" Deleted Atoms ="), deleted);
    item(QStringLiteral(" Fixed H/lp/le Lengths ="), fixedTotal);
    if (radAdj > 0) item(QStringLiteral(" Cov. Rad. Adjust. ="), radAdj);
    item(severity + QStringLiteral(" Short Bonds (RED) ="), NumDataAlerts);
    if (delocAlert) items += QStringLiteral(" Delocalization Alert") + SemicolonStr;
    if (NumNoData != 0) items += QStringLiteral(" No Data for ") + NoDataTypes;

    // A large structure is "incomplete" only because it was not checked: the summary says so.
    const bool large = NumAtoms > MaxEngAtoms;
    if (errors + extras > 0) {
        if (large) items += QStringLiteral(" ") + LargeStructureNote() + SemicolonStr;
        AlertMsg = QStringLiteral("DATA ALERT ->") + items;
    } else if (large) {
        // Not checked is not incomplete: a whole C700H1402 was called "valence incomplete".
        AlertMsg = LargeStructureNote();
    } else {
        AlertMsg = incomplete ? IncompleteMsg : DefaultMsg;
    }
    if (AlertMsg.endsWith(SemicolonStr)) AlertMsg.chop(1);

    AlertMsg2.clear();
    // Adjustments alone land here: their text is logged but AlertMsg2 stays empty.
    if (DataAlert.isEmpty() && NumDataAlerts < 1 && errors < 1) {
        if (AlertMsg != DefaultMsg && !logName.isEmpty()) LogLineOnce(AlertMsg, logName);
    } else {
        AlertMsg2 = severity + QStringLiteral(" ") + QStringLiteral("Bad bonds. Data appended to -") + QStringLiteral(" ") + logName;
        if (!logName.isEmpty()) {
            if (errors > 0) LogLineOnce(AlertMsg, logName);
            if (!DataAlert.isEmpty()) LogLineOnce(DataAlert, logName);
        }
    }
    // A clean result is shown as an empty field rather than as the default message.
    if (AlertMsg == DefaultMsg && AlertMsg2.isEmpty()) AlertMsg.clear();
    SetCtlText(IOCtl::Text2, AlertMsg);
    if (!AlertMsg2.isEmpty()) SetCtlText(IOCtl::Label2, AlertMsg2);

    // After a load the summary stays readable for a moment.
    bool afterLoad = false;
    for (int k = 1; k <= CmdDepth && k <= CmdStack.UBound(); ++k)
        if (CmdStack(k).startsWith(QLatin1String("RC"))) afterLoad = true;
    if (afterLoad) {
        QString mode;
        int t0 = 0;
        WaitForUser(mode, t0, 1000);
    }
    PopAnalyse();
    QString mode;
    WaitForUser(mode, paceT0, paceMs);
    SetCtlText(IOCtl::Label1, QString());
}

// Carries out one analysis, either outermost or nested. Early exits must undo the command entry
// and the menu state themselves, because nothing does so on return.
void Driver::Run(int nArg)
{
    n = nArg;
    if (NumAtoms == 0) {
        NumMols = 0;
        StrLoaded = 0;
        CurMol = 0;
        return;
    }
    // A nested run keeps the flag, so that a limit reached before or during the repair is still
    // reported by the outer summary.
    if (AnalyseGuard(0) != 1) AnalysisSt().PassCapReached = false;
    if (CurCmd != AnalyseCmd) UpdateCmdStack(1, AnalyseCmd);
    if (MenusOn == 1) {
        DisableMenus();
        menusOff = true;
    }
    NumAtoms = NumMols == 2 ? LastAtomB : LastAtomA;
    initialCount = NumAtoms;
    EngTableReady = 0;
    BondTolState = 0;
    fixedTotal = 0;
    AnalysisDone = 0;
    const int molChanged1 = MolChanged(1);
    paceMs = NumAtoms > MaxEngAtoms ? 501 : 251;
    SetCtlText(IOCtl::Text2, QString());
    paceT0 = static_cast<int>(plat::timeGetTime());
    if (BeginnerMode == Yea) {
        SetCtlText(IOCtl::Label1, QStringLiteral("Establishing Connectivity"));
        RefreshCtl(IOCtl::Label1);
    }

    // Types come first because the atoms are ordered by type, and the scans then work on the
    // compacted, sorted numbering.
    int all = 0;
    SetAtomParams(all);
    DelAtom(0);
    SortAtoms(0);

    ConnectivityPasses();
    TerminalCleanUp();
    RescanAfterErasures();

    // Copies: the erasure may rewrite the name it is given, never the table of names.
    if (LastAtomA < 2) {
        QString a = MolName(1);
        EraseMolData(a);
    }
    // Fewer than two atoms remain in the second molecule: with FirstAtomB and LastAtomB both 10, a
    // single atom is left and its data is erased.
    if (NumMols == 2 && LastAtomB < FirstAtomB + 1) {
        QString b = MolName(2);
        EraseMolData(b);
    }
    if (NumAtoms < 2) {
        NumAtoms = LastAtomA = LastAtomB = NumMols = 0;
        CurMol = 0;
        PopAnalyse();
        if (menusOff) EnableMenus();
        return;
    }

    Pace(QStringLiteral("Analysing Bonding Data"));
    SetPiStat(0);
    SetPiStat(-1);
    // BondTolState was zeroed at the start of the run. A 1 here means the automatic rule raised a
    // bond order, which is the only case that needs calibration.
    if (LogoExt.isEmpty() && DelocDetect == DelocMode::Auto && BondTolState == 1) {
        delocAlert = true;
        CalibBondTol();
    }
    FindTSBonds();
    PlanarMarks();
    // The marks may have changed symbols and with them radii, so the bonds are taken again before
    // they are checked for errors.
    if (KeepBonds != Yea) {
        int count = 0;
        Scan(1, count);
        if (AtomsErased == Yea) DelAtom(0);
    }

    QString molName = NumMols <= 1 ? MolName(1) : MolName(3);
    Pace(QStringLiteral("Detecting Bonding Errors"));
    DataAlerts(molName);
    if (!DataAlert.isEmpty() && AutoAdjBonds == 1 && XtalData == 0) {
        if (NumAtoms > MaxEngAtoms) {
            if (KeepBonds != Yea) {
                int count = 0;
                Scan(1, count);
                if (AtomsErased == Yea) DelAtom(0);
            }
        } else if (AnalyseGuard(0) != 1) {
            // The repair must be free to form new bonds, so the option that keeps existing ones is
            // switched off.
            KeepBonds = Nay;
            QuietAnalysis = Nay;
            for (int a = 1; a <= NumAtoms; ++a) {
                if (AtomType(a) >= FirstMetalType) continue;
                // SetAtomParams keeps nonzero radii when it treats all atoms. Zeroing them makes
                // the nested run start again from the table values, while metals keep theirs.
                for (int k = 0; k <= 4; ++k) AtomRad(k, a) = 0;
            }
            // The guard stops the nested run from starting another. That run has its own Driver,
            // so atoms it erases still show in the outer deleted count, but its fixed lengths do
            // not.
            AnalyseGuard(0) = 1;
            AnalyseStr(n);
            AnalyseGuard(0) = 0;
        }
    }

    if (AnalyseGuard(0) == 1) {
        // The nested repair analysis leaves the final details and the summary to its caller.
        PopAnalyse();
        return;
    }

    FinalDetails(molName);

    if (menusOff) EnableMenus();
    if (molChanged1 == 1) {
        for (int k = 1; k <= NumClash && k <= ClashAtoms.UBound(); ++k) ClashAtoms(k) = 0;
    }
    MolChanged(1) = 0;
    MolChanged(2) = 0;
    plat::PauseMs(0); // one yield: pending events only, no wait

    if (!LogoExt.isEmpty()) {
        PopAnalyse();
        return;
    }
    Summary();
    PopAnalyse();
}

} // namespace

void AnalyseStr(int n)
{
    // Whatever the analysis finds, no energy table or cache made before it is taken again.
    HooksSt().StructureChanged();
    Driver d;
    d.Run(n);
}

// Fills the AtomRad rows: 0 is the table radius, 1 the radius in use, 2 the adjustment factor, and
// 3 the bond count that AdjustAtomFactor aims for.
void SetAtomParams(int& atom)
{
    int firstAtom = atom, lastAtom = atom;
    const bool single = atom > 0;
    if (!single) {
        firstAtom = 1;
        lastAtom = NumAtoms;
    }
    for (int a = firstAtom; a <= lastAtom; ++a) {
        atom = a;
        AtomType(a) = 0;
        MetalAdjMode = 0;
        const QString& sym = AtomSym(a);
        int k = 0;
        if (!sym.isEmpty() && !InSet(sym, QStringLiteral(" ."))) k = ElemRowOf(sym);
        if (k == 0 && !sym.isEmpty()) {
            ++NumNoData;
            if (!NoDataTypes.contains(sym)) NoDataTypes = (NoDataTypes + QStringLiteral("  ") + sym).trimmed();
        }
        if (k != 0) {
            AtomType(a) = static_cast<int>(ElemData(4, k));
            AtomRad(0, a) = ElemData(1, k);
            if (InSet(sym, LoneSyms)) {
                if (AtomRad(2, a) == 0) AtomRad(2, a) = 1.0;
                const int p = Ligand(a, 1);
                if (p != 0) {
                    // A lone symbol is sized from its partner. With a partner radius of 0.70,
                    // LonePairSym gets 0.33 x 0.70 = 0.231; if the partner carries three or more
                    // lone symbols, 1.07 raises that to about 0.247.
                    double f = sym == LonePairSym ? 0.33 : 0.25;
                    int lones = 0;
                    for (int s = 1; s <= MaxLig && Ligand(p, s) != 0; ++s)
                        if (IsLoneSym(Ligand(p, s))) ++lones;
                    if (lones > 2) f *= 1.07;
                    AtomRad(1, a) = f * AtomRad(1, p);
                }
            } else if (AtomType(a) >= FirstMetalType) {
                MetalAdjMode = 1;
                if (AtomRad(2, a) == 0) AtomRad(2, a) = AutoAdjBonds != 0 ? RadFacMetal : 1.0;
                if (AtomRad(1, a) == 0 || AtomRad(1, a) > AtomRad(0, a)) AtomRad(1, a) = AtomRad(0, a);
                if (PiStatus(a) != 0 && AnalysisDone == 1) {
                    int bonds = 0, weak = 0, intSum = 0;
                    double fracSum = 0;
                    AtomValence(a, bonds, fracSum, weak, intSum);
                    // The target count is recorded only while the radius still equals the table
                    // value, because an adjusted radius would already have changed the number of
                    // bonds.
                    if (AtomRad(1, a) == AtomRad(0, a)) AtomRad(3, a) = bonds;
                    if (AtomRad(3, a) != 0) AdjustAtomFactor(a, k);
                }
            } else {
                // A call for one atom usually follows a symbol change, so the old radius is
                // discarded. A call for all atoms keeps radii that were adjusted earlier.
                if (single) {
                    AtomRad(2, a) = 0;
                    AtomRad(1, a) = 0;
                }
                if (AtomRad(2, a) == 0) AtomRad(2, a) = 1.0;
                if (AtomRad(1, a) == 0) AtomRad(1, a) = AtomRad(0, a);
                double fracSum = 0;
                bool valenceKnown = false;
                if (PiStatus(a) != 0 && AtomRad(3, a) == 0) {
                    int bonds = 0, weak = 0, intSum = 0;
                    AtomValence(a, bonds, fracSum, weak, intSum);
                    valenceKnown = true;
                    if (AtomRad(1, a) == AtomRad(0, a)) AtomRad(3, a) = bonds;
                }
                if (NonMetalCovAdj == 1 && AtomRad(3, a) <= 2) {
                    if (!valenceKnown) {
                        int bonds = 0, weak = 0, intSum = 0;
                        AtomValence(a, bonds, fracSum, weak, intSum);
                    }
                    // A crowded nonmetal gets the factor at once, but its radius is fitted only
                    // after AnalysisDone is 1.
                    if (fracSum > 4.85) {
                        AtomRad(2, a) = RadFacNonMetal;
                        if (AnalysisDone == 1) AdjustAtomFactor(a, k);
                    }
                }
            }
        }
        if (AtomRad(1, a) != 0) RoundTo(AtomRad(1, a), 5);
        if (AtomType(a) == 0)
            for (int r = 0; r <= 4; ++r) AtomRad(r, a) = 0;
    }
    MetalAdjMode = 0;
}

// Lowers the tolerance by one thousandth until a pass raises an order, then steps back up by two.
// If 30, 29 and 28 raise nothing and 27 does, 29 is kept and BondTol is 0.02901.
void CalibBondTolWith(const std::function<bool()>& passRaisesOrder)
{
    // The tolerance is kept as whole thousandths above 0.00001, so the bound at 0.03001 is met
    // exactly and no drift creeps in over the steps.
    const int maxMilli = 30;
    auto tolOf = [](int milli) { return milli * 0.001 + 0.00001; };
    int milli = maxMilli;
    int previous = maxMilli;
    BondTol = tolOf(milli);
    for (;;) {
        BondTolState = 0;
        const bool raised = passRaisesOrder();
        if (!raised) {
            --milli;
            previous = milli;
            BondTol = tolOf(milli);
        } else {
            milli += 2;
            BondTol = tolOf(milli);
            if (milli > maxMilli) break;
        }
        SetPiStat(0);
        SetPiStat(-1);
        if (BondTol <= 0) break;
        if (milli > previous) break;
    }
    // The default applies when no pass raised anything down to a negative tolerance, or when the
    // step back passes 30, as happens if 30 or 29 raises an order.
    if (!(BondTol > 0 && milli <= maxMilli)) BondTol = DefBondTol;
    BondTolState = 2;
}

// Evaluates bond orders for their side effect: the values are discarded and BondTolState tells
// whether one was raised. Terminal partners are skipped.
void CalibBondTol()
{
    CalibBondTolWith([] {
        for (int a = 1; a <= NumAtoms; ++a) {
            if (AtomType(a) > LastHLpType) continue;
            for (int s = 1; s <= MaxLig; ++s) {
                const int p = Ligand(a, s);
                if (p == 0) break;
                if (TerminalOrErased(p)) continue;
                (void)BondOrderOf(a, p);
            }
        }
        return BondTolState == 1;
    });
}

// Rules are tried in order and the first match decides. With start 60, prev 179 and theta 175, 180
// - 60 = 120 is below 179, so the angle becomes 360 - 175 = 185. A start of 0 uses the second
// group, and a reading equal to the previous one matches no rule.
void DihedSweepAdj(double start, double theta, double& prev, double& outAngle)
{
    const double p = prev;
    prev = theta;
    if (start > 0) {
        if (theta > p && 180 - start > p) outAngle = theta;
        else if (theta > p && 180 - start < p) outAngle = 360 - theta;
        else if (theta < p && 180 - start < p) outAngle = 360 - theta;
        else if (theta < p && p > start) outAngle = 360 - theta;
        else if (theta < p && p < start) outAngle = theta;
    } else {
        if (theta > p && 180 + start > p) outAngle = 360 - theta;
        else if (theta > p && 180 + start < p) outAngle = theta;
        else if (theta < p && 180 - start < p) outAngle = theta;
        else if (theta < p && p > start) outAngle = theta;
        else if (theta < p && p < start) outAngle = 360 - theta;
    }
}

} // namespace qb
