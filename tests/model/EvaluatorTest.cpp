#include "model/Evaluator.h"

#include "harness/MalformedExpressions.h"
#include "harness/QtPrinters.h"

#include <gtest/gtest.h>

#include <QString>

namespace qb {
namespace {

QString Evaluate(const QString& text, CalcStyle style = CalcStyle::Modeller)
{
    plat::VbArray<QString> equations(0, 10);
    QString expr = text;
    CalcEvaluate(1, expr, equations, style);
    EXPECT_TRUE(equations(0).isEmpty()) << "the modeller leaves the calculator memory alone";
    return expr;
}

struct Case {
    const char* text;
    const char* answer;
};

// Innermost bracket first; within it functions, then powers, then * and /, then + and -, each
// level left to right; answers in the message form (4 places).
TEST(Evaluator, AnswersTable)
{
    const Case cases[] = {
        {"(2+3*4)", " 14"},
        {"2+3*4", " 14"},
        {"(12.011*6+1.008*6)", " 78.114"},
        {"(10-4-3)", " 3"},
        {"(8/4/2)", " 1"},
        {"(2*3^2)", " 18"},
        {"(1+2*-3)", " -5"},
        {"(5+-2*3)", " -1"},
        {"(1-2*3)", " -5"},
        {"(2 * 3 + 4 / 8)", " 6.5"},
        {"(2*(3+4)*5)", " 70"},
        {"(2*sin30+1)", " 2"},
        {"(1e2*2+1e-2*100)", " 201"},
        {"(-2^2)", " 4"},
        {"((1+2)*3)", " 9"},
        {"(sin30)", " 0.5"},
        {"(cos60)", " 0.5"},
        {"(log100)", " 2"},
        {"(atn1)", " 45"},
        {"(2*-3)", " -6"},
        {"(1e2+1)", " 101"},
        {"(2pi)", " 23.1416"},
        {"(2*pi)", " 6.2832"},
        {"(PI*1)", " 3.1416"},
        {"(25+8+3)*(5+8+3)", " 576"},
        {"2+3", " 5"},
        {"( 2 + 3 )", " 5"},
        {"(2^10)", " 1024"},
        {"(10/4)", " 2.5"},
        {"(1/3)", " 0.3333"},
        {"(1-5)", " -4"},
        {"(1e10*1e10+1)", " 1E+20"},
        {"(1/0)", "Infinity"},
        {"(-1/0)", "-Infinity"},
        {"(0/0)", "Undefined"},
        {"(log0)", "-Infinity"},
        // Too short: stays as typed.
        {"(2)", "(2)"},
        {"12", "12"},
        // Does not reduce (an extra closing bracket): stays as typed, never hangs.
        {"(2+3))", "(2+3))"},
        {"(5))", "(5))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(QString::fromLatin1(c.text)).trimmed(), QString::fromLatin1(c.answer).trimmed()) << c.text;
}

// A text that is no expression is named for what is wrong with it, where the step-by-step
// rewriting would make up a value from its readable parts ("(3*(2+" gave 6).
TEST(Evaluator, MalformedExpressionsAreNamed)
{
    for (const MalformedExpression& c : kMalformedExpressions)
        EXPECT_EQ(CalcProblem(QString::fromLatin1(c.text)), QString::fromLatin1(c.problem)) << c.text;
    // Without brackets, as the calculator takes them.
    const Case bare[] = {
        {"3*(2+", "a number is missing after \"+\""},
        {"2+*3", "a number is missing between \"+\" and \"*\""},
        {"5 5", "an operator is missing between \"5\" and \"5\""},
        {"abc", "\"abc\" is not a number, an operator or a function"},
        {"2e", "\"e\" is not a number, an operator or a function"},
        {"  ", "there is nothing to work out"},
    };
    for (const Case& c : bare) EXPECT_EQ(CalcProblem(QString::fromLatin1(c.text)), QString::fromLatin1(c.answer)) << c.text;
}

// Every form the steps work out is an expression: signs after operators, exponents with their
// signs, functions of functions, "pi" written into a number, blanks between the items.
TEST(Evaluator, WellFormedExpressionsHaveNoProblem)
{
    for (const char* text : {"(2+3*4)", "2+3", "( 2 + 3 )", "(1+2*-3)", "(-2^2)", "(1e-2*100+1E+20)", "(1d2)",
                             "(sincos0)", "(sin-30)", "-sin(30)", "(2pi)", "(PI*1)", "(25+8+3)*(5+8+3)", "(.5+5.)",
                             "(tan90)", "((1+2)*3)", "12"})
        EXPECT_EQ(CalcProblem(QString::fromLatin1(text)), QString()) << text;
}

TEST(Evaluator, TangentOfNinetyIsLargeNotAnError)
{
    const double v = Evaluate(QStringLiteral("(tan90)")).toDouble();
    EXPECT_GT(v, 5.6e12);
    EXPECT_LT(v, 5.8e12);
}

TEST(Evaluator, StepsRewriteTheTextWhereTheOperationStands)
{
    // The second bracket's first step is written in its own place; the first bracket keeps its
    // text untouched.
    QString expr = QStringLiteral("(25+8+3)*(5+8+3)");
    QString inner;
    double value = 0;
    int more = 0;
    CalcInnermost(inner, expr, value, more);
    EXPECT_EQ(inner, QStringLiteral("5+8+3)"));
    EXPECT_EQ(expr, QStringLiteral("(25+8+3)*(13+3)"));
    EXPECT_EQ(value, 13);
    EXPECT_EQ(more, 1);

    // A product before the sum that stands before it: only the product's text is rewritten.
    expr = QStringLiteral("(2+3*4)");
    CalcInnermost(inner, expr, value, more);
    EXPECT_EQ(expr, QStringLiteral("(2+12)"));
    CalcInnermost(inner, expr, value, more);
    EXPECT_EQ(expr, QStringLiteral("14"));

    // A lone number in brackets loses them; a bare number is the end.
    expr = QStringLiteral("(4)");
    CalcInnermost(inner, expr, value, more);
    EXPECT_EQ(expr, QStringLiteral("4"));
    expr = QStringLiteral("8");
    CalcInnermost(inner, expr, value, more);
    EXPECT_EQ(more, 0);
    EXPECT_EQ(value, 8);
}

TEST(Evaluator, ReplaceGoesOnAfterEachReplacement)
{
    QString text = QStringLiteral("pi+pi");
    CalcReplace(text, QStringLiteral("pi"), QStringLiteral("3.14159265359"));
    EXPECT_EQ(text, QStringLiteral("3.14159265359+3.14159265359"));
    // A replacement holding its own search text is made once per occurrence.
    text = QStringLiteral("aXa");
    CalcReplace(text, QStringLiteral("a"), QStringLiteral("aa"));
    EXPECT_EQ(text, QStringLiteral("aaXaa"));
}

TEST(Evaluator, CompanionWritesPrintedFormUnrounded)
{
    EXPECT_EQ(Evaluate(QStringLiteral("(1/3)"), CalcStyle::Companion), QStringLiteral(" .333333333333333"));
    EXPECT_EQ(Evaluate(QStringLiteral("(2+3*4)"), CalcStyle::Companion), QStringLiteral(" 14"));
}

} // namespace
} // namespace qb
