#include "environment/Environment.h"
#include "environment/EnvironmentState.h"
#include "environment/WebUpdate.h"

#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "dialogue/Ask.h"
#include "dialogue/DialogueState.h"
#include "model/Evaluator.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace qb {

void SetDispCodes(const QString& code)
{
    AutoSize = ShowSymbols = StartMoveWin = MarkDihed = AutoTempFile = ColourStyle =
        ShowNumbers = CovRadMode = BeginnerMode = ShowHydrogens = ShowCharges = AudioOn = Yea;
    DelocDetect = DelocMode::Yea;
    struct Off {
        QChar letter;
        YesNo* flag;
    };
    const Off offs[] = {
        {QLatin1Char('s'), &AutoSize},      {QLatin1Char('z'), &ShowCharges},
        {QLatin1Char('c'), &ColourStyle},   {QLatin1Char('w'), &ShowSymbols},
        {QLatin1Char('n'), &ShowNumbers},   {QLatin1Char('v'), &CovRadMode},
        {QLatin1Char('m'), &BeginnerMode},  {QLatin1Char('h'), &ShowHydrogens},
        {QLatin1Char('q'), &StartMoveWin},  {QLatin1Char('t'), &AutoTempFile},
        {QLatin1Char('p'), &AudioOn},
    };
    for (const Off& o : offs)
        if (code.contains(o.letter)) *o.flag = Nay;
    if (code.contains(QLatin1Char('d'))) DelocDetect = DelocMode::Nay;
    if (code.contains(QLatin1Char('#'))) DelocDetect = DelocMode::Auto;
    if (code.contains(QLatin1Char('1'))) BondPattern = QStringLiteral("ta"), BondPatternNum = 0;
    if (code.contains(QLatin1Char('l'))) BondPattern = QStringLiteral("tb"), BondPatternNum = 1;
    if (code.contains(QLatin1Char('L'))) BondPattern = QStringLiteral("tc"), BondPatternNum = 2;
    DelocDetectDef = DelocDetect;
}

void MakeUacTasks()
{
    // Windows' elevation tasks have no counterpart here. The version and task-list queries are
    // asked as the start-up asks them, so they are recorded like every translated command line,
    // and translate to nothing: no task list comes back, and no task is made.
    const QString scratch = ProgDrive + ProgFolder + QStringLiteral("\\corvaneuacstat.txt");
    plat::Shell(QStringLiteral("cmd /c ver >> ") + scratch, 0);
    plat::Shell(QStringLiteral("cmd /c schtasks /query >> ") + scratch, 0);
}

} // namespace qb
