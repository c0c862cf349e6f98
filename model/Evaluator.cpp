#include "model/Evaluator.h"

#include "model/Constants.h"
#include "model/Rounding.h"
#include "platform/Text.h"

#include <cmath>
#include <limits>

namespace qb {

namespace {

constexpr QLatin1String kOperators("^*/+-");
constexpr QLatin1String kFunctions("sintancoslogatn");
constexpr QLatin1String kFunctionLetters("sintacolg");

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

namespace {

// Reads an expression as its items (numbers, operators, brackets, functions) and follows the
// grammar the steps work by: sums of products of powers of signed operands, an operand being a
// number, a bracket or a function written before its operand. The first thing that does not fit
// is the problem.
class ExpressionCheck {
public:
    explicit ExpressionCheck(const QString& text) : text_(text) { Advance(); }

    QString Problem()
    {
        if (next_.kind == Item::End) return QStringLiteral("there is nothing to work out");
        if (Sum() && next_.kind != Item::End) Unexpected();
        return problem_;
    }

private:
    struct Item {
        enum Kind { None, Number, Operator, Open, Close, Function, Unknown, End } kind = None;
        QString text;
    };

    static QString Quoted(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

    Item Read()
    {
        const int n = static_cast<int>(text_.size());
        while (at_ < n && text_.at(at_).isSpace()) ++at_;
        if (at_ >= n) return {Item::End, QString()};
        const int start = at_;
        const QChar c = text_.at(at_);
        if (c.isDigit() || c == QLatin1Char('.')) {
            const auto digitsFrom = [&] {
                const int from = at_;
                while (at_ < n && text_.at(at_).isDigit()) ++at_;
                return at_ > from;
            };
            bool digits = digitsFrom();
            if (at_ < n && text_.at(at_) == QLatin1Char('.')) ++at_;
            digits = digitsFrom() || digits;
            if (!digits) return {Item::Unknown, text_.mid(start, at_ - start)};
            // An exponent only with its digits: "2e" is the number 2 and a stray letter.
            if (at_ < n && (text_.at(at_) == QLatin1Char('e') || text_.at(at_) == QLatin1Char('d'))) {
                int k = at_ + 1;
                if (k < n && (text_.at(k) == QLatin1Char('+') || text_.at(k) == QLatin1Char('-'))) ++k;
                if (k < n && text_.at(k).isDigit()) {
                    at_ = k;
                    while (at_ < n && text_.at(at_).isDigit()) ++at_;
                }
            }
            return {Item::Number, text_.mid(start, at_ - start)};
        }
        if (kOperators.contains(c)) return {Item::Operator, text_.mid(at_++, 1)};
        if (c == QLatin1Char('(')) return {Item::Open, text_.mid(at_++, 1)};
        if (c == QLatin1Char(')')) return {Item::Close, text_.mid(at_++, 1)};
        const QString name = text_.mid(at_, 3);
        for (const char* f : {"sin", "tan", "cos", "log", "atn"})
            if (name == QLatin1String(f)) {
                at_ += 3;
                return {Item::Function, name};
            }
        // Anything else up to the next item that could begin an expression's part.
        while (at_ < n && !text_.at(at_).isSpace() && !text_.at(at_).isDigit() && !kOperators.contains(text_.at(at_)) &&
               text_.at(at_) != QLatin1Char('(') && text_.at(at_) != QLatin1Char(')'))
            ++at_;
        return {Item::Unknown, text_.mid(start, at_ - start)};
    }

    void Advance()
    {
        last_ = next_;
        next_ = Read();
    }

    bool Fail(const QString& problem)
    {
        problem_ = problem;
        return false;
    }

    // An item that cannot stand where it stands, after a whole operand.
    bool Unexpected()
    {
        switch (next_.kind) {
        case Item::Close: return Fail(Quoted(QStringLiteral(")")) + QStringLiteral(" closes no bracket"));
        case Item::Unknown: return NotKnown();
        default:
            return Fail(QStringLiteral("an operator is missing between ") + Quoted(last_.text) + QStringLiteral(" and ") +
                        Quoted(next_.text));
        }
    }

    bool NotKnown()
    {
        return Fail(Quoted(next_.text) + QStringLiteral(" is not a number, an operator or a function"));
    }

    // An operand was due and something else came.
    bool MissingOperand()
    {
        switch (next_.kind) {
        case Item::Unknown: return NotKnown();
        case Item::End: return Fail(QStringLiteral("a number is missing after ") + Quoted(last_.text));
        case Item::Close:
            if (last_.kind == Item::Open) return Fail(QStringLiteral("a pair of brackets holds nothing"));
            return Fail(QStringLiteral("a number is missing after ") + Quoted(last_.text));
        default:
            if (last_.kind == Item::None || last_.kind == Item::Open)
                return Fail(QStringLiteral("a number is missing before ") + Quoted(next_.text));
            return Fail(QStringLiteral("a number is missing between ") + Quoted(last_.text) + QStringLiteral(" and ") +
                        Quoted(next_.text));
        }
    }

    bool IsOperator(const char* ops) const
    {
        return next_.kind == Item::Operator && QLatin1String(ops).contains(next_.text);
    }

    // Operands joined by the operators of one level, each operand read by the next level.
    bool Joined(const char* ops, bool (ExpressionCheck::*operand)())
    {
        if (!(this->*operand)()) return false;
        while (IsOperator(ops)) {
            Advance();
            if (!(this->*operand)()) return false;
        }
        return true;
    }

    bool Sum() { return Joined("+-", &ExpressionCheck::Product); }
    bool Product() { return Joined("*/", &ExpressionCheck::Power); }
    bool Power() { return Joined("^", &ExpressionCheck::Signed); }

    // One sign at most, as the steps read an operand; a function takes the operand after it.
    bool Signed()
    {
        if (IsOperator("+-")) Advance();
        while (next_.kind == Item::Function) {
            Advance();
            if (IsOperator("+-")) Advance();
        }
        switch (next_.kind) {
        case Item::Number: Advance(); return true;
        case Item::Open:
            Advance();
            if (next_.kind == Item::Close) return MissingOperand();
            if (!Sum()) return false;
            if (next_.kind == Item::Close) {
                Advance();
                return true;
            }
            if (next_.kind == Item::End) return Fail(QStringLiteral("a bracket is not closed"));
            return Unexpected();
        default: return MissingOperand();
        }
    }

    const QString text_;
    int at_ = 0;
    Item last_;
    Item next_;
    QString problem_;
};

} // namespace

QString CalcProblem(const QString& expr)
{
    QString text = plat::LCase(expr);
    CalcReplace(text, QStringLiteral("pi"), QStringLiteral("3.14159265359"));
    return ExpressionCheck(text).Problem();
}

QString CalcProblemMessage(const QString& expr, const QString& problem)
{
    return plat::Trim(expr) + QStringLiteral(" cannot be worked out: ") + problem + QStringLiteral(".");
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
