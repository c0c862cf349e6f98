#pragma once
// The calculator window "The Calculator": an arithmetic expression in brackets evaluated by the
// program's one evaluator (the companion's form: unrounded answers, no operator precedence), a
// stored value, ten stored equations that can be recalled and edited, "v?" variables asked for,
// help, and a step trace.
#include "companion/tools/UtilsWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <array>

namespace qb::tools {

class CalculatorWindow : public QWidget {
public:
    CalculatorWindow();
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label11;
    QLineEdit* Text1;
    QPushButton* Command1;         // "Calculate"
    ToolLabel* Label3;             // "Store Value"
    ToolLabel* Label6;             // "Recall Value"
    ToolLabel* Label4;             // "Store Equation"
    ToolLabel* Label7;             // "Recall Equation"
    ToolLabel* Label8;             // "Clear"
    ToolLabel* Label5;             // "Help"
    ToolLabel* Label10;            // "Trace"
    ToolLabel* Label9;             // "EXIT"
    std::array<QLabel*, 5> Out{};  // Label13 .. Label17
    QListWidget* List1;
    QLabel* Label12;               // the prompt
    QLineEdit* Text2;              // its answer
    QPushButton* Command2;         // "O K"

    void Calculate();
    // Evaluates CalcExpr and shows "The Answer is " and the answer in Label13.
    void Evaluate();

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Flash(QLabel* button, int from = 12, int to = 14);
    void ClearOutput();
    // Shows the prompt and waits for the answer through "O K" ("EXIT" for an empty one).
    QString Prompt(const QString& question);
    void ShowPrompt(bool on);
    // Replaces every "v?" variable of CalcVarExpr by the typed values into CalcExpr.
    void ReplaceVariables();
    void RecallEquation();
    void FillList();
};

// The 16-colour palette entries the window uses (12 light red, 13 light magenta, 14 light yellow).
QColor PaletteColour(int index);

CalculatorWindow* ShowCalculator(bool modal);

} // namespace qb::tools
