#include "ui/QueryMenu.h"

#include "analysis/Delocalisation.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/Idle.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/DisplayState.h"
#include "display/Orient.h"
#include "display/Redisplay.h"
#include "energy/ForceField.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "construct/AtomStatus.h"
#include "ui/QueryReports.h"
#include "ui/SubStructure.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "ui/MovementPanel.h"
#include "model/SettingsState.h"

#include <utility>

namespace qb {

namespace {

// The count line of the open-system report. Kept in two pieces so the plural mark stays literal
// text and never reads as a call.
QString PiSystemsLine() { return QStringLiteral(" pi-system") + QStringLiteral("(s). Any pi-system can be examined."); }

// The interaction queries in their "Auto-Log Data" form append their results to the logs.
void AutoLogOn() { QueryAutoLog = Yea; }
void AutoLogOff() { QueryAutoLog = Nay; }

// The geometry is measured in the movements panel, by clicks on the atoms in the picture.
void MeasureGeometry()
{
    if (BeginnerMode == Yea)
        Ask({.line1 = QStringLiteral("The 'Movement/Move/Query Molecule' routine also queries the molecular geometry."),
             .line2 = QStringLiteral("In this routine, Left-Click on ALL of the atoms involved, and then ") + ClickOKStr,
             .mode = -1,
             .wait = 0});
    ShowMovementPanel();
}

void Aromaticity()
{
    QString molecule = QStringLiteral("FA");
    int show = 1;
    DelocAromatic(molecule, show);
}

void CircleOpenSystem(int n)
{
    for (int k = 1; k <= n; ++k) DrawAtomCircle(DelocIdx(k, 1), 0.165, -1);
}

// The position (1..n) of the open system's entry holding atom, 0 when none does.
int EntryOf(int atom, int n)
{
    for (int k = 1; k <= n; ++k)
        if (DelocIdx(k, 1) == atom) return k;
    return 0;
}

void SwapEntries(int a, int b)
{
    std::swap(DelocIdx(a, 1), DelocIdx(b, 1));
    std::swap(DelocIdx(a, 2), DelocIdx(b, 2));
}

// Measures the part of the open system between two clicked chain ends: the chain is followed from
// the first end, each atom reached swapped into place, until the second end is reached.
void MeasurePart(int t1, int t2, int n)
{
    SwapEntries(1, t1);
    DrawAtomCircle(DelocIdx(1, 1), 0.165, -1);
    DrawAtomCircle(DelocIdx(t2, 1), 0.165, -1);
    plat::DoEvents();
    const int target = DelocIdx(t2, 1);
    double sum = 0, ref = 0;
    int c = 1;
    bool reached = false;
    for (int k1 = 1; k1 <= n - 1 && !reached; ++k1)
        for (int k2 = k1 + 1; k2 <= n && !reached; ++k2) {
            const double share = DelocBondShare(DelocIdx(k1, 1), DelocIdx(k2, 1), ref);
            if (share < 0) continue;
            DrawAtomCircle(DelocIdx(k2, 1), 0.165, -1);
            sum += share;
            ++c;
            SwapEntries(c, k2);
            DrawAtomCircle(DelocIdx(c, 1), 0.165, -1);
            if (DelocIdx(k2, 1) == target) reached = true;
        }
    double index = sum / n;
    RoundTo(index, 4);
    Ask({.line1 = QStringLiteral("This delocalized pi-system's Delocalization Index =") + NumToStr(index * 100) + QStringLiteral("%"),
         .mode = 1});
    ReDisplay();
}

void Delocalisation()
{
    UpdateCmdStack(1, QStringLiteral("FAD"));
    const int n = DelocEntryCount();
    if (n < 3) {
        Ask({.line1 = QStringLiteral("There is no delocalized, non-aromatic, pi-system.")});
        UpdateCmdStack(0, QStringLiteral("FAD"));
        return;
    }
    int ends = 0;
    for (int k = 1; k <= n; ++k)
        if (DelocIdx(k, 2) == 1) ++ends;
    const int systems = plat::CInt(ends / 2.0 + 0.2);
    for (;;) {
        CircleOpenSystem(n);
        const Reply first = Ask({.line1 = QStringLiteral("The global delocalized pi-system's Delocalization Index =") +
                                          NumToStr(DelocIndex * 100) + QStringLiteral("%"),
                                 .line2 = LngStr(systems) + PiSystemsLine(),
                                 .hint = QStringLiteral("Click on a terminal atom in the targetted pi-system then "),
                                 .mode = 1});
        const int t1 = plat::CInt(plat::Val(first.typed));
        if (t1 == 0) break;
        const Reply second = Ask({.line1 = QStringLiteral("Click on the other terminal atom in the targetted pi-system."), .mode = 1});
        const int t2 = plat::CInt(plat::Val(second.typed));
        if (t2 == 0) continue;
        const int p1 = EntryOf(t1, n), p2 = EntryOf(t2, n);
        // An atom outside the open system has no place in it to measure from.
        if (p1 == 0 || p2 == 0 || p1 == p2) {
            Ask({.line1 = QStringLiteral("Both terminal atoms must be different atoms of the delocalized pi-system.")});
            continue;
        }
        MeasurePart(p1, p2 == 1 ? p1 : p2, n);
    }
    UpdateCmdStack(0, QStringLiteral("FAD"));
}

// Asks until "Exit": meanwhile a click in the picture, or a typed atom number, reports the atom
// or place under it (the picture's and the answer routine's own work under "FND").
void LocateAtoms()
{
    while (Ask({.line1 = QStringLiteral("Select the ") + QStringLiteral("Atom or Site"), .answers = {QString(), ExitStr}, .mode = 1})
               .choice != ExitStr) {
    }
}

void FileNames()
{
    Ask({.line1 = MolFile(1), .line2 = NumMols == 2 ? MolFile(2) : QString()});
}

} // namespace

void AddQueryMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuQuer");
    table.AddMenu(m, "&Query", QString(), [] { ShowCues(0); });
    // Runs the Movement menu's panel, in which clicked atoms are measured.
    table.AddItem(m, "mnuQuerMs", "Molecular &Geometry", "QbForm5", "", NoAtoms::Reset).handler = MeasureGeometry;
    table.AddRule("mnuQuerNul0", m);
    table.AddMenu("mnuQuerFa", "&Delocalization/Aromaticity", m);
    const QString fa = m + QStringLiteral("/mnuQuerFa");
    table.AddItem(fa, "mnuQuerFaR", "Aromaticit&y", "DelocAromatic", "FA", NoAtoms::Reset).handler = Aromaticity;
    // The delocalisation report pushes "FAD" itself.
    table.AddItem(fa, "mnuQuerFaD", "Delocali&zation", "mnuQuerFaD", "", NoAtoms::Reset).handler = Delocalisation;
    table.AddRule("mnuQuerNul1", m);
    table.AddItem(m, "mnuQuerFs", "&Sub-Structure Search", "SubStrSearch", "FS", NoAtoms::Reset).handler = [] {
        ClearSubStr();
        SubStrSearch();
    };
    table.AddRule("mnuQuerNul2", m);
    // Each interaction query in two forms: logging its results, or only showing them.
    struct Interaction {
        const char *menu, *caption, *logged, *shown, *routine, *code;
        void (*run)();
    };
    // Their atom picks are no measurement: the next measuring click starts a new set.
    for (const Interaction& q : {Interaction{"mnuQuerLp", "Lone &Pair Interact.", "mnuQuerLpAl", "mnuQuerLpVw",
                                             "LonePairInteract", "LP",
                                             [] {
                                                 LonePairInteract(0);
                                                 DisplaySt().PickRestart = 1;
                                             }},
                                 Interaction{"mnuQuerSt", "Stereo-&Elect. Interactions", "mnuQuerStAl",
                                             "mnuQuerStVw", "StericInteract", "ST", [] {
                                                 StericInteract(0);
                                                 DisplaySt().PickRestart = 1;
                                             }}}) {
        table.AddMenu(q.menu, q.caption, m);
        const QString sub = m + QLatin1Char('/') + QLatin1String(q.menu);
        MenuCommand& logged = table.AddItem(sub, q.logged, "Auto-Log Data", q.routine, q.code, NoAtoms::Reset);
        logged.before = AutoLogOn;
        logged.after = AutoLogOff;
        logged.handler = q.run;
        MenuCommand& shown = table.AddItem(sub, q.shown, "View Onscreen", q.routine, q.code, NoAtoms::Reset);
        shown.before = AutoLogOff;
        shown.handler = q.run;
    }
    table.AddRule("mnuQuerNul3", m);
    MenuCommand& missing = table.AddItem(m, "mnuQuerMisBnd", "Missing &Bonds", "MisBndDist", "MisBnds", NoAtoms::Reset);
    missing.handler = MisBndDist;
    missing.before = AutoLogOn;
    missing.after = AutoLogOff;
    table.AddRule("mnuQuerNul4", m);
    table.AddItem(m, "mnuQuerFnd", "An Atom's &Coordinates/Location", "mnuQuerFnd", "FND", NoAtoms::Reset).handler =
        LocateAtoms;
    table.AddItem(m, "mnuQuerSy", "An &Atom's Status", "AtomStatus", "SY", NoAtoms::Reset).handler = [] {
        int atom = 0;
        AtomStatus(atom);
    };
    // The relocation runs under its own code.
    table.AddItem(m, "mnuQuerLo", "&Relocate An Atom to Center Screen", "RelocateAtom", "", NoAtoms::Reset).handler =
        RelocateAtom;
    table.AddRule("mnuQuerNul5", m);
    // The formula pushes "MF" and the volume "VIEWX" themselves; both test for two atoms.
    table.AddItem(m, "mnuQuerMF", "&Molecular Formula", "MolSummaryView").handler = [] {
        if (HooksSt().MolSummaryView) HooksSt().MolSummaryView(QString());
    };
    table.AddItem(m, "mnuQuerMWC", "Molecular &Weight and Composition", "MolWtReport", "MWC").handler = MolWtReport;
    table.AddItem(m, "mnuQuerMVol", "Molecular &Volume", "MolVolume").handler = MolVolume;
    table.AddRule("mnuQuerNul6", m);
    table.AddItem(m, "mnuQuerFilnam", "File/Structure &Name", "mnuQuerFilnam", "", NoAtoms::Reset).handler = FileNames;
}

} // namespace qb
