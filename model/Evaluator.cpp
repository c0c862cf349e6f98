#include "model/Evaluator.h"

#include "model/Constants.h"
#include "model/Rounding.h"
#include "platform/Text.h"

#include <cmath>
#include <limits>

namespace qb {

namespace {

const QString kOperators = QStringLiteral("^*/+-");
const QString kFunctions = QStringLiteral("sintancoslogatn");
const QString kFunctionLetters = QStringLiteral("sintacolg");

// A text may hold more steps than any sensible expression; past this the text is taken as one
// that does not reduce.
constexpr int kMaxSteps = 1000;

double DegreeFactor(CalcStyle style)
{
    return style == CalcStyle::Modeller ? PiConst / LinAngle : 3.14159265359 / 180.0;
}

// The number at the start of a text; a number beyond the Double range reads as infinite, so that
// the evaluation ends with its answer instead of an error.
double ReadNumber(const QString& text)
{
    double v = 0;
    if (plat::TryVal(text, v)) return v;
    return plat::Trim(text).startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                                         : std::numeric_limits<double>::infinity();
}

QString ValueText(double v, CalcStyle style)
{
    return plat::Trim(style == CalcStyle::Modeller ? NumToStr(v) : plat::Str(v));
}

// An exponent's sign: a sign right after "E" or "D" belongs to the number before it.
bool AfterExponent(const QString& text, int i)
{
    if (i == 0) return false;
    const QChar c = text.at(i - 1).toUpper();
    return c == QLatin1Char('E') || c == QLatin1Char('D');
}

double Compute(const QString& op, double a, double b, double previous, double degree)
{
    if (op == QLatin1String("^")) return std::pow(a, b);
    if (op == QLatin1String("*")) return a * b;
    if (op == QLatin1String("/")) return a / b;
    if (op == QLatin1String("+")) return a + b;
    if (op == QLatin1String("-")) return a - b;
    if (op == QLatin1String("sin")) return std::sin(b * degree);
    if (op == QLatin1String("cos")) return std::cos(b * degree);
    // tan 90 answers a very large number rather than failing.
    if (op == QLatin1String("tan")) return std::tan((b == 90 ? 90 - 1e-11 : b) * degree);
    if (op == QLatin1String("atn")) return std::atan(b) / degree;
    if (op == QLatin1String("log")) return std::log(b) / std::log(10.0);
    // Any other group of the function letters ("nta", "gat") computes nothing.
    return previous;
}

QString NonFiniteAnswer(double v)
{
    if (std::isnan(v)) return QStringLiteral("Undefined");
    return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
}

} // namespace

void CalcReplace(QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty()) return;
    int from = 0;
    for (;;) {
        const int at = text.indexOf(find, from);
        if (at < 0) return;
        text.replace(at, find.size(), replacement);
        from = at + replacement.size();
    }
}

namespace {

// One step, as CalcInnermost; tells the operation it worked out and its right value.
struct StepOp {
    QString op;
    double right = 0;
};

// The operation a step works out in the innermost bracket, chosen by precedence: a function
// first, then a power, then the first multiplication or division, then the first addition or
// subtraction. `from` to `to` is the text it stands for (its operands with their signs and the
// blanks around them), written over by its value.
struct Operation {
    QString op;
    int at = -1;
    int from = 0;
    int to = 0;
};

bool NumberChar(QChar c)
{
    return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('d') ||
           c == QLatin1Char('E') || c == QLatin1Char('D');
}

// The last character before `i` that is not a blank; a null character at the start.
QChar CharBefore(const QString& text, int i)
{
    while (--i >= 0)
        if (text.at(i) != QLatin1Char(' ')) return text.at(i);
    return QChar();
}

// A "+" or "-" that begins an operand: at the start of the bracket, or after an operator.
bool SignAt(const QString& text, int i)
{
    const QChar before = CharBefore(text, i);
    return before.isNull() || kOperators.contains(before);
}

// The end of the operand that starts at `i`: blanks, a sign, the number and the blanks after it.
int OperandEnd(const QString& text, int i)
{
    const int n = static_cast<int>(text.size());
    while (i < n && text.at(i) == QLatin1Char(' ')) ++i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) ++i;
    while (i < n && (NumberChar(text.at(i)) || ((text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')) &&
                                                 AfterExponent(text, i))))
        ++i;
    while (i < n && text.at(i) == QLatin1Char(' ')) ++i;
    return i;
}

// The start of the operand that ends just before `i`, with its sign and the blanks before it.
int OperandStart(const QString& text, int i)
{
    int j = i - 1;
    while (j >= 0 && text.at(j) == QLatin1Char(' ')) --j;
    while (j >= 0 && (NumberChar(text.at(j)) ||
                      ((text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')) && AfterExponent(text, j))))
        --j;
    if (j >= 0 && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')) && SignAt(text, j)) --j;
    while (j >= 0 && text.at(j) == QLatin1Char(' ')) --j;
    return j + 1;
}

// The binary operator of `ops` that comes first in `group`; -1 when there is none. A sign of an
// operand or of an exponent is no operator.
int FirstOperator(const QString& group, const QString& ops)
{
    for (int i = 1; i < group.size(); ++i) {
        const QChar c = group.at(i);
        if (!ops.contains(c) || AfterExponent(group, i)) continue;
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && SignAt(group, i)) continue;
        return i;
    }
    return -1;
}

Operation PickOperation(const QString& group)
{
    Operation o;
    // The last function first, so that a function of a function ("sincos0") takes its inner one.
    for (int i = static_cast<int>(group.size()) - 3; i >= 0 && o.at < 0; --i) {
        const QString name = group.mid(i, 3);
        if (name == QLatin1String("sin") || name == QLatin1String("tan") || name == QLatin1String("cos") ||
            name == QLatin1String("log") || name == QLatin1String("atn")) {
            o = {name, i, i, OperandEnd(group, i + 3)};
        }
    }
    if (o.at >= 0) {
        if (CharBefore(group, o.at).isNull()) o.from = 0;
        return o;
    }
    for (const QString& level : {QStringLiteral("^"), QStringLiteral("*/"), QStringLiteral("+-")}) {
        const int at = FirstOperator(group, level);
        if (at < 0) continue;
        return {group.mid(at, 1), at, OperandStart(group, at), OperandEnd(group, at + 1)};
    }
    return o;
}

// A step by precedence, when the innermost bracket holds an operation of its own; false leaves
// the step to the plain scan (a lone number, letters that name no function).
bool PrecedenceStep(const QString& inner, QString& expr, int open, double& value, StepOp& done, CalcStyle style)
{
    const int paren = inner.indexOf(QLatin1Char(')'));
    const QString group = paren >= 0 ? inner.left(paren) : inner;
    const Operation o = PickOperation(group);
    if (o.at < 0) return false;
    // An operation that fills its bracket closes it in the same step.
    const double a = o.op.size() == 1 ? ReadNumber(group.mid(o.from, o.at - o.from)) : 0.0;
    done.op = o.op;
    done.right = ReadNumber(group.mid(o.at + o.op.size(), o.to - o.at - o.op.size()));
    value = Compute(o.op, a, done.right, value, DegreeFactor(style));
    if (!std::isfinite(value)) return true;
    const bool close = paren >= 0 && o.from == 0 && o.to == group.size();
    const int at = open + 1 + o.from - (close ? 1 : 0);
    const int length = o.to - o.from + (close ? 2 : 0);
    expr.replace(at, length, ValueText(value, style));
    return true;
}

StepOp InnermostStep(QString& inner, QString& expr, double& value, int& more, CalcStyle style)
{
    StepOp done;
    const int open = expr.lastIndexOf(QLatin1Char('('));
    inner = expr.mid(open + 1);
    if (PrecedenceStep(inner, expr, open, value, done, style)) {
        more = 1;
        return done;
    }

    // The operation: the first operator after the first character (a leading sign belongs to the
    // first number), or the first group of function letters, whichever comes first.
    QString op;
    int opAt = -1;
    for (int i = 0; i < inner.size() && opAt < 0; ++i) {
        if (i > 0 && kOperators.contains(inner.at(i)) && !AfterExponent(inner, i)) {
            op = inner.mid(i, 1);
            opAt = i;
        } else if (kFunctions.contains(inner.mid(i, 3))) {
            op = inner.mid(i, 3);
            opAt = i;
        }
    }

    QString left;
    QString right;
    bool close = false;
    if (opAt < 0) {
        value = ReadNumber(inner);
        if (!inner.contains(QLatin1Char(')'))) {
            more = 0;
            return done;
        }
        // A lone number in brackets: the brackets go.
        left = inner.left(inner.size() - 1);
        close = true;
    } else {
        const double a = op.size() == 1 ? ReadNumber(inner.left(opAt)) : 0.0;
        if (op.size() == 1) left = inner.left(opAt);
        const QString tail = inner.mid(opAt + op.size());
        // The right operand ends at the next operator or function letter, or at the ")" that
        // closes this bracket, whichever comes first.
        int stop = -1;
        for (int j = 1; j < tail.size() && stop < 0; ++j) {
            const QChar c = tail.at(j);
            if ((kOperators.contains(c) || kFunctionLetters.contains(c)) && !AfterExponent(tail, j)) stop = j;
        }
        const int paren = tail.indexOf(QLatin1Char(')'));
        int end = tail.size();
        if (paren >= 0 && (stop < 0 || paren < stop)) {
            end = paren;
            close = true;
        } else if (stop >= 0) {
            end = stop;
        }
        right = tail.left(end);
        done.op = op;
        done.right = ReadNumber(right);
        value = Compute(op, a, done.right, value, DegreeFactor(style));
    }

    // The operation is written over by its value where it stands, behind the last "(".
    // A function has no left text: its place is where its letters stand.
    const QString operation = left + op + right;
    const int start = open + 1 + (op.size() == 3 ? opAt : 0);
    const int at = close ? start - 1 : start;
    const int length = operation.size() + (close ? 2 : 0);
    more = 1;
    if (std::isfinite(value) && at >= 0 &&
        expr.mid(at, length) == (close ? QLatin1Char('(') + operation + QLatin1Char(')') : operation))
        expr.replace(at, length, ValueText(value, style));
    return done;
}

} // namespace

void CalcInnermost(QString& inner, QString& expr, double& value, int& more, CalcStyle style)
{
    InnermostStep(inner, expr, value, more, style);
}

CalcRun CalcReduce(const QString& expr, CalcStyle style, const std::function<void(const QString&)>& onStep)
{
    CalcRun run;
    QString text = expr;
    if (text.size() <= 2) {
        run.value = ReadNumber(text);
        return run;
    }
    CalcReplace(text, QStringLiteral("pi"), QStringLiteral("3.14159265359"));
    QString inner;
    int more = 1;
    int steps = 0;
    while (more != 0) {
        const QString before = text;
        const StepOp op = InnermostStep(inner, text, run.value, more, style);
        if (!std::isfinite(run.value)) {
            // 1/0 and 0/0 are divisions by zero; a logarithm of 0 or less has no value.
            if (op.op == QLatin1String("/") && op.right == 0) run.fault = CalcFault::DivisionByZero;
            else if (std::isnan(run.value) || op.op == QLatin1String("log")) run.fault = CalcFault::Undefined;
            else run.fault = CalcFault::Overflow;
            return run;
        }
        if (onStep && more != 0) onStep(text);
        // A text that a step leaves as it was never reduces (an extra ")"): it stays as typed.
        if ((more != 0 && text == before) || ++steps > kMaxSteps) {
            run.reduced = false;
            return run;
        }
    }
    return run;
}

void CalcEvaluate(int mode, QString& expr, plat::VbArray<QString>& equations, CalcStyle style)
{
    Q_UNUSED(equations);
    if (mode != 1) return;
    const int shortest = expr.startsWith(QLatin1Char('(')) ? 5 : 3;
    if (expr.size() < shortest) return;

    const CalcRun run = CalcReduce(plat::LCase(expr), style);
    if (run.fault != CalcFault::None) {
        expr = NonFiniteAnswer(run.value);
        return;
    }
    if (!run.reduced) return;
    double value = run.value;
    if (style == CalcStyle::Modeller) {
        RoundTo(value, 4);
        expr = NumToStr(value);
    } else {
        expr = plat::Str(value);
    }
}

} // namespace qb
