/*
 * Lets the user pick a folder and file designations, then runs the modeller once for each matching
 * file. The caption of Command1 is the state: START takes the folder over, GO runs the show, and
 * WAIT matches no branch of Click(), so clicks during a run do nothing. StartUp() brings the
 * window back to START after a show or a failed start. The folder is kept in ToolsSt().BatchFolder
 * and the window style in ConvertSt(), where RunModeller reads it.
 */
#include "companion/tools/SlideShow.h"

#include "companion/convert/Companion.h"
#include "companion/convert/ConvertState.h"
#include "companion/tools/ModellerRuns.h"
#include "companion/tools/ToolsState.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qb::tools {

using conv::ConvertSt;

QString ShownFile(const QString& path)
{
    // The last dot counts only when it stands after the last backslash: in "C:\a.b\c" it belongs
    // to the folder, and the path comes back unchanged.
    const int dot = path.lastIndexOf(u'.');
    if (dot < path.lastIndexOf(u'\\') || dot < 0) return path;
    const QString ext = path.mid(dot + 1).toLower();
    // Whole extensions: a name merely ending in "fxc" or "ccp" is not a crystal file.
    if (ext != QLatin1String("cif") && ext != QLatin1String("xcc") && ext != QLatin1String("pdb")) return path;
    const QString xxs = path.left(dot + 1) + QStringLiteral("xxs");
    return plat::FileExists(xxs) ? xxs : path;
}

SlideShowWindow::SlideShowWindow()
{
    setObjectName(QStringLiteral("CorvaneSlideShowForm1"));
    setWindowTitle(QStringLiteral("CorvaneSlideShow - The Corvane Slide Show Organizer"));
    Label2 = new QLabel(QStringLiteral("Specify a target file name and extension in the box below"), this);
    Label5 = new QLabel(QStringLiteral("Wildcards File Designations -  (*, ?) are acceptable"), this);
    Text2 = new QLineEdit(this);
    LayOut({Label2, Label5}, {Text2});
    connect(Command1, &QPushButton::clicked, this, &SlideShowWindow::Click);
    connect(Command2, &QPushButton::clicked, this, [this] {
        auto* about = new QWidget;
        about->setObjectName(QStringLiteral("CorvaneSlideShowForm2"));
        about->setWindowTitle(QStringLiteral("About CorvaneSlideShow - A Corvane Utility"));
        auto* l = new QVBoxLayout(about);
        for (const QString& t : {QStringLiteral(" Corvane Slide Show "),
                                 QStringLiteral(" An elegant utility to automate the execution of  Corvane"),
                                 QStringLiteral(" ") + ConvertSt().MainExe + QStringLiteral(" "),
                                 QStringLiteral(" in \"batch\" mode. ")})
            l->addWidget(new QLabel(t, about));
        auto* close = new QPushButton(QStringLiteral("CLOSE"), about);
        l->addWidget(close);
        connect(close, &QPushButton::clicked, about, &QWidget::close);
        ShowAbout(Label1, about);
    });
    StartUp();
    // The search may find no drive, so DataDrive is tested again below before the program folder
    // is used.
    if (ConvertSt().DataDrive.isEmpty()) conv::FindDataDrive();
    Dir1->SetPath(ConvertSt().DataDrive.isEmpty() ? QStringLiteral("C:\\") : conv::ProgramFolder());
}

void SlideShowWindow::StartUp()
{
    // Text2 stays hidden; the designations are typed into Text1, which starts with a pattern for
    // three-letter extensions ending in "xs".
    Text2->hide();
    Text2->clear();
    Text1->setText(QStringLiteral("*.?xs"));
    Command1->show();
    Command1->setText(QStringLiteral("START"));
    Label1->setText(QStringLiteral("Supply the path data needed and then click START"));
    repaint();
}

void SlideShowWindow::Click()
{
    const QString state = Command1->text();
    ToolsState& ts = ToolsSt();
    if (state == QLatin1String("START")) {
        // Cleared first, so a click with no designation leaves no folder from an earlier run
        // behind.
        ts.BatchFolder.clear();
        if (Text1->text().isEmpty()) return;
        ts.BatchFolder = Dir1->Path();
        // A path of three characters or fewer is a bare drive root such as "C:\"; it is not
        // accepted and the button stays at START.
        if (ts.BatchFolder.size() <= 3) return;
        Label3->setText(ts.BatchFolder + QStringLiteral("\\") + Text1->text());
        Label1->setText(QStringLiteral("Check the file name for validity, then click GO"));
        Command1->setText(QStringLiteral("GO"));
    } else if (state == QLatin1String("GO")) {
        Go();
    }
}

void SlideShowWindow::Go()
{
    ToolsState& ts = ToolsSt();
    Label3->clear();
    Label1->setText(QStringLiteral("Now relax, until we are done...."));
    Command1->setText(QStringLiteral("WAIT"));
    repaint();
    // Split before the loop because Text1 serves as the progress line during the run. The text is
    // read here, not at START, so a designation edited before GO counts, while the folder stays
    // the one taken at START. "*.cif *.pdb" gives two patterns.
    const QStringList designations = Text1->text().trimmed().split(u' ', Qt::SkipEmptyParts);
    for (const QString& d : designations) {
        const QString pattern = ts.BatchFolder + QStringLiteral("\\") + d;
        Text1->clear();
        const QStringList files = plat::DirList(pattern);
        // A designation without files ends the show; those after it are not tried.
        if (files.isEmpty()) break;
        int n = 0;
        for (const QString& name : files) {
            // Counted before the check below, so the number shown is the place in the listing even
            // when a file has gone since.
            ++n;
            const QString listed = ts.BatchFolder + QStringLiteral("\\") + name;
            // Only the listing is looked at: a short user file is shown (or refused by the
            // modeller), never deleted.
            if (!plat::FileExists(listed)) continue;
            const QString path = ShownFile(listed);
            Text1->setText(QStringLiteral("No. ") + d + QStringLiteral(" Files -") +
                           plat::Str(static_cast<int>(files.size())) + QStringLiteral("  Processing -") + plat::Str(n));
            Label3->setText(path);
            repaint();
            QString key;
            conv::DelayWait(key, 1);
            // No limit: the user decides how long each structure stays open.
            if (RunModeller({path, QStringLiteral("show")}, -1) == RunEnd::NotStarted) {
                Label3->clear();
                // StartUp() writes its own status text, so the error message has to be set after
                // it.
                StartUp();
                Label1->setText(QStringLiteral("The modeller could not be started: ") + ModellerPath());
                return;
            }
        }
    }
    Label3->clear();
    StartUp();
}

SlideShowWindow* SlideShowStart(const QString& arg)
{
    ConvertSt().WinStyle = WindowStyleFromArg(arg);
    return ShowToolWindow<SlideShowWindow>(false);
}

} // namespace qb::tools
