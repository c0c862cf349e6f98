// The sub-structure search. The search resumes where it stopped: SubStrMatch(1) holds the first
// atom of the last instance and SubStrSlot(1..3) the ligand slot reached at each level. Every
// partner of the first atom is searched (not only its first six), an unknown element symbol is
// refused and asked again, and an AutoSearch logs every instance without stopping.
#include "ui/SubStructure.h"
#include "ui/AtomicTable.h"

#include <QScopeGuard>

#include "analysis/Measure.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/Position.h"
#include "display/Redisplay.h"
#include "energy/Energy.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "platform/Text.h"
#include "model/StartupState.h"
#include "model/SettingsState.h"
#include "ui/MovementPanel.h"

namespace qb {

namespace {

int QuerySize()
{
    int n = 0;
    while (n < 4 && !SubStrAtoms(n + 1, 0).isEmpty()) ++n;
    return n;
}

bool Matches(int atom, int k) { return atom > 0 && AtomSym(atom) == SubStrAtoms(k, 0) && PiStatus(atom) == SubStrPi(k); }

// The next instance after the one the counters point past; false when none is left.
bool NextInstance(int attach, int found[5])
{
    const int n = QuerySize();
    for (int a1 = std::max(1, SubStrMatch(1)); a1 <= NumAtoms; ++a1) {
        SubStrMatch(1) = a1;
        if (!Matches(a1, 1)) {
            SubStrSlot(1) = 1;
            continue;
        }
        for (int s1 = SubStrSlot(1); s1 <= MaxLig; ++s1) {
            const int a2 = Ligand(a1, s1);
            if (a2 == 0) break;
            if (!Matches(a2, 2)) continue;
            if (n == 2) {
                SubStrSlot(1) = s1 + 1;
                found[1] = a1, found[2] = a2;
                return true;
            }
            for (int s2 = SubStrSlot(2); s2 <= MaxLig; ++s2) {
                const int a3 = Ligand(a2, s2);
                if (a3 == 0) break;
                if (!Matches(a3, 3) || a3 == a1) continue;
                if (n == 3) {
                    SubStrSlot(1) = s1;
                    SubStrSlot(2) = s2 + 1;
                    found[1] = a1, found[2] = a2, found[3] = a3;
                    return true;
                }
                const int base = attach == 2 ? a2 : a3;
                for (int s3 = SubStrSlot(3); s3 <= MaxLig; ++s3) {
                    const int a4 = Ligand(base, s3);
                    if (a4 == 0) break;
                    if (!Matches(a4, 4) || a4 == a1 || a4 == a2 || a4 == a3) continue;
                    SubStrSlot(1) = s1;
                    SubStrSlot(2) = s2;
                    SubStrSlot(3) = s3 + 1;
                    found[1] = a1, found[2] = a2, found[3] = a3, found[4] = a4;
                    return true;
                }
                SubStrSlot(3) = 1;
            }
            SubStrSlot(2) = 1;
        }
        SubStrSlot(1) = 1;
    }
    return false;
}

void EndSearch()
{
    ClearSubStr();
    SubStrMode.clear();
    if (StoreDiheds == Yea) TidyDihedTab();
    ReDisplay();
}

// Shows and measures one instance.
void ReportInstance(const int found[5])
{
    UpdateCmdStack(1, QStringLiteral("PO"));
    int sel = 0, first = 0, last = 0;
    QString name;
    SelectMolAB(sel, name, first, last, found[2]);
    if (first >= 1) PosNamedMol(name, found[2]);
    UpdateCmdStack(0, QStringLiteral("PO"));
    for (int k = 1; k <= 4; ++k) SubStrMatch(k) = found[k];
    ReDisplay();
    // The heading of the movement panel's last click measurement (with its advice to click the
    // next atom) belongs to that panel, not to an instance found by the search.
    MeasTitle.clear();
    NumSel = 0;
    const bool autoMode = SubStrMode == AutoStr;
    for (int k = 1; k <= 4; ++k)
        if (found[k] != 0 && (!autoMode || SubStrAtoms(k, 1) == StarStr)) SelAtoms(++NumSel) = found[k];
    MarkSelAtoms();
    MeasureSel(NumSel);
}

// An element symbol for query atom k, asked again until the atom data file knows it; empty when
// the user gave none.
QString AskSymbol(int k)
{
    // The atomic table stands beside the question; a click in it answers at once.
    ShowAtomicTable();
    const auto unload = qScopeGuard([] { UnloadAtomicTable(); });
    for (;;) {
        QString sym = Ask({.line1 = QStringLiteral("Identify the ") + QStringLiteral("atom type for the sub-structure atom number") + plat::Str(k),
                           .mode = 1}).typed.trimmed();
        if (sym.isEmpty()) return sym;
        int idx = -1;
        if (HooksSt().ElementIndex) HooksSt().ElementIndex(sym, idx);
        else idx = 1;
        if (idx > 0) return sym;
        Ask({.line1 = QLatin1Char('"') + sym + QStringLiteral("\" is not an element symbol of the atom data file."),
             .line2 = QStringLiteral("Type or click an element symbol, or leave the answer empty to end the query.")});
    }
}

// What to do after an instance: true when the search goes on to the next one. "View" leaves the
// search resting at this instance while the movement panel is open; its EXIT asks again.
bool SeekNext()
{
    if (SubStrMode == AutoStr) return true;
    const QString choice =
        Ask({.line1 = QStringLiteral("Seek - Search for other instances of the sub-structure,  Exit - terminate"),
             .line2 = QStringLiteral("View - rotate/translate/measure the molecule's features at this site."),
             .answers = {QStringLiteral("Seek"), ViewStr, ExitStr}})
            .choice;
    if (choice == QLatin1String("Seek")) return true;
    if (choice == ViewStr) {
        ShowMovementPanel();
    } else if (choice == ExitStr) {
        EndSearch();
    }
    return false;
}

int AnswerNumber(const Reply& r) { return plat::CInt(plat::Val(r.typed.trimmed().isEmpty() ? r.choice : r.typed)); }

} // namespace

void ClearSubStr()
{
    for (int k = 0; k <= 4; ++k) {
        SubStrAtoms(k, 0).clear();
        SubStrAtoms(k, 1).clear();
        SubStrPi(k) = 0;
        SubStrMatch(k) = 0;
    }
}

void SubStrSearch()
{
    for (int l = 1; l <= 3; ++l) SubStrSlot(l) = 1;
    int n = 0;
    for (int k = 1; k <= 4; ++k) {
        const QString sym = AskSymbol(k);
        if (sym.isEmpty()) break;
        SubStrAtoms(k, 0) = sym;
        const Reply pi = Ask({.line1 = QStringLiteral("Select the ") + QStringLiteral("pi-status of sub-structure atom number") + plat::Str(k),
                              .line2 = QStringLiteral("1 - single bonded, 2 - double bonded, 3- triple bonded"),
                              .answers = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                              .mode = 1});
        SubStrPi(k) = AnswerNumber(pi);
        n = k;
    }
    int attach = 0;
    if (n == 4) {
        attach = AnswerNumber(Ask({.line1 = QStringLiteral("Which atom is atom #4 attached to (2 or 3)?"),
                                   .answers = {QStringLiteral("2"), QStringLiteral("3")},
                                   .mode = 1}));
        if (attach != 2) attach = 3;
    }
    if (n < 2) {
        ClearSubStr();
        return;
    }
    const Reply autoSearch = Ask({.line1 = QStringLiteral("Perform an AutoSearch?"),
                                  .line2 = QStringLiteral("AutoSearch stores atom numbers and geometrical data into a .log file."),
                                  .answers = {YesStr, NoStr}});
    if (autoSearch.choice == YesStr) {
        SubStrMode = AutoStr;
        for (int k = 1; k <= n; ++k) SubStrAtoms(k, 1) = StarStr;
        static const char* const what[] = {"", "", "distance", "bond angle", "dihedral angle"};
        QString path = LogBase + QStringLiteral("-DAT.log");
        if (HooksSt().LogLineOnce)
            HooksSt().LogLineOnce(QStringLiteral("substructure search -") + QStringLiteral(" ") + QString::fromLatin1(what[n]) +
                                      QStringLiteral(" ") + QStringLiteral("data, atom # data"),
                                  path);
    } else {
        SubStrMode = QStringLiteral("NORMAL");
    }
    if (n == 4) {
        const Reply store = Ask({.line1 = QStringLiteral("Store the dihedral atoms in the DihedralArray for use in energy minimizations?"),
                                 .answers = {YesStr, NoStr}});
        StoreDiheds = YesNo::Of(store.choice == YesStr);
    }
    SubStrMatch(0) = attach;
    SubStrSeek(attach);
}

void SubStrSeek(int attach)
{
    for (;;) {
        int found[5] = {0, 0, 0, 0, 0};
        if (!NextInstance(attach, found)) {
            SetCtlText(IOCtl::Label1, QString());
            SetCtlText(IOCtl::Label2, QString());
            SetCtlText(IOCtl::Text2, QString());
            EndSearch();
            Prompt(1).clear();
            Prompt(2).clear();
            return;
        }
        ReportInstance(found);
        if (!SeekNext()) return;
    }
}

void SubStrSeekMenu()
{
    if (SeekNext()) SubStrSeek(SubStrMatch(0));
}

} // namespace qb
