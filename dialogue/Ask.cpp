/*
 * Carries a question through the shared prompt globals: fill them, run DataIO, read the answer
 * back.
 */
#include "dialogue/Ask.h"

#include "dialogue/DialogueState.h"
#include "dialogue/Prompt.h"
#include "model/Constants.h"

#include <algorithm>

namespace qb {

Reply Ask(const Question& q)
{
    Prompt(1) = q.line1;
    Prompt(2) = q.line2;
    const std::size_t shown = std::min<std::size_t>(q.answers.size(), 3);
    // Two answers fill slots 3 and 4 and empty 5, so no earlier label remains.
    for (std::size_t i = 0; i < 3; ++i)
        Prompt(static_cast<long>(i) + 3) = i < shown ? q.answers[i] : QString();
    if (q.hint) IOHint = *q.hint;
    DataIO(q.mode, q.wait, q.takes);
    return {IOChoice, IOAnswer};
}

bool ConfirmDataLoss(const QString& line1, const QString& line2)
{
    // The empty hint clears IOHint; an omitted one would keep it.
    return Ask({.line1 = line1, .line2 = line2, .answers = {NoStr, YesStr}, .hint = QString()}).choice == YesStr;
}

} // namespace qb
