/*
 * Shared steps for commands that move molecules: a question that may end the command, the wait for
 * the movements panel, and a pick limited to one molecule. The wait watches CurCmd, so a caller
 * that passes a code needs that code on the command stack.
 */
#include "construct/Reorient.h"

#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "display/AtomDraw.h"
#include "display/Picking.h"
#include "display/Orient.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/Hooks.h"

namespace qb {

void ReorientAndWait(const QString& code)
{
    // An unset hook is skipped, and an empty stack also ends the wait below.
    if (HooksSt().ShowMovementPanel) HooksSt().ShowMovementPanel(false);
    while (CurCmd != code && !CurCmd.isEmpty()) WaitForUser(QStringLiteral("NAY"), 10);
}

bool OfferReorientation(const QString& line2, const QString& code)
{
    Question q;
    q.line1 = MsgReorient;
    q.line2 = line2;
    q.answers = {NoStr, YesStr, StopStr};
    const QString start = Ask(q).choice;
    if (start == StopStr) {
        EnableMenus();
        return false;
    }
    if (start == YesStr) {
        if (!code.isEmpty())
            ReorientAndWait(code);
        else if (HooksSt().ShowMovementPanel)
            HooksSt().ShowMovementPanel(true);
    }
    // "No" arrives here too: only "Stop" ends the caller's command.
    return true;
}

int PickMarkedAtom(int first, int last, const QString& line1, const QString& line2)
{
    for (;;) {
        const int atom = AskAtom(line1, line2);
        if (atom == 0) return 0;
        // Asks again before marking, so an atom of the other molecule gets no circle.
        if (atom < first || atom > last) continue;
        MarkPickedAtom(atom);
        return atom;
    }
}

} // namespace qb
