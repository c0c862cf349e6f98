// The calculator window as a user works it: typed expressions and their answers (products and
// quotients before sums and differences, the companion's slightly short pi in the degree factor), the variable prompt, the
// faults that leave the window open, the equation memory that cycles, help and the trace.
#include "ToolsFixture.h"

#include "companion/tools/Calculator.h"
#include "harness/MalformedExpressions.h"

using namespace qb::tools;

namespace {

class Calculator : public ToolsFixture {
protected:
    CalculatorWindow* Open() { return ShowCalculator(false); }
    // Types the expression and calculates; `answers` go into the prompt box as they are asked for.
    QString Calc(CalculatorWindow* w, const QString& expr, const QStringList& answers = {})
    {
        for (const QString& a : answers) Answer(w, QString(), a);
        w->Text1->setText(expr);
        w->Command1->click();
        return w->Out[0]->text();
    }
    // Answers the prompt (any prompt when `question` is empty) once it waits.
    void Answer(CalculatorWindow* w, const QString& question, const QString& answer)
    {
        WhenAsked(
            [w, question] {
                return w->Text2->isVisible() && qb::tools::ToolsSt().CalcPromptAnswer.isEmpty() &&
                       !w->Label12->text().isEmpty() && (question.isEmpty() || w->Label12->text() == question);
            },
            [w, answer, this] {
                prompts_ << w->Label12->text();
                w->Text2->setText(answer);
                w->Command2->click();
            });
    }
    QStringList prompts_;
};

TEST_F(Calculator, AnswersTypedExpressions)
{
    const struct {
        const char* expr;
        QStringList answers;
        const char* shown;
    } cases[] = {
        {"(3*va)", {"2"}, "The Answer is  6"},
        {"(2+3*4)", {}, "The Answer is  14"},
        {"(12.011*6+1.008*6)", {}, "The Answer is  78.114"},
        {"2+3*4", {}, "The Answer is  14"},
        {"(sin30)", {}, "The Answer is  .50000000000003"},
        {"((1+2)*3)", {}, "The Answer is  9"},
        {"(2*-3)", {}, "The Answer is -6"},
        {"(1/0)", {}, "The Answer is Division by zero"},
        {"(1e300*1e300)", {}, "The Answer is Overflow"},
        {"(1*(log0))", {}, "The Answer is Undefined"},
        {"(va*3)", {}, ""}, // no digit 1 to 9 before the last two characters
        {"(pi)", {}, ""},
    };
    CalculatorWindow* w = Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("The Calculator"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_EQ(Calc(w, QString::fromLatin1(c.expr), c.answers), QString::fromLatin1(c.shown));
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(prompts_, QStringList{"Replace variable va with"});
    EXPECT_DOUBLE_EQ(ToolsSt().CalcLastAnswer, -6); // a fault leaves the last answer as it was
}

// An expression that cannot be worked out gets no answer but a line naming what is wrong: typed
// with brackets or without, and also a text with no digit at all.
TEST_F(Calculator, MalformedExpressionsSayWhatIsWrong)
{
    std::vector<MalformedExpression> cases(std::begin(kMalformedExpressions), std::end(kMalformedExpressions));
    cases.insert(cases.end(), {{"3*(2+", "a number is missing after \"+\""},
                               {"2+*3", "a number is missing between \"+\" and \"*\""},
                               {"5 5", "an operator is missing between \"5\" and \"5\""},
                               {"abc", "\"abc\" is not a number, an operator or a function"}});
    CalculatorWindow* w = Open();
    Calc(w, "(2+5)");
    for (const MalformedExpression& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Calc(w, QString::fromLatin1(c.text)), QString::fromLatin1(c.text) + QStringLiteral(" cannot be worked out: ") +
                                                          QString::fromLatin1(c.problem) + QStringLiteral("."));
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_DOUBLE_EQ(ToolsSt().CalcLastAnswer, 7) << "no made-up value is kept as the last answer";
}

TEST_F(Calculator, StoresValuesAndElevenEquationsCycle)
{
    CalculatorWindow* w = Open();
    EXPECT_FALSE(w->Label4->isVisible());
    Calc(w, "(2+5)");
    EXPECT_TRUE(w->Label4->isVisible());
    w->Label3->onClick(); // store the value 7
    Calc(w, "(1+1)");
    w->Label6->onClick();
    EXPECT_EQ(w->Out[0]->text(), QStringLiteral(" 7"));
    for (int i = 1; i <= 11; ++i) {
        Calc(w, QStringLiteral("(%1+1)").arg(i));
        w->Label4->onClick();
    }
    EXPECT_EQ(ToolsSt().CalcEquations(1), QStringLiteral("(11+1)"));
    EXPECT_EQ(ToolsSt().CalcEquations(2), QStringLiteral("(2+1)"));
    EXPECT_EQ(ToolsSt().CalcEquations(10), QStringLiteral("(10+1)"));

    // A recalled equation is edited: "2" replaced by "5", then EXIT.
    WhenAsked([w] { return w->List1->isVisible(); }, [w] { emit w->List1->itemClicked(w->List1->item(2)); });
    Answer(w, "Which entity in equation to replace", "2");
    Answer(w, "Replace 2 with", "5");
    Answer(w, "Which entity in equation to replace", "");
    w->Label7->onClick();
    EXPECT_TRUE(AllAsked());
    EXPECT_FALSE(w->List1->isVisible());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("(5+1)"));
    w->Command1->click();
    EXPECT_EQ(w->Out[0]->text(), QStringLiteral("The Answer is  6"));
}

TEST_F(Calculator, HelpAndTrace)
{
    CalculatorWindow* w = Open();
    w->Label5->onClick();
    // Brackets are no longer needed around every group: the help says how an expression is read.
    EXPECT_EQ(w->Out[0]->text(),
              QStringLiteral("Brackets are worked out first, the innermost first; within a bracket, functions, then powers (^),"));
    EXPECT_EQ(w->Out[1]->text(),
              QStringLiteral("then products and quotients (* /), then sums and differences (+ -), each from left to right."));
    EXPECT_EQ(w->Out[3]->text(), QStringLiteral("where '?' is any single alphanumeric character."));
    w->Label10->onClick();
    EXPECT_EQ(ToolsSt().CalcTrace, QStringLiteral("T"));
    EXPECT_EQ(w->Label10->palette().color(QPalette::Window), PaletteColour(12));
    Calc(w, "((1+2)*3)");
    EXPECT_EQ(w->Out[0]->text(), QStringLiteral("The Answer is  9"));
    EXPECT_EQ(w->Out[4]->text(), QStringLiteral("9")); // the last step stays in the lowest line
    w->Label10->onClick();
    EXPECT_EQ(w->Label10->palette().color(QPalette::Window), PaletteColour(14));
}

// Clicked with the mouse, the Help and Recall Value buttons leave their lines standing: the click
// is the button's, not a click on the window's background, which clears the lines.
TEST_F(Calculator, ClickedButtonsKeepWhatTheyShow)
{
    CalculatorWindow* w = Open();
    ClickWidget(w->Label5);
    EXPECT_EQ(w->Out[0]->text(),
              QStringLiteral("Brackets are worked out first, the innermost first; within a bracket, functions, then powers (^),"));
    Calc(w, "(2+5)");
    ClickWidget(w->Label3);
    ClickWidget(w->Label6);
    EXPECT_EQ(w->Out[0]->text(), QStringLiteral(" 7"));
    ClickWidget(w);
    EXPECT_TRUE(w->Out[0]->text().isEmpty()) << "a click on the background still clears them";
}

} // namespace
