#pragma once
// The real main window, headless, with fresh model tables, an idle command stack and a running
// script: every prompt takes its answers from the queued user actions.
#include "harness/QelbrixFixture.h"

#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "dialogue/IOBoxControls.h"
#include "app/QbForm1.h"

#include <QMenu>

class DialogueTest : public QelbrixFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    qb::QbForm1& Form() { return *qb::Form1(); }
    // Molecule A of nA atoms and, when nB > 0, molecule B of nB atoms; atom i lies at (i, 0, i).
    static void SetMolecules(int nA, int nB);
    // Atoms a and b bonded, each in its first free ligand slot.
    static void Bond(int a, int b);
    static QString Text(qb::IOCtl c) { return qb::CtlText(c); }
    // Enabled state of the seven working menus (in their gating order) and of Help.
    std::vector<bool> WorkingMenusEnabled();
    bool HelpEnabled() { return Form().mnuHlp->menuAction()->isEnabled(); }
};
