#include "ui/QueryMenu.h"

#include "dialogue/Ask.h"
#include "dialogue/Idle.h"
#include "model/Globals.h"
#include "ui/MovementPanel.h"

namespace qb {

namespace {

// The interaction queries in their "Auto-Log Data" form append their results to the logs.
void AutoLogOn() { QueryAutoLog = YeaStr; }
void AutoLogOff() { QueryAutoLog = NayStr; }

// The geometry is measured in the movements panel, by clicks on the atoms in the picture.
void MeasureGeometry()
{
    if (BeginnerMode == YeaStr)
        Ask({.line1 = QStringLiteral("The 'Movement/Move/Query Molecule' routine also queries the molecular geometry."),
             .line2 = QStringLiteral("In this routine, Left-Click on ALL of the atoms involved, and then ") + ClickOKStr,
             .mode = -1,
             .wait = 0});
    ShowMovementPanel();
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
    table.AddItem(fa, "mnuQuerFaR", "Aromaticit&y", "DelocAromatic", "FA", NoAtoms::Reset);
    // The delocalisation report pushes "FAD" itself.
    table.AddItem(fa, "mnuQuerFaD", "Delocali&zation", "mnuQuerFaD");
    table.AddRule("mnuQuerNul1", m);
    table.AddItem(m, "mnuQuerFs", "&Sub-Structure Search", "SubStrSearch", "FS", NoAtoms::Reset);
    table.AddRule("mnuQuerNul2", m);
    // Each interaction query in two forms: logging its results, or only showing them.
    struct Interaction {
        const char *menu, *caption, *logged, *shown, *routine, *code;
    };
    for (const Interaction& q : {Interaction{"mnuQuerLp", "Lone &Pair Interact.", "mnuQuerLpAl", "mnuQuerLpVw",
                                             "LonePairInteract", "LP"},
                                 Interaction{"mnuQuerSt", "Stereo-&Elect. Interactions", "mnuQuerStAl",
                                             "mnuQuerStVw", "StericInteract", "ST"}}) {
        table.AddMenu(q.menu, q.caption, m);
        const QString sub = m + QLatin1Char('/') + QLatin1String(q.menu);
        MenuCommand& logged = table.AddItem(sub, q.logged, "Auto-Log Data", q.routine, q.code, NoAtoms::Reset);
        logged.before = AutoLogOn;
        logged.after = AutoLogOff;
        table.AddItem(sub, q.shown, "View Onscreen", q.routine, q.code, NoAtoms::Reset).before = AutoLogOff;
    }
    table.AddRule("mnuQuerNul3", m);
    MenuCommand& missing = table.AddItem(m, "mnuQuerMisBnd", "Missing &Bonds", "MisBndDist", "MisBnds", NoAtoms::Reset);
    missing.before = AutoLogOn;
    missing.after = AutoLogOff;
    table.AddRule("mnuQuerNul4", m);
    table.AddItem(m, "mnuQuerFnd", "An Atom's &Coordinates/Location", "mnuQuerFnd", "FND", NoAtoms::Reset);
    table.AddItem(m, "mnuQuerSy", "An &Atom's Status", "AtomStatus", "SY", NoAtoms::Reset);
    // The relocation runs under its own code.
    table.AddItem(m, "mnuQuerLo", "&Relocate An Atom to Center Screen", "RelocateAtom", "", NoAtoms::Reset);
    table.AddRule("mnuQuerNul5", m);
    // The formula pushes "MF" and the volume "VIEWX" themselves; both test for two atoms.
    table.AddItem(m, "mnuQuerMF", "&Molecular Formula", "MolSummaryView");
    table.AddItem(m, "mnuQuerMWC", "Molecular &Weight and Composition", "MolWtReport", "MWC");
    table.AddItem(m, "mnuQuerMVol", "Molecular &Volume", "MolVolume");
    table.AddRule("mnuQuerNul6", m);
    table.AddItem(m, "mnuQuerFilnam", "File/Structure &Name", "mnuQuerFilnam", "", NoAtoms::Reset);
}

} // namespace qb
