// Services of other tools that the dialogue reaches, one door each: the I/O BOX expression
// evaluator (the model's own, called directly), the setting commands, the molecule-log keyword
// question and the transition-state review state.
#include "dialogue/DialogueServices.h"

#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/Evaluator.h"

namespace qb {

void EvaluateHint(QString& expr) { CalcEvaluate(1, expr, CalcEquations); }

void RunSettingCommand(const QString& line)
{
    HooksSt().SetEnvVars(line);
}

void AskMolLogKeywords()
{
    if (HooksSt().UpdtMolLogKW) HooksSt().UpdtMolLogKW();
}

bool TsBondingUncertain() { return HooksSt().TsBondingUncertain(); }

} // namespace qb
