/*
 * Runs the modeller over the .sxs files that match the user's wildcards, one file after another,
 * and reports how many were minimised or aborted. The option buttons write their choices into the
 * shared ToolsSt(), which Start checks and Go reads. The caption of Command1 is the window's
 * state: START, then GO, then WAIT during the run, and START again through StartUp. RunOne judges
 * a run by the records it adds to the log. When a custom log yields files to repeat, RepeatMin
 * gathers them in a temporary folder, the run works there, and CopyBack returns the results.
 */
#include "companion/tools/BatchMin.h"

#include "companion/convert/Companion.h"
#include "companion/convert/ConvertState.h"
#include "companion/tools/ModellerRuns.h"
#include "companion/tools/ToolsState.h"
#include "environment/MinimisationLog.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qb::tools {

using conv::ConvertSt;

namespace {

constexpr QLatin1String kSelect("Select the desired options and then click START");

// A log with no path, a missing one and an unreadable one all count as 0 lines, so RunOne can
// treat each as a log without records.
int LineCount(const QString& file)
{
    if (file.isEmpty() || !plat::FileExists(file)) return 0;
    try {
        return static_cast<int>(plat::ReadAllLines(file).size());
    } catch (const plat::RtError&) {
        return 0;
    }
}

// The folder comes without its last backslash ("C:\a\b.sxs" gives "C:\a"), so callers add one
// before a name.
QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(u'\\')); }
QString NameOf(const QString& path) { return path.mid(path.lastIndexOf(u'\\') + 1); }

// The result goes back over the file it came from when it is newer, a read-only file included.
bool CopyNewer(const QString& from, const QString& to)
{
    try {
        if (plat::FileExists(to)) {
            // A target that is as new as the source or newer is left alone and still counts as
            // success.
            if (plat::FileDateTime(to) >= plat::FileDateTime(from)) return true;
            plat::SetAttr(to, plat::AttrNormal);
        }
        plat::FileCopy(from, to);
        return true;
    } catch (const plat::RtError&) {
        return false;
    }
}

} // namespace

QString MinLogFile(const QString& selector) { return minlog::LogPath(conv::ProgramFolder(), selector); }

BatchMinWindow::BatchMinWindow()
{
    setObjectName(QStringLiteral("QLBXBatchForm1"));
    setWindowTitle(QStringLiteral("QLBXBatch - The Corvane Batch Ops Controller"));
    auto* lay = new QVBoxLayout(this);
    // Entry 0 is a filler, so that a caption has the same index as its button in Option, 1 to 11.
    const char* const captions[] = {"",       "Quick (1)", "Auto (4)", "Thorough (8)", "Rigorous (10)", "Anneal/Special",
                                    "Normal", "Special",   "Static",   "Use the current log", "Use a new, dated, log",
                                    "Use a custom log"};
    Frame1 = new QGroupBox(QStringLiteral("Minimization Cycles"), this);
    Frame2 = new QGroupBox(QStringLiteral("Minimization Mode"), this);
    Frame3 = new QGroupBox(QStringLiteral("Log File Options"), this);
    auto* options = new QHBoxLayout;
    for (QGroupBox* f : {Frame1, Frame2, Frame3}) {
        new QVBoxLayout(f);
        options->addWidget(f);
    }
    lay->addLayout(options);
    Text2 = new QLineEdit(Frame3);
    Text2->setObjectName(QStringLiteral("Text2"));
    for (int i = 1; i <= 11; ++i) {
        // Buttons 1 to 4 set the cycles, 5 to 8 the mode and 9 to 11 the log. Each set has its own
        // group box as parent, which makes the buttons exclusive within the set only.
        QGroupBox* frame = i <= 4 ? Frame1 : i <= 8 ? Frame2 : Frame3;
        Option[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        Option[i]->setObjectName(QStringLiteral("Option%1").arg(i));
        frame->layout()->addWidget(Option[i]);
    }
    // Added after the buttons, so the box for a custom log name sits below them.
    Frame3->layout()->addWidget(Text2);
    const char* const cycles[] = {"q", "a", "t", "max"};
    const char* const modes[] = {"a", "n", "s", "t"};
    for (int i = 1; i <= 4; ++i) {
        const QString c = QString::fromLatin1(cycles[i - 1]);
        // Each pass wires a cycle button and the mode button four places on: i = 2 gives "a" for
        // Option[2] and "n" for Option[6]. The strings are captured by value because the handlers
        // outlive the loop. The button being switched off signals too, hence the test of `on`.
        connect(Option[i], &QRadioButton::toggled, this, [c](bool on) {
            if (on) ToolsSt().BatchCycles = c;
        });
        const QString m = QString::fromLatin1(modes[i - 1]);
        connect(Option[i + 4], &QRadioButton::toggled, this, [m](bool on) {
            if (on) ToolsSt().BatchMode = m;
        });
    }
    connect(Option[9], &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        ToolsSt().BatchLog = QStringLiteral("lastlog");
        Text2->hide();
    });
    connect(Option[10], &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        ToolsSt().BatchLog = QStringLiteral("newlog");
        Text2->hide();
    });
    // This handler only opens the box; the name reaches BatchLog through the textChanged handler
    // of Text2.
    connect(Option[11], &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        Text2->show();
        Text2->setFocus();
    });
    connect(Text2, &QLineEdit::textChanged, this, [](const QString& t) { ToolsSt().BatchLog = t; });

    Label2 = new QLabel(
        QStringLiteral("Only SXS files will be processed, so do not specify a file extension in the box below"), this);
    Label5 = new QLabel(QStringLiteral("File Designations - Wildcards (*, ?) are acceptable"), this);
    LayOut({Label2, Label5}, {});
    connect(Command1, &QPushButton::clicked, this, &BatchMinWindow::Click);
    connect(Command2, &QPushButton::clicked, this, [this] { ShowAbout(Label1, new BatchAboutWindow); });

    // StartUp has to come after the connections above, because its default choices reach ToolsSt()
    // only through those handlers.
    QString mode = QStringLiteral("start");
    StartUp(mode);
    if (ConvertSt().DataDrive.isEmpty()) conv::FindDataDrive();
    Dir1->SetPath(ConvertSt().DataDrive.isEmpty() ? QStringLiteral("C:\\") : conv::ProgramFolder());
}

// Puts the window back to its defaults, both when it is built and after each run. It acts only on
// "start" and clears `mode` to show that the request was used, so callers pass a variable.
void BatchMinWindow::StartUp(QString& mode)
{
    if (mode != QLatin1String("start")) return;
    mode.clear();
    ToolsState& ts = ToolsSt();
    Text2->hide();
    // Clearing a filled box signals and empties BatchLog, so this must come before Option[10] is
    // selected below; in the other order the default "newlog" would be lost.
    Text2->clear();
    Text1->setText(QStringLiteral("*"));
    ts.BatchCycles.clear();
    ts.BatchMode.clear();
    ts.BatchLog.clear();
    // Selecting an option that is already on does not signal again: clear them first.
    for (QRadioButton* o : Option)
        if (o) {
            // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is
            // lifted while the button is cleared.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
    // These three selections fill the shared state again through the handlers: cycles "a", mode
    // "s" and log "newlog".
    Option[2]->setChecked(true);
    Option[7]->setChecked(true);
    Option[10]->setChecked(true);
    Command1->show();
    Command1->setText(QStringLiteral("START"));
    Label1->setText(kSelect);
    repaint();
}

void BatchMinWindow::Click()
{
    // With any other caption, such as WAIT, a click does nothing, so a second run cannot begin
    // from this button while Go is working.
    const QString state = Command1->text();
    if (state == QLatin1String("START")) Start();
    else if (state == QLatin1String("GO")) Go();
}

// Checks the choices and arms the button for Go. When a check fails it returns with the caption
// still START, so the next click checks again.
void BatchMinWindow::Start()
{
    ToolsState& ts = ToolsSt();
    ts.BatchFolder.clear();
    if (ts.BatchCycles.isEmpty() || ts.BatchMode.isEmpty() || ts.BatchLog.isEmpty()) return;
    // A custom log name loses everything from its first dot: "run7.log" becomes "run7". Names of
    // four characters or fewer are kept whole.
    if (ts.BatchLog.size() > 4 && ts.BatchLog.contains(u'.')) ts.BatchLog = ts.BatchLog.left(ts.BatchLog.indexOf(u'.'));
    if (Text1->text().isEmpty()) return;
    ts.BatchFolder = Dir1->Path();
    // A path of three characters or fewer, such as the drive root "C:\", is not accepted as a
    // batch folder.
    if (ts.BatchFolder.size() <= 3) return;
    Label1->setText(QStringLiteral("All the options are valid.  Now, click GO"));
    Command1->setText(QStringLiteral("GO"));
}

void BatchMinWindow::Go()
{
    ToolsState& ts = ToolsSt();
    Label3->clear();
    ts.BatchRepeat = QStringLiteral("F");
    gathered_.clear();
    failure_.clear();
    const QString log = ts.BatchLog.trimmed();
    // Only a custom log can lead to a repeat run; "lastlog" and "newlog" leave the path empty and
    // skip RepeatMin.
    QString path = log != QLatin1String("lastlog") && log != QLatin1String("newlog")
                       ? minlog::LogPath(conv::ProgramFolder(), log)
                       : QString();
    if (!path.isEmpty()) {
        // The path goes in as the log file and comes back as the gathering folder, or empty when
        // there is nothing to repeat. In the second case the run goes on with the folder and
        // designations the user chose.
        RepeatMin(path);
        if (!path.isEmpty()) {
            ts.BatchFolder = path;
            Text1->setText(QStringLiteral("*"));
        }
    }
    Label1->setText(QStringLiteral("Now relax, until we are done...."));
    Command1->setText(QStringLiteral("WAIT"));
    repaint();
    minimised_ = aborted_ = 0;
    const QString folder = ts.BatchFolder;
    // Worked out now because StartUp resets BatchLog before the closing message names the log.
    const QString logFile = MinLogFile(ts.BatchLog);

    // The designations are copied out first, since Text1 is reused below to show progress. "ab*
    // c?" gives the patterns "ab*.sxs" and "c?.sxs" in turn.
    const QStringList designations = Text1->text().trimmed().split(u' ', Qt::SkipEmptyParts);
    for (const QString& d : designations) {
        const QString pattern = ts.BatchFolder + QStringLiteral("\\") + d + QStringLiteral(".sxs");
        Text1->clear();
        const QStringList files = plat::DirList(pattern);
        if (files.isEmpty()) break;
        int n = 0;
        for (const QString& name : files) {
            const QString file = ts.BatchFolder + QStringLiteral("\\") + name;
            ++n;
            Text1->setText(QStringLiteral("No. ") + d + QStringLiteral(".sxs") + QStringLiteral(" Files -") +
                           plat::Str(static_cast<int>(files.size())) + QStringLiteral("  Processing -") + plat::Str(n));
            Label3->setText(file);
            repaint();
            QString key;
            conv::DelayWait(key, 1);
            bool aborted = false;
            // "max" ignores the chosen mode and makes three runs on the same file. The |= operator
            // does not short-circuit, so the later runs take place even after an aborted one, and
            // the file is counted once, as aborted if any of the three was.
            if (ts.BatchCycles == QLatin1String("max")) {
                aborted |= RunOne(file, QStringLiteral("a"), QStringLiteral("s"));
                aborted |= RunOne(file, QStringLiteral("a"), QStringLiteral("n"));
                aborted |= RunOne(file, QStringLiteral("t"), QStringLiteral("s"));
            } else {
                aborted = RunOne(file, ts.BatchCycles, ts.BatchMode);
            }
            ++(aborted ? aborted_ : minimised_);
        }
    }
    if (ts.BatchRepeat == QLatin1String("T")) CopyBack();
    Label3->clear();
    // StartUp writes its own prompt into Label1, so the closing message has to be set after it. It
    // leaves the two counters and failure_ alone, which that message needs.
    QString mode = QStringLiteral("start");
    StartUp(mode);
    // The run ends with what it did and where its records are.
    if (!failure_.isEmpty()) Label1->setText(failure_);
    else if (minimised_ + aborted_ == 0)
        Label1->setText(QStringLiteral("No .sxs file matched in ") + plat::HostPath(folder) + QStringLiteral(": nothing was minimised."));
    else
        Label1->setText(QStringLiteral("Files minimised: ") + QString::number(minimised_) + QStringLiteral(", aborted: ") +
                        QString::number(aborted_) + QStringLiteral(". The log is ") + plat::HostPath(logFile));
}

// Runs the modeller once on a file and returns true when the run counts as aborted. The records
// added to the log decide this; how the process ended decides only when there is no log path.
bool BatchMinWindow::RunOne(const QString& file, const QString& cycles, const QString& mode)
{
    ToolsState& ts = ToolsSt();
    const QString log = MinLogFile(ts.BatchLog);
    // Taken before the run, this count is also the index of the first new record: with 12 lines
    // before, reading starts at records[12]. That relies on each log line giving one record.
    const int before = LineCount(log);
    const RunEnd end = RunModeller({file, QStringLiteral("minx"), cycles, mode, ts.BatchLog}, ts.MinxLimitMs);
    if (end == RunEnd::NotStarted)
        failure_ = QStringLiteral("The modeller could not be started: ") + ModellerPath();
    // A run that was ended at its limit, failed, or ended without its record still gets one, so
    // the log names every file of the batch.
    if (log.isEmpty()) return end != RunEnd::Ended;
    if (LineCount(log) > before) {
        const std::vector<minlog::Record> records = minlog::ReadRecords(log);
        for (std::size_t k = static_cast<std::size_t>(before); k < records.size(); ++k)
            if (records[k].Aborted()) return true;
        return false;
    }
    // The log did not grow, so the run left no record of its own and one marked as aborted is
    // added here.
    if (!minlog::AppendRecord(log, minlog::AbortedRecord(file)))
        failure_ = QStringLiteral("The minimization log cannot be written: ") + log;
    return true;
}

// Gathers the files a log lists for another run into one folder and remembers where each came
// from. `logPath` is both input and result: on return it holds the gathering folder, or is empty
// when nothing was gathered.
void BatchMinWindow::RepeatMin(QString& logPath)
{
    ToolsState& ts = ToolsSt();
    QString checked = logPath, status;
    int ro = 0;
    conv::CheckDataFile(checked, status, ro);
    if (status != QLatin1String("T")) {
        logPath.clear();
        return;
    }
    ts.BatchTmpDir = conv::ProgramFolder() + QStringLiteral("\\Data\\BatchTmp");
    ts.BatchRepeat = QStringLiteral("F");
    gathered_.clear();
    if (!plat::FolderExists(ts.BatchTmpDir) && !plat::MakeFolderChain(ts.BatchTmpDir)) {
        failure_ = QStringLiteral("The folder ") + ts.BatchTmpDir + QStringLiteral(" cannot be made.");
        logPath.clear();
        return;
    }
    for (const minlog::Record& r : minlog::ReadRecords(logPath)) {
        // A file that is gone or too short to hold a structure is passed over (and left alone).
        if (!plat::FileExists(r.file) || plat::FileLen(r.file) < 9) continue;
        if (!r.Fell()) continue;
        const QString name = NameOf(r.file);
        bool taken = false;
        // The gathered files share one folder, so names that differ only in case count as the
        // same. This also keeps a file that was logged twice from being gathered twice.
        for (const Gathered& g : gathered_) taken = taken || g.name.compare(name, Qt::CaseInsensitive) == 0;
        if (taken) continue; // a second file of that name waits for another repeat run
        try {
            plat::FileCopy(r.file, ts.BatchTmpDir + QStringLiteral("\\") + name);
        } catch (const plat::RtError&) {
            break; // what was gathered is run
        }
        // Noted only after the copy succeeded, so CopyBack does not look for a file that was never
        // gathered.
        gathered_.push_back({name, FolderOf(r.file)});
        ts.BatchRepeat = QStringLiteral("T");
    }
    logPath = ts.BatchRepeat == QLatin1String("T") ? ts.BatchTmpDir : QString();
}

void BatchMinWindow::CopyBack()
{
    ToolsState& ts = ToolsSt();
    bool allBack = true;
    // The copy stands before allBack in the expression, so the remaining files are still tried
    // after one has failed.
    for (const Gathered& g : gathered_)
        allBack = CopyNewer(ts.BatchTmpDir + QStringLiteral("\\") + g.name, g.folder + QStringLiteral("\\") + g.name) &&
                  allBack;
    if (!allBack) {
        // The results stay in the gathering folder rather than being lost.
        failure_ = QStringLiteral("Some results could not be copied back; they are kept in ") + ts.BatchTmpDir;
        return;
    }
    // Reached only when each gathered file is accounted for, since this deletes the working
    // copies.
    try {
        for (const QString& name : plat::DirList(ts.BatchTmpDir + QStringLiteral("\\*.sxs")))
            plat::Kill(ts.BatchTmpDir + QStringLiteral("\\") + name);
        plat::RmDir(ts.BatchTmpDir);
    } catch (const plat::RtError&) {
        // Other files left in the gathering folder keep it.
    }
}

BatchAboutWindow::BatchAboutWindow()
{
    setObjectName(QStringLiteral("QLBXBatchForm2"));
    setWindowTitle(QStringLiteral("About QLBXBatch - A QELBRIX Utility"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral(" An elegant utility to automate the execution of "), this));
    const QString program = ConvertSt().BatchInfoLabel3;
    // A text set in BatchInfoLabel3 takes the place of the program name; without one, MainExe is
    // shown between blanks.
    Label3 = new QLabel(program.isEmpty() ? QStringLiteral(" ") + ConvertSt().MainExe + QStringLiteral(" ") : program, this);
    lay->addWidget(Label3);
    lay->addWidget(new QLabel(QStringLiteral(" in \"batch\" mode. "), this));
    Command1 = new QPushButton(QStringLiteral("CLOSE"), this);
    lay->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

BatchMinWindow* BatchMinStart(const QString& arg)
{
    // Stored before the window is made, so code that reads the style while it is being built finds
    // the new value.
    ConvertSt().WinStyle = WindowStyleFromArg(arg);
    return ShowToolWindow<BatchMinWindow>(false);
}

} // namespace qb::tools
