/*
 * Runs the calculator window. Calculate lower-cases the typed text, puts it in slot 0 of the
 * equation list, has ReplaceVariables ask for any variables and hands the result to Evaluate,
 * which shows the answer or the fault in Out[0]. The methods pass expressions to each other
 * through ToolsSt(), so CalcVarExpr or CalcExpr must be set before the method that reads it is
 * called. Questions and list picks are waited for inside the asking method: the click handlers
 * fill CalcPromptAnswer or CalcPicked, and the waiting loop sees the change.
 */
#include "companion/tools/Calculator.h"

#include "companion/tools/ToolWidgets.h"
#include "companion/tools/ToolsState.h"
#include "model/Evaluator.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace qb::tools {

namespace {

void Paint(QLabel* l, int colour) { PaintBackground(l, PaletteColour(colour)); }

// Looks for a digit from 1 to 9 in the text without its last two characters: "12+3" is searched as
// "12" and passes, "0+5" as "0" and does not. Calculate tests the length first.
bool HasDigitBeforeLastTwo(const QString& t)
{
    const QString head = t.left(t.size() - 2);
    for (const QChar c : head)
        if (c >= u'1' && c <= u'9') return true;
    return false;
}

QString FaultText(CalcFault f)
{
    switch (f) {
    case CalcFault::DivisionByZero: return QStringLiteral("Division by zero");
    case CalcFault::Overflow: return QStringLiteral("Overflow");
    case CalcFault::Undefined: return QStringLiteral("Undefined");
    case CalcFault::None: break;
    }
    return {};
}

} // namespace

QColor PaletteColour(int index)
{
    switch (index) {
    case 12: return QColor(255, 85, 85);
    case 13: return QColor(255, 85, 255);
    case 14: return QColor(255, 255, 85);
    default: return QColor(0, 0, 0);
    }
}

CalculatorWindow::CalculatorWindow()
{
    setObjectName(QStringLiteral("CalcxForm"));
    setWindowTitle(QStringLiteral("The Calculator"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("The Scientific Calculator and Math Expression Evaluator"), this);
    Label2 = new QLabel(QStringLiteral("pi  ( )  ^  *  /  +  -  sin  tan  cos  atn  log"), this);
    Label11 = new QLabel(QStringLiteral("Math Equation"), this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("Calculate"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label11, Text1, Command1}) lay->addWidget(w);
    auto* grid = new QGridLayout;
    const auto button = [&](const char* text, int row, int col) {
        auto* l = new ToolLabel(QString::fromLatin1(text), this);
        grid->addWidget(l, row, col);
        return l;
    };
    Label3 = button("Store Value", 0, 0);
    Label6 = button("Recall Value", 0, 1);
    Label4 = button("Store Equation", 1, 0);
    Label7 = button("Recall Equation", 1, 1);
    Label8 = button("Clear", 2, 0);
    Label5 = button("Help", 2, 1);
    Label10 = button("Trace", 3, 0);
    Label9 = button("EXIT", 3, 1);
    lay->addLayout(grid);
    for (int i = 0; i < 5; ++i) {
        Out[i] = new QLabel(this);
        Out[i]->setObjectName(QStringLiteral("Label%1").arg(13 + i));
        lay->addWidget(Out[i]);
    }
    List1 = new QListWidget(this);
    Label12 = new QLabel(this);
    Text2 = new QLineEdit(this);
    Command2 = new QPushButton(QStringLiteral("O K"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{List1, Label12, Text2, Command2}) lay->addWidget(w);

    connect(Command1, &QPushButton::clicked, this, &CalculatorWindow::Calculate);
    connect(Text1, &QLineEdit::returnPressed, this, &CalculatorWindow::Calculate);
    // textEdited comes from typing, not from setText, so "Store Equation" disappears once the user
    // changes the text that slot 0 was taken from, but not when the program writes the text
    // itself.
    connect(Text1, &QLineEdit::textEdited, this, [this] { Label4->hide(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        const QString a = Text2->text().trimmed();
        // Prompt goes on waiting while the answer is empty, so an empty entry has to be passed on
        // as "EXIT".
        ToolsSt().CalcPromptAnswer = a.isEmpty() ? QStringLiteral("EXIT") : a;
        Text2->clear();
    });
    connect(Text2, &QLineEdit::returnPressed, Command2, &QPushButton::click);
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // The row serves as the slot number because FillList adds slots 0 to 10 in order. Picking
        // an empty slot leaves the wait in RecallEquation running.
        ToolsSt().CalcPicked = ToolsSt().CalcEquations(List1->row(it));
    });
    Label3->onClick = [this] {
        Flash(Label3);
        // Evaluate sets CalcLastAnswer only when it gets a number, so after a faulty expression
        // this stores the answer before it.
        ToolsSt().CalcStoredValue = ToolsSt().CalcLastAnswer;
    };
    Label6->onClick = [this] {
        Flash(Label6);
        ClearOutput();
        Out[0]->setText(plat::Str(ToolsSt().CalcStoredValue));
    };
    Label4->onClick = [this] {
        Flash(Label4);
        ToolsState& ts = ToolsSt();
        // Slots 1 to 10 are filled in turn: after 3 comes 4, after 10 comes 1 again, whose
        // equation is then overwritten. Slot 0 keeps the last calculated expression and is what
        // gets copied.
        ts.CalcEqIndex = ts.CalcEqIndex >= 10 ? 1 : ts.CalcEqIndex + 1;
        ts.CalcEquations(ts.CalcEqIndex) = ts.CalcEquations(0);
        FillList();
    };
    Label7->onClick = [this] { RecallEquation(); };
    Label8->onClick = [this] {
        Flash(Label8);
        ClearOutput();
        Text1->clear();
        Text1->setFocus();
    };
    Label5->onClick = [this] {
        Flash(Label5, 14, 12);
        Out[0]->setText(QStringLiteral("Brackets are worked out first, the innermost first; within a bracket, functions, then powers (^),"));
        Out[1]->setText(QStringLiteral("then products and quotients (* /), then sums and differences (+ -), each from left to right."));
        Out[2]->setText(QStringLiteral("A function takes the number or bracket after it (sin30).  Replacable variables must have form 'V?',"));
        Out[3]->setText(QStringLiteral("where '?' is any single alphanumeric character."));
    };
    Label10->onClick = [this] {
        Flash(Label10);
        ToolsState& ts = ToolsSt();
        ts.CalcTrace = ts.CalcTrace == QLatin1String("T") ? QStringLiteral("F") : QStringLiteral("T");
        // Flash leaves the label in colour 14, so the colour for the switch has to be set after
        // it: 12 while the trace is on.
        Paint(Label10, ts.CalcTrace == QLatin1String("T") ? 12 : 14);
    };
    Label9->onClick = [this] {
        Flash(Label9, 14, 12);
        close();
    };
    FillList();
}

// Puts the window back in its starting state at each show event. The trace colour comes from
// ToolsSt(), because the switch is kept there and not in the window.
void CalculatorWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Paint(Label1, 13);
    Paint(Label2, 12);
    for (QLabel* b : {Label3, Label6, Label4, Label7, Label8, Label5}) Paint(b, 14);
    Paint(Label10, ToolsSt().CalcTrace == QLatin1String("T") ? 12 : 14);
    Paint(Label9, 12);
    List1->hide();
    Label4->hide();
    ShowPrompt(false);
    Text1->clear();
    ClearOutput();
}

void CalculatorWindow::mousePressEvent(QMouseEvent* e)
{
    ClearOutput();
    QWidget::mousePressEvent(e);
}

void CalculatorWindow::Flash(QLabel* button, int from, int to)
{
    Paint(button, from);
    button->repaint();
    plat::PauseMs(250);
    Paint(button, to);
    button->repaint();
}

void CalculatorWindow::ClearOutput()
{
    for (QLabel* l : Out) l->clear();
}

void CalculatorWindow::ShowPrompt(bool on)
{
    Label12->setVisible(on);
    Text2->setVisible(on);
    Command2->setVisible(on);
}

// Waits until the "O K" handler fills CalcPromptAnswer or the window is no longer visible; the
// second case also returns "EXIT". Callers must make the prompt visible with ShowPrompt(true)
// beforehand.
QString CalculatorWindow::Prompt(const QString& question)
{
    ToolsState& ts = ToolsSt();
    Label12->setText(question);
    // An answer left from the question before would end the wait at once.
    ts.CalcPromptAnswer.clear();
    Text2->setFocus();
    plat::EventWait wait(-1);
    while (ts.CalcPromptAnswer.isEmpty() && isVisible()) wait.next();
    return ts.CalcPromptAnswer.isEmpty() ? QStringLiteral("EXIT") : ts.CalcPromptAnswer;
}

void CalculatorWindow::Calculate()
{
    ToolsState& ts = ToolsSt();
    ClearOutput();
    const QString t = Text1->text().trimmed();
    if (t.size() <= 2 || !HasDigitBeforeLastTwo(t)) {
        // Such a text is not worked out; when it is no expression at all, the window says why.
        // Variables ("va") stand for numbers still to be asked, so a text with them is left alone.
        if (!t.contains(u'v', Qt::CaseInsensitive)) {
            const QString problem = CalcProblem(t);
            if (!t.isEmpty() && !problem.isEmpty()) Out[0]->setText(CalcProblemMessage(t, problem));
        }
        return;
    }
    ts.CalcExpr = t.toLower();
    Text1->setText(ts.CalcExpr);
    // Slot 0 takes the expression before the variables are replaced, so an equation stored from it
    // asks for them again when recalled.
    ts.CalcEquations(0) = ts.CalcExpr;
    Label4->show();
    if (ts.CalcExpr.contains(u'v')) {
        ts.CalcVarExpr = ts.CalcExpr;
        ReplaceVariables();
    }
    Evaluate();
    Text1->setFocus();
}

// Takes the expression from CalcVarExpr and leaves the result in CalcExpr and Text1, without
// evaluating it. Each pass asks for the leftmost variable: "va*2+vb" asks for "va", and the answer
// 3 gives "3*2+vb", so "vb" comes next.
void CalculatorWindow::ReplaceVariables()
{
    ToolsState& ts = ToolsSt();
    ts.CalcWorkExpr = ts.CalcVarExpr;
    ts.CalcVarExpr.clear();
    ShowPrompt(true);
    Text2->clear();
    for (;;) {
        ts.CalcWorkExpr = ts.CalcWorkExpr.toLower();
        Text1->setText(ts.CalcWorkExpr);
        const int at = ts.CalcWorkExpr.indexOf(u'v');
        if (at < 0 || !isVisible()) break;
        const QString variable = ts.CalcWorkExpr.mid(at, 2);
        QString answer = Prompt(QStringLiteral("Replace variable ") + variable + QStringLiteral(" with"));
        // A variable left without an answer counts as zero, so the loop moves on instead of asking
        // for it again; "va+2" becomes " 0+2".
        if (answer == QLatin1String("EXIT")) answer = QStringLiteral(" 0");
        CalcReplace(ts.CalcWorkExpr, variable, answer);
    }
    ts.CalcExpr = ts.CalcWorkExpr;
    ts.CalcWorkExpr.clear();
    Label12->clear();
    Text2->clear();
    ShowPrompt(false);
}

void CalculatorWindow::Evaluate()
{
    ToolsState& ts = ToolsSt();
    const QString text = ts.CalcExpr;
    QString answer;
    const auto trace = [this, &ts](const QString& step) {
        if (ts.CalcTrace != QLatin1String("T")) return;
        // The steps scroll upwards: each line takes the text of the one below it, and the newest
        // step goes into Out[4] and stays readable for two seconds.
        for (int i = 0; i < 4; ++i) Out[i]->setText(Out[i + 1]->text());
        Out[4]->setText(step);
        repaint();
        plat::PauseMs(2000);
    };
    // An expression that cannot be worked out gets no answer but what is wrong with it.
    const QString problem = CalcProblem(text);
    if (!problem.isEmpty()) {
        Out[0]->setText(CalcProblemMessage(text, problem));
        for (int i = 1; i <= 3; ++i) Out[i]->clear();
        return;
    }
    const CalcRun run = CalcReduce(text, CalcStyle::Companion, trace);
    if (run.fault != CalcFault::None) {
        // The window stays open and says what went wrong.
        answer = FaultText(run.fault);
    } else if (!run.reduced) {
        answer = text;
    } else {
        ts.CalcLastAnswer = run.value;
        answer = plat::Str(run.value);
    }
    Out[0]->setText(QStringLiteral("The Answer is ") + answer);
    for (int i = 1; i <= 3; ++i) Out[i]->clear();
}

void CalculatorWindow::FillList()
{
    List1->clear();
    for (int i = 0; i <= 10; ++i) List1->addItem(ToolsSt().CalcEquations(i));
}

// Lets the user pick a listed equation and change it, and leaves the result in Text1 and CalcExpr
// for "Calculate"; nothing is evaluated here. It returns without touching the text when slot 0 is
// empty, when a minute passes without a pick, or when the window goes away.
void CalculatorWindow::RecallEquation()
{
    ToolsState& ts = ToolsSt();
    if (ts.CalcEquations(0).isEmpty()) return;
    Flash(Label7);
    ClearOutput();
    FillList();
    List1->show();
    List1->setFocus();
    ts.CalcPicked.clear();
    {
        // The user's pick, not a pause: a minute whatever the wait scale.
        plat::EventWait wait(60000);
        while (ts.CalcPicked.isEmpty() && isVisible() && wait.next()) {
        }
    }
    List1->hide();
    if (ts.CalcPicked.isEmpty() || !isVisible()) return;
    if (ts.CalcPicked.contains(u'v')) {
        ts.CalcVarExpr = ts.CalcPicked;
        ReplaceVariables();
        return;
    }
    ts.CalcEditExpr = ts.CalcPicked;
    ShowPrompt(true);
    // Each round asks what to replace and with what: for "3*(4+5)", "4" and then "7" give
    // "3*(7+5)". "EXIT" or an empty entry at the first question ends the editing; at the second it
    // drops that replacement and starts a new round.
    for (;;) {
        Text1->setText(ts.CalcEditExpr);
        const QString what = Prompt(QStringLiteral("Which entity in equation to replace"));
        if (what == QLatin1String("EXIT") || !isVisible()) break;
        const QString with = Prompt(QStringLiteral("Replace ") + what + QStringLiteral(" with"));
        Label12->clear();
        if (with == QLatin1String("EXIT")) continue;
        CalcReplace(ts.CalcEditExpr, what, with);
    }
    ts.CalcExpr = ts.CalcEditExpr;
    Text1->setText(ts.CalcEditExpr);
    Label12->clear();
    Text2->clear();
    ShowPrompt(false);
}

CalculatorWindow* ShowCalculator(bool modal) { return ShowToolWindow<CalculatorWindow>(modal); }

} // namespace qb::tools
