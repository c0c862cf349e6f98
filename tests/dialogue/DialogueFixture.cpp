/*
 * Gives the dialogue tests a known start: fresh globals and atom tables, a newly loaded main
 * window, an empty command stack and reset cue, wait and pending-file state. The helpers write
 * molecules and bonds straight into the global tables, so they need the dimensioning done in
 * SetUp.
 */
#include "DialogueFixture.h"

#include "dialogue/Answers.h"
#include "dialogue/DialogueServices.h"
#include "environment/Environment.h"
#include "dialogue/Idle.h"
#include "dialogue/Prompt.h"
#include "app/FileDialogue.h"
#include "model/SettingsState.h"

#include <QAction>

#include <utility>

void DialogueTest::SetUp()
{
    QelbrixFixture::SetUp();
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    qb::DiscardForm1();
    qb::LoadForm1();
    qb::UpdateCmdStack(-1, QStringLiteral(""));
    qb::EnableMenus();
    qb::MsgBoxResult = 0;
    qb::EnterWait = 0;
    // Counts as already past the first idle pass, the one that closes the side windows; a test
    // that wants that pass sets 0 itself.
    qb::IdleCount = 1;
    qb::CueCount = 0;
    qb::CueCmd.clear();
    qb::CuesShown = qb::Nay;
    qb::PendingFile.clear();
    qb::LogoExt.clear();
    qb::SetEnvVarsLog().clear();
}

void DialogueTest::TearDown()
{
    qb::DiscardForm1();
    QelbrixFixture::TearDown();
}

void DialogueTest::Bond(int a, int b)
{
    // Records the bond from both ends. The break leaves the slot loop only, so each atom gets one
    // entry, and an atom with all MaxLig slots taken gets none.
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}})
        for (int s = 1; s <= qb::MaxLig; ++s)
            if (qb::Ligand(from, s) == 0) {
                qb::Ligand(from, s) = to;
                break;
            }
}

void DialogueTest::SetMolecules(int nA, int nB)
{
    for (int i = 1; i <= nA + nB; ++i) {
        qb::AtomX(i) = i;
        qb::AtomY(i) = 0;
        qb::AtomZ(i) = i;
        qb::AtomSym(i) = QStringLiteral("C");
        qb::AtomType(i) = 1;
    }
    qb::LastAtomA = nA;
    qb::FirstAtomB = nA + 1;
    // Without a molecule B its range is empty: SetMolecules(4, 0) gives FirstAtomB 5 and LastAtomB
    // 0.
    qb::LastAtomB = nB > 0 ? nA + nB : 0;
    qb::NumAtoms = nA + nB;
    qb::NumMols = nA == 0 ? 0 : nB > 0 ? 2 : 1;
    qb::StrLoaded = qb::NumMols > 0 ? 1 : 0;
    qb::CurMol = qb::NumMols > 0 ? 1 : 0;
    // A structure whose log keywords are known and whose backup is current: the idle routine has
    // no chores of its own to ask about.
    qb::MolLogDesc = QStringLiteral("test");
    qb::StrUnsaved = 1;
    qb::AutoSize = qb::Nay;
}

std::vector<bool> DialogueTest::WorkingMenusEnabled()
{
    std::vector<bool> on;
    for (QMenu* m : {Form().mnuStr, Form().mnuConst, Form().mnuEngy, Form().mnuMov, Form().mnuQuer,
                     Form().mnuUtil, Form().mnuTools})
        on.push_back(m->menuAction()->isEnabled());
    return on;
}
