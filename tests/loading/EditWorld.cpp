/*
 * Drives edits of a loaded molecule the way a user would. Load replaces the current molecule
 * through the menu, and Run triggers an item that consumes answers queued beforehand.
 */
#include "loading/EditWorld.h"

#include "analysis/Measure.h"
#include "app/ErrorReport.h"
#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "platform/ScriptedAnswers.h"

#include <QAction>
#include <QCoreApplication>

namespace edittest {

QString Shown()
{
    return qb::Prompt(1) + "|" + qb::Prompt(2) + "|" + qb::Prompt(3) + "|" + qb::Prompt(4) + "|" + qb::Prompt(5);
}

int Count(const char* sym)
{
    int n = 0;
    // Atoms count from 1, and the match is exact: "C" does not count "Cl".
    for (int a = 1; a <= qb::NumAtoms; ++a) n += qb::AtomSym(a) == QLatin1String(sym);
    return n;
}

void EditWorld::SetUp()
{
    LoadingWorld::SetUp();
    // Emptied in place, because callbacks queued by Record share this list.
    asked_->clear();
}

void EditWorld::TearDown()
{
    plat::ClearScriptedActions();
    qb::UpdateCmdStack(-1, QString());
    LoadingWorld::TearDown();
}

void EditWorld::Load(const std::vector<AtomLine>& atoms, bool beginner)
{
    // One molecule at a time: an earlier one is cleared without being saved.
    if (qb::NumAtoms > 0) qb::ClearMem(QStringLiteral("ReNew"));
    // Leftover answers would otherwise be taken by the load's own prompts.
    plat::ClearScriptedActions();
    WriteStructure("C:\\work\\mol.sxs", atoms, "mol");
    LoadByMenu("C:\\work\\mol.sxs");
    ASSERT_GE(qb::NumMols, 1);
    // Set only after the load, which therefore runs in the earlier mode.
    qb::BeginnerMode = beginner ? qb::Yea : qb::Nay;
}

void EditWorld::Run(const char* item)
{
    qb::Form1()->MenuItem(QString::fromLatin1(item))->trigger();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

} // namespace edittest
