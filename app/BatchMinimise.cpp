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
#include "model/Globals.h"
#include "platform/Files.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "model/StartupState.h"
#include "platform/Today.h"

#include <QDate>

namespace qb {

namespace {

QString ListPath() { return ProgDrive + ProgFolder + QStringLiteral("\\QlbxMinLog.dat"); }

// The last log of the list: its last item naming a path inside the program folder.
QString LastLog()
{
    const QString list = ListPath();
    if (!plat::FileExists(list))
        return QString();
    const QString folder = (ProgFolder + QStringLiteral("\\")).toLower();
    QString last;
    for (const QString& line : plat::ReadAllLines(list))
        for (const QString& raw : line.split(QLatin1Char(','))) {
            QString item = raw.trimmed();
            if (item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"')) && item.size() >= 2)
                item = item.mid(1, item.size() - 2);
            if (item.toLower().contains(folder) && item.size() > 8)
                last = item;
        }
    return last;
}

} // namespace

QString MinLogPath(const QString& selector)
{
    const QString word = selector.trimmed();
    const QString lower = word.toLower();
    if (lower == QLatin1String("lastlog")) {
        const QString last = LastLog();
        if (!last.isEmpty())
            return last;
    } else if (lower != QLatin1String("newlog")) {
        // A name, never a path: a separator or a parent reference would write outside the program
        // folder.
        if (word.isEmpty() || word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\')) ||
            word.contains(QLatin1Char(':')) || word.contains(QLatin1String("..")))
            return QString();
        return ProgDrive + ProgFolder + QStringLiteral("\\") + word + QStringLiteral(".log");
    }
    return ProgDrive + ProgFolder + QStringLiteral("\\QlbxMin") + plat::Today().toString(QStringLiteral("MMddyyyy")) +
           QStringLiteral(".log");
}

QString MinLogRecord()
{
    const MinimiserState& m = MinSt();
    const bool aborted = EnergySt().MinResult == QLatin1String("Aborted") || StopReq == StopRequest::Yea;
    double change = m.FinalStrainE - EnergySt().StartStrainE;
    if (std::fabs(change) <= TolE5)
        change = 0;
    QString sign;
    if (EnergySt().MinResult == QLatin1String("Successful"))
        sign = change > 0 ? QStringLiteral(" + ") : change == 0 ? QStringLiteral(" = ") : QStringLiteral(" - ");
    QString status = plat::Str(m.MinTotalCycles) + QStringLiteral(" Cycles");
    if (aborted)
        status += QStringLiteral(" Aborted");
    QString file = MolFile(1);
    if (file.size() < 10)
        file = CmdArgs(1);
    return plat::WriteRecordText({file, RoundedTo(EnergySt().StartStrainE, 4), RoundedTo(m.FinalStrainE, 4),
                                  RoundedTo(change, 5), sign, status, EnergySt().MinSeconds, FormulaA});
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
    if (log.compare(LastLog(), Qt::CaseInsensitive) != 0) {
        plat::OpenFile list(ListPath(), plat::OpenMode::Append);
        plat::Print(list, {log});
    }

    EnergySt().StartStrainE = m.FinalStrainE = 0;
    m.MinTotalCycles = 0;
    EnergySt().MinSeconds = 0;
    EnergySt().MinResult.clear();
    double energy = 0;
    try {
        MinimizeMol(energy);
    } catch (const EnergyRecovery&) {
        // An evaluation that failed ends the run as aborted; the structure is not saved.
        EnergySt().MinResult = QStringLiteral("Aborted");
        m.FinalStrainE = 0;
    }
    if (m.FinalStrainE == 0 && EnergySt().StartStrainE == 0)
        EnergySt().MinResult = QStringLiteral("Aborted");
    const bool aborted = EnergySt().MinResult == QLatin1String("Aborted") || StopReq == StopRequest::Yea;
    CurMol = 1;
    double change = m.FinalStrainE - EnergySt().StartStrainE;
    if (std::fabs(change) <= TolE5)
        change = 0;
    // The run's last energy report pressed the energy panel's LOG and Stop, as a batch run does,
    // and its loops are over: left standing, that stop ended the save's energy sweep before it
    // began, and the saved file stored 0 as its energy.
    if (MinLoopStatus == MinLoop::Stop)
        MinLoopStatus = MinLoop::Nay;
    if (!aborted && change < 0)
        SaveStr(AsvMode, NumMols == 2 ? 0 : 1);
    const QString record = MinLogRecord();
    {
        plat::OpenFile out(log, plat::OpenMode::Append);
        plat::PrintNoNewLine(out, record + QStringLiteral("\r\n"));
    }
    // Whoever started the run from a shell learns its outcome and where the record went.
    QString file = MolFile(1).isEmpty() ? CmdArgs(1) : MolFile(1);
    // One blank before each number, whatever its size: the message form gives numbers of 1 and
    // above a second blank, which a shell reader splitting the line on blanks would trip on.
    const auto number = [](double e) { return QStringLiteral(" ") + plat::Trim(NumToStr(RoundedTo(e, 4))); };
    plat::OutputStreamLine(plat::HostPath(file) + QStringLiteral(": start energy") + number(EnergySt().StartStrainE) +
                           QStringLiteral(", final energy") + number(m.FinalStrainE) + QStringLiteral(", ") +
                           plat::Trim(plat::Str(m.MinTotalCycles)) + QStringLiteral(" cycles") +
                           (aborted ? QStringLiteral(" (aborted)") : QString()) + QStringLiteral(", log ") + plat::HostPath(log));
    WaitForUser(QString(), 50);
    NoTidy = 1;
    ExitProg();
}

} // namespace qb
