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

namespace {

QString ProgRoot() { return ProgDrive + ProgFolder; }

// Tells in the I/O BOX that a command is not part of this version (only once the main window
// has been activated, so that start-up stays silent).
void NotInThisVersion(const QString& what)
{
    if (FormActive(1) == 1 && HooksSt().CommandNotBuilt) HooksSt().CommandNotBuilt(what);
}

} // namespace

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

QStringList& SetEnvVarsLog()
{
    return EnvironmentSt().setEnvVarsLog;
}

void SetEnvVars(QString& line)
{
    const QString text = line;
    SetEnvVarsLog() << text;
    const QString command = plat::Trim(text);
    if (command.isEmpty() || !command.contains(QLatin1Char('~'))) {
        line.clear();
        return;
    }
    // A bracket anywhere makes the line a calculator line: the expression is shown with its
    // value, and nothing is listed.
    const int open = command.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const QString expression = command.mid(open);
        QString answer = expression;
        CalcEvaluate(1, answer, CalcEquations);
        Ask({.line1 = expression + QStringLiteral(" = ") + plat::Trim(answer)});
        line.clear();
        return;
    }
    // The settings listing collects one line per command for the whole run.
    if (!ProgDrive.isEmpty()) {
        try {
            plat::OpenFile f(ProgRoot() + QStringLiteral("\\CurrSettings.Dat"), plat::OpenMode::Append);
            plat::Print(f, {plat::Trim(text)});
        } catch (const plat::RtError&) {
            // The listing is informational; a folder that cannot take it changes no setting.
        }
    }
    if (WebBaseSetting(command)) {
        line.clear();
        return;
    }
    NotInThisVersion(QStringLiteral("Setting command ") + plat::Trim(text));
    line.clear();
}

void SetEnvVars(const QString& line)
{
    QString copy = line;
    SetEnvVars(copy);
}

QString MoleculeLogFile() { return ProgRoot() + QStringLiteral("\\molecule.log"); }

void MakeMolLog()
{
    const QString path = MoleculeLogFile();
    if (plat::FileExists(path)) return;
    plat::OpenFile f(path, plat::OpenMode::Output);
    plat::Write(f, {QStringLiteral("File path/Name"), QStringLiteral("Molecule Description"),
                    QStringLiteral("Molecular Formula"), QStringLiteral("Molecular Energy"), plat::DateText()});
}

void MakeUacTasks() {}

void UpdtMolLogKW() { MolLogDesc = QStringLiteral("omitted"); }
void AskMolLogKW(int mode)
{
    Q_UNUSED(mode);
    MolLogDesc = QStringLiteral("omitted");
}
void LookUpMolLog(int index, const QString& mode)
{
    Q_UNUSED(index);
    Q_UNUSED(mode);
}
void WriteMolLog(int mode) { Q_UNUSED(mode); }
void ChkMolLog() {}

void SearchMolLog() { NotInThisVersion(QStringLiteral("Search the Molecule Log")); }
void ViewMolLog() { NotInThisVersion(QStringLiteral("View the Molecule Log")); }

} // namespace qb
