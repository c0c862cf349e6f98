// The batch minimisation run ("corvane FILE minx t m LOG"): minimise without prompts, save the
// structure when its energy fell, append one record to the minimisation log and end the program.
// The companion's batch tool starts the modeller this way for many files and reads the logs.
#include "app/BatchMinimise.h"

#include "app/LoadStructure.h"
#include "app/SaveStructure.h"
#include "app/ShutDown.h"
#include "dialogue/Answers.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "energy/Minimise.h"
#include "environment/MinimisationLog.h"
#include "model/Globals.h"
#include "platform/Files.h"
#include "platform/Console.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "model/StartupState.h"
#include "platform/Today.h"
#include "ui/MinQuestions.h"

#include <QDate>

namespace qb {

QString MinLogPath(const QString& selector) { return minlog::LogPath(ProgRoot(), selector); }

minlog::Record MinLogRecord(const MinOutcome& outcome)
{
    const MinimiserState& m = MinSt();
    const bool aborted = outcome.result == QLatin1String("Aborted") || StopReq == StopRequest::Yea;
    QString file = MolFile(1);
    if (file.size() < 10)
        file = CmdArgs(1);
    return minlog::RunRecord(file, EnergySt().StartStrainE, m.FinalStrainE, outcome.cycles,
                             outcome.result == QLatin1String("Successful"), aborted, outcome.seconds, FormulaA);
}

void BatchMinLog()
{
    MinimiserState& m = MinSt();
    WaitForUser(QString(), 50);
    const QString log = MinLogPath(CmdArgs(5));
    if (log.isEmpty()) {
        // Nothing is minimised, saved or logged under a refused name.
        SetCtlText(IOCtl::Label1, QStringLiteral("The minimization log name must not contain a path: ") + CmdArgs(5));
        NoTidy = 1;
        ExitProg();
        return;
    }
    minlog::ListLog(ProgRoot(), log);

    EnergySt().StartStrainE = m.FinalStrainE = 0;
    m.MinTotalCycles = 0;
    EnergySt().MinSeconds = 0;
    EnergySt().MinResult.clear();
    double energy = 0;
    MinOutcome outcome;
    try {
        outcome = MinimiseHere(energy);
    } catch (const EnergyRecovery&) {
        // An evaluation that failed ends the run as aborted; the structure is not saved.
        outcome = {.result = QStringLiteral("Aborted"), .seconds = EnergySt().MinSeconds, .cycles = m.MinTotalCycles};
        m.FinalStrainE = 0;
    }
    if (m.FinalStrainE == 0 && EnergySt().StartStrainE == 0)
        outcome.result = QStringLiteral("Aborted");
    // The record and the panel tell the run's outcome.
    EnergySt().MinResult = outcome.result;
    const bool aborted = outcome.result == QLatin1String("Aborted") || StopReq == StopRequest::Yea;
    CurMol = 1;
    double change = m.FinalStrainE - EnergySt().StartStrainE;
    if (std::fabs(change) <= TolE5)
        change = 0;
    // The run's last energy report pressed the energy panel's LOG and Stop, as a batch run does,
    // after its loops: that stop went to no run, so the save's energy sweep runs whole.
    if (!aborted && change < 0)
        SaveStr(AsvMode, NumMols == 2 ? 0 : 1);
    // A record that cannot be written is said on the error stream; the companion's batch tool
    // gives the run its aborted record then.
    if (!minlog::AppendRecord(log, MinLogRecord(outcome)))
        plat::ErrorStreamNote(QStringLiteral("Corvane - Information"),
                              QStringLiteral("The minimization log cannot be written: ") + plat::HostPath(log));
    // Whoever started the run from a shell learns its outcome and where the record went.
    QString file = MolFile(1).isEmpty() ? CmdArgs(1) : MolFile(1);
    // One blank before each number, whatever its size: the message form gives numbers of 1 and
    // above a second blank, which a shell reader splitting the line on blanks would trip on.
    const auto number = [](double e) { return QStringLiteral(" ") + plat::Trim(NumToStr(RoundedTo(e, 4))); };
    plat::OutputStreamLine(plat::HostPath(file) + QStringLiteral(": start energy") + number(EnergySt().StartStrainE) +
                           QStringLiteral(", final energy") + number(m.FinalStrainE) + QStringLiteral(", ") +
                           plat::Trim(plat::Str(outcome.cycles)) + QStringLiteral(" cycles") +
                           (aborted ? QStringLiteral(" (aborted)") : QString()) + QStringLiteral(", log ") + plat::HostPath(log));
    WaitForUser(QString(), 50);
    NoTidy = 1;
    ExitProg();
}

} // namespace qb
