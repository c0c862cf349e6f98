/*
 * Takes a fixture's atoms through loading, completion and energy calculation by way of the menus.
 * Answers are queued before an item is triggered, and whatever remains is dropped afterwards so
 * that it cannot reach a later step.
 */
#include "loading/ElaborateWorld.h"

#include "loading/FileAtoms.h"

#include "analysis/Formula.h"
#include "app/QbForm1.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "platform/ScriptedAnswers.h"

#include <QAction>
#include <QCoreApplication>

#include <deque>
#include <string>

namespace loadtest {

namespace {

// Atom lines need symbols that outlive them.
const char* Kept(const QString& sym)
{
    // A deque leaves its elements in place when it grows at the end, so pointers handed out
    // earlier stay valid; a vector could move the strings.
    static std::deque<std::string> kept;
    for (const std::string& s : kept)
        if (s == sym.toStdString()) return s.c_str();
    kept.push_back(sym.toStdString());
    return kept.back().c_str();
}

} // namespace

std::vector<AtomLine> FixtureAtoms(const char* folder, const char* kind, const char* file, bool hydrogens)
{
    std::vector<AtomLine> out;
    for (const FileAtom& a : ColumnsOf(kind, FixtureText(folder, file)))
        if (hydrogens || a.sym != QLatin1String("H")) out.push_back({a.x, a.y, a.z, Kept(a.sym)});
    return out;
}

void ElaborateWorld::Load(const std::vector<AtomLine>& atoms)
{
    WriteStructure("C:\\work\\mol.sxs", atoms, "mol");
    LoadByMenu("C:\\work\\mol.sxs");
    ASSERT_EQ(qb::NumMols, 1);
}

QStringList ElaborateWorld::Elaborate()
{
    QStringList shown;
    Choose(1);  // "Corva"
    Answer("all");
    // Queued once, so at most one box is returned. It captures a local by reference, so the
    // clearing below must come before the return.
    Do([&] { shown << qb::Prompt(1) + "|" + qb::Prompt(2); });
    qb::Form1()->MenuItem(QStringLiteral("mnuConstHlp"))->trigger();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    plat::ClearScriptedActions();
    return shown;
}

QString ElaborateWorld::Formula() { return qb::FormulaOf(1, qb::LastAtomA).trimmed(); }

double ElaborateWorld::Calculated()
{
    Key(13);  // the key that ends the wait after the energy is shown
    qb::Form1()->MenuItem(QStringLiteral("mnuEngyMsr"))->trigger();
    Settle();
    // Drops the key if no wait took it.
    plat::ClearScriptedActions();
    return qb::MolEnergy(1, 1);
}

} // namespace loadtest
