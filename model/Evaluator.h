#pragma once
// The arithmetic evaluator behind the I/O BOX hints, the "~(...)" setting command and the
// companion's calculator. It rewrites the expression text itself: it takes the innermost bracket,
// works out one operation there, writes the value back into the text, and repeats until one number
// is left. The operation is chosen as arithmetic is read: functions first, then powers, then
// multiplication and division, then addition and subtraction, each level from left to right;
// "(2+3*4)" is 14.
#include "platform/Array.h"

#include <QString>

#include <functional>

namespace qb {

// How a copy of the evaluator writes its numbers: the modeller writes its step values and its
// answer as message numbers and rounds the answer to 4 decimals; the companion's calculator writes
// them in the printed number form, unrounded, with a slightly shorter pi in its degree factor.
enum class CalcStyle { Modeller, Companion };

// Mode 1 replaces `expr` by its answer text. A text shorter than 5 characters when it begins with
// "(" (3 otherwise) stays as it is, and so does a text that does not reduce (an extra ")"). A
// step whose value is not finite ends the evaluation with "Infinity", "-Infinity" or "Undefined".
// It never raises. `equations` is the calculator's memory, which the modeller leaves alone.
void CalcEvaluate(int mode, QString& expr, plat::VbArray<QString>& equations,
                  CalcStyle style = CalcStyle::Modeller);

// What stopped an evaluation whose step gave no finite value.
enum class CalcFault { None, DivisionByZero, Overflow, Undefined };
struct CalcRun {
    double value = 0;           // the value of the last step
    bool reduced = true;        // false: a step left the text as it was (an extra ")")
    CalcFault fault = CalcFault::None;
};

// What keeps an expression from being worked out, named for the user (a number is missing after
// "+"), or empty when it is well formed. The text is read as the evaluator reads it: in lower
// case, "pi" standing for its number, blanks between the items allowed. The steps themselves read
// what they can of any text (a prompt's own hint "(1+x)" gives 1); what the user types is checked
// here first, so that it is never answered with a value made up from its readable parts.
QString CalcProblem(const QString& expr);

// The line that tells the user so: the expression, that it cannot be worked out, and why.
QString CalcProblemMessage(const QString& expr, const QString& problem);

// The evaluation itself, on a lower-cased text of at least 3 characters (shorter ones are read
// as a number): "pi" replaced, then step after step until one number is left. `onStep` sees the
// text after every step (the calculator's trace). A division by zero, a value beyond the Double
// range or an undefined value ends it with that fault.
CalcRun CalcReduce(const QString& text, CalcStyle style, const std::function<void(const QString&)>& onStep = {});

// One step on the part of `expr` after its last "(" (`inner` receives that part): the operation
// that comes first by precedence is worked out and written back in its place. `more` is 0 when nothing was left
// to do; `value` is the step's value.
void CalcInnermost(QString& inner, QString& expr, double& value, int& more,
                   CalcStyle style = CalcStyle::Modeller);

// Every occurrence of `find` in `text` replaced; the search goes on after each replacement, so a
// replacement that holds the searched text cannot repeat for ever.
void CalcReplace(QString& text, const QString& find, const QString& replacement);

} // namespace qb
