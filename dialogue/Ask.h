#pragma once
// Questions in the I/O BOX as values. A caller states the whole prompt (both lines, the answers
// it offers and, where it has one, the box's text) and gets the answer back, instead of filling
// the prompt table, calling DataIO and reading the answer globals itself. DataIO stays: Ask is
// built on it, so a question behaves exactly as one asked the long way.
#include "dialogue/DialogueState.h"

#include <QString>

#include <optional>
#include <vector>

namespace qb {

struct Question {
    QString line1;                 // Label1
    QString line2;                 // Label2
    std::vector<QString> answers;  // the answer labels Label3 to Label5, at most three
    std::optional<QString> hint;   // the box's text (IOHint); left as it is when not given
    int mode = 0;                  // 0 a choice or information, 1 typed input, -1 show and go on
    int wait = 1;                  // 1 wait for the answer; 0 and 2 as DataIO takes them
    PromptTraits takes;            // what besides the labels and the box answers it
};

struct Reply {
    QString choice;  // the answer label chosen (IOChoice)
    QString typed;   // the text typed into the box (IOAnswer)
};

// Fills the whole prompt table from q (the lines and answers q leaves out are emptied), shows it
// and waits as q says. The answer globals are set as DataIO sets them, for the callers that
// still read them.
Reply Ask(const Question& q);

// A question whose "Yes" overwrites or erases the user's data. "No" is offered first, so that O K
// or Enter alone keeps the data, and Escape answers it; only a chosen "Yes" gives true.
bool ConfirmDataLoss(const QString& line1, const QString& line2 = QString());

} // namespace qb
