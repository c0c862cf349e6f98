/*
 * Builds the launcher, the file chooser and the converter window, and carries a picked file
 * through its conversion. The chooser's list stores the pick in the shared ConvertState;
 * ProcessChosen hands it to ConvertInWindow, which picks a reader by extension and converts either
 * directly or through a ConverterWindow. A watched job enters at the same function, once per file,
 * so both routes report in the same way. Results flow back as a FileOutcome, whose error text is
 * empty on success. An open chooser is found again by object name rather than through a kept
 * pointer, and windows shown from here delete themselves on close.
 */
#include "companion/tools/UtilsWindows.h"

#include "companion/convert/Companion.h"
#include "companion/convert/ConvertState.h"
#include "companion/convert/Reader.h"
#include "companion/convert/Toolkit.h"
#include "companion/tools/BatStarter.h"
#include "companion/tools/BatchMin.h"
#include "companion/tools/Calculator.h"
#include "companion/tools/Inventory.h"
#include "companion/tools/LogExport.h"
#include "companion/tools/SlideShow.h"
#include "companion/tools/UpdtMol.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/UiEvents.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace qb {

using namespace qb::conv;

namespace {

// Searches the application's top-level widgets for a visible one with this object name and this
// type; nullptr when there is none. The visibility test passes over a window that is closed but
// still waiting for its deferred deletion.
template <typename W>
W* FindTopLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            if (auto* t = dynamic_cast<W*>(w)) return t;
    return nullptr;
}

// DelayWait needs a string to write to; its content is dropped here because the callers want
// nothing but the wait.
void Pause(double seconds)
{
    QString key;
    DelayWait(key, seconds);
}

constexpr QLatin1String kWrittenBeside("The converted file is written beside the input.");

// The chooser's answer to a conversion: "Done" when it worked; when it did not, what was wrong,
// left in its message line until the next file is processed, so a damaged file never reads as
// converted.
void ReportOnChooser(ChooserWindow* chooser, const FileOutcome& o)
{
    // A watched job can run with no chooser open; then there is nothing to report on.
    if (!chooser) return;
    if (!o.error.isEmpty()) {
        chooser->Label2->setText(NotConvertedText(o));
    } else {
        chooser->Command1->setText(QStringLiteral("Done"));
        // Without this wait "Done" would be overwritten at once by the line that restores the
        // button's text, so with a nonzero run mode it is never really seen.
        if (ConvertSt().RunMode == 0) Pause(1);
    }
    chooser->Command1->setText(SelectMsg);
}

// The member window shows one conversion; unattended runs never get here.
FileOutcome ConvertInWindow(const QString& file)
{
    // Null when no reader handles the extension; this is tested below before the reader is used.
    const Reader* member = ReaderFor(SplitPathName(file).ext);
    ChooserWindow* chooser = OpenChooser();
    // Two cases share this branch: no reader at all, and a reader that works without a window.
    // ConvertByType runs for both, so the caller gets a real outcome even for an unknown type.
    if (!member || !member->Windowed()) {
        const FileOutcome o = ConvertByType(file);
        if (member) {
            // Converted without a window: the chooser reports it.
            ReportOnChooser(chooser, o);
            return o;
        }
        // The notice about an unknown type replaces the instructions for five seconds, then the
        // instructions return.
        if (chooser) {
            chooser->Label2->setText(QStringLiteral("Sorry, this file type is not among those currently processed."));
            Pause(5);
            chooser->Label2->setText(ExplorerMsg);
        }
        return o;
    }
    auto* w = new ConverterWindow(*member);
    w->setAttribute(Qt::WA_DeleteOnClose);
    plat::ShowMainWindow(*w);
    const FileOutcome o = w->StartConv(file);
    // Without the chooser the member window is all the user sees of a failure: it stays a while.
    if (!o.error.isEmpty() && !chooser && ConvertSt().RunMode == 0) Pause(5);
    // Reported before the member window closes, so that window stays on screen during the
    // one-second "Done" wait.
    ReportOnChooser(chooser, o);
    w->close();
    return o;
}

} // namespace

// The base handler runs first because it may mark the event as ignored; accepting afterwards has
// the last word. A label with no onClick keeps the base handler's decision.
void ToolLabel::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    if (!onClick) return;
    // The click is the button's: passed on, the window behind it would take it as a click on its
    // background (the calculator clears its output lines there, wiping what the button showed).
    e->accept();
    // Called last, since a handler may open windows or wait for seconds, and nothing here needs
    // the event after it.
    onClick();
}

LauncherWindow::LauncherWindow()
{
    setObjectName(QStringLiteral("QelbrixUtils"));
    setWindowTitle(QStringLiteral("Qelbrix Utilities"));
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("The Qelbrix Suite of Utilities"), this);
    lay->addWidget(Label1);
    const char* const captions[] = {"Batch Structure Energy Minimizer", "Zadudov", " File Converter",
                                    "Molecular Inventory", "Clone Molecule.Log into Molecule.Htm",
                                    "Make CorvaneX.Bat", "Molecular Slide Show", "Update Ostrel Molecular Log"};
    // Parallel to captions: entry i of both describes the same tool, so a change in order or
    // length must be made in both, in the loop bound and in the size of Tools.
    const char* const keywords[] = {"qelbrixbatch", "zadudov", "fileconv", "inventory",
                                    "logtohtm", "makecorvanex", "slideshow", "updtmol"};
    for (int i = 0; i < 8; ++i) {
        Tools[i] = new ToolLabel(QString::fromLatin1(captions[i]), this);
        // The labels are numbered between Label1 and Label10: i = 0 gives "Label2" and i = 7 gives
        // "Label9".
        Tools[i]->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        // A label normally paints no background of its own; without this the green set by the
        // makecorvanex handler would not show.
        Tools[i]->setAutoFillBackground(true);
        lay->addWidget(Tools[i]);
        const QString keyword = QString::fromLatin1(keywords[i]);
        if (keyword == QLatin1String("fileconv")) {
            Tools[i]->onClick = [] { ShowChooser(); };
        } else if (keyword == QLatin1String("qelbrixbatch")) {
            Tools[i]->onClick = [] { tools::BatchMinStart(QString()); };
        } else if (keyword == QLatin1String("slideshow")) {
            Tools[i]->onClick = [] { tools::SlideShowStart(QString()); };
        } else if (keyword == QLatin1String("inventory")) {
            Tools[i]->onClick = [] { tools::ShowInventory(false); };
        } else if (keyword == QLatin1String("zadudov")) {
            Tools[i]->onClick = [] { tools::ShowCalculator(false); };
        } else if (keyword == QLatin1String("logtohtm")) {
            Tools[i]->onClick = [] { tools::LogToHtmStart(QString()); };
        } else if (keyword == QLatin1String("updtmol")) {
            Tools[i]->onClick = [] { tools::UpdtMolStart(); };
        } else if (keyword == QLatin1String("makecorvanex")) {
            ToolLabel* l = Tools[i];
            // The label's pointer is captured by value because the loop variable i is gone by the
            // time of the click. The old palette is saved first, so the label can return to it
            // after three seconds of green.
            Tools[i]->onClick = [l] {
                const QPalette before = l->palette();
                QPalette green = before;
                green.setColor(QPalette::Window, QColor(0, 255, 0));
                l->setPalette(green);
                MakeBatStarter({});
                Pause(3);
                l->setPalette(before);
            };
        }
    }
    Label10 = new QLabel(QStringLiteral("Utilities for the Corvane molecular modeller"), this);
    lay->addWidget(Label10);
    Command1 = new QPushButton(QStringLiteral("EXIT"), this);
    lay->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

// Uses two file system models because the views need different filters: folders for the tree,
// plain files for the list. The drive box steers both views, a click in the tree steers the list,
// and a click in the list sets the file to convert.
ChooserWindow::ChooserWindow()
{
    setObjectName(QStringLiteral("FileConv"));
    setWindowTitle(QStringLiteral(" Convert Files to Corvane Format"));
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Foreign structure files into the modeller's files"), this);
    Drive1 = new QComboBox(this);
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady()) Drive1->addItem(s.rootPath());
    dirs_ = new QFileSystemModel(this);
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    dirs_->setRootPath(QStringLiteral("/"));
    Dir1 = new QTreeView(this);
    Dir1->setModel(dirs_);
    // Column 0 holds the name; hiding the rest leaves a plain folder tree.
    for (int c = 1; c < dirs_->columnCount(); ++c) Dir1->hideColumn(c);
    files_ = new QFileSystemModel(this);
    files_->setFilter(QDir::Files);
    File1 = new QListView(this);
    File1->setModel(files_);
    auto* lists = new QHBoxLayout;
    lists->addWidget(Dir1);
    lists->addWidget(File1);
    Label2 = new QLabel(ExplorerMsg, this);
    Label2->setWordWrap(true);
    Command1 = new QPushButton(SelectMsg, this);
    Command6 = new QPushButton(QStringLiteral("EXIT"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Drive1}) lay->addWidget(w);
    lay->addLayout(lists);
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Command1, Command6}) lay->addWidget(w);

    const auto showFolder = [this](const QString& hostFolder) {
        // setRootPath returns the index of the folder it was given, which is just what the list
        // needs as its root.
        File1->setRootIndex(files_->setRootPath(hostFolder));
    };
    connect(Drive1, &QComboBox::currentTextChanged, this, [this, showFolder](const QString& root) {
        Dir1->setRootIndex(dirs_->index(root));
        showFolder(root);
    });
    connect(Dir1, &QTreeView::clicked, this,
            [this, showFolder](const QModelIndex& i) { showFolder(dirs_->filePath(i)); });
    connect(File1, &QListView::clicked, this, [this](const QModelIndex& i) {
        // The model yields a host path, while the state holds the program's own path form. If the
        // translation is empty, the button keeps its text and ProcessChosen returns without
        // converting.
        ConvertSt().ConvFile = plat::VirtualPath(files_->filePath(i));
        if (!ConvertSt().ConvFile.isEmpty()) Command1->setText(QStringLiteral("Click Here to Process the Selected File"));
    });
    connect(Command1, &QPushButton::clicked, this, &ChooserWindow::ProcessChosen);
    connect(Command6, &QPushButton::clicked, this, &QWidget::close);
    // The drives were added before the signal was connected, so the first one selected itself
    // unnoticed; the tree's root is therefore set by hand. With no ready volume there is nothing
    // to set.
    if (Drive1->count() > 0) Dir1->setRootIndex(dirs_->index(Drive1->currentText()));
}

void ChooserWindow::ProcessChosen()
{
    const QString file = ConvertSt().ConvFile;
    if (file.isEmpty()) return;
    Command1->setText(QStringLiteral("Processing The File"));
    // Clears the failure message of the previous file before the new conversion can write its own.
    Label2->setText(ExplorerMsg);
    // Kept for closeEvent, which passes it to LogConvEnd; after several files it is the extension
    // of the latest one.
    ConvertSt().ConvName = ConvertInWindow(file).ext;
}

void ChooserWindow::closeEvent(QCloseEvent* e)
{
    // Closing the chooser ends its job: the modeller and the user learn it from the end record.
    LogConvEnd(ConvertSt().ConvName);
    QWidget::closeEvent(e);
}

// Keeps a reference to the reader, not a copy, so the reader must outlive the window.
ConverterWindow::ConverterWindow(const Reader& member) : member_(member)
{
    setObjectName(member.Name());
    setWindowTitle(member.Name() + QStringLiteral(" Converter"));
    auto* lay = new QVBoxLayout(this);
    for (int i = 0; i < 6; ++i) {
        Labels[i] = new QLabel(this);
        Labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        lay->addWidget(Labels[i]);
    }
    Text1 = new QLineEdit(this);
    lay->addWidget(Text1);
    Command1 = new QPushButton(QStringLiteral("Convert"), this);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command3 = new QPushButton(QStringLiteral("YES"), this);
    Command4 = new QPushButton(QStringLiteral("EXIT"), this);
    for (QPushButton* b : {Command1, Command2, Command3, Command4}) lay->addWidget(b);
    connect(Command1, &QPushButton::clicked, this, [this] {
        ShowOutcome(ConvertByType(Text1->text().trimmed()));
        // Runs after ShowOutcome and leaves the second label alone, so the result stays readable
        // beside the question about another file.
        EndConv();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        Text1->clear();
        Text1->setFocus();
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        Text1->setFocus();
        // An empty name selects the typed mode: the window is reset and prompts for a file without
        // converting.
        StartConv(QString());
    });
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
}

// Works in two modes. With a name it converts at once and returns the outcome; with an empty or
// blank name it shows the reader's prompt, returns a default outcome and leaves the work to the
// Convert button.
FileOutcome ConverterWindow::StartConv(const QString& file)
{
    Labels[0]->setText(member_.Title());
    Labels[1]->setText(kWrittenBeside);
    for (int i = 2; i < 6; ++i) Labels[i]->clear();
    Text1->clear();
    for (QPushButton* b : {Command1, Command2, Command4}) b->setVisible(true);
    Command3->setVisible(false);
    givenFile_ = false;
    const QString name = file.trimmed();
    if (name.isEmpty()) {
        Labels[2]->setText(member_.NamePrompt());
        return {};
    }
    // Must be set before EndConv runs, which uses it to decide whether to offer another
    // conversion.
    givenFile_ = true;
    Text1->setText(name);
    Labels[3]->setText(SplitPathName(name).stem);
    const FileOutcome o = ConvertByType(name);
    ShowOutcome(o);
    EndConv();
    return o;
}

void ConverterWindow::ShowOutcome(const FileOutcome& o)
{
    Labels[1]->setText(o.error.isEmpty() ? kWrittenBeside : NotConvertedText(o));
}

void ConverterWindow::EndConv()
{
    for (QPushButton* b : {Command1, Command2, Command3, Command4}) b->setVisible(false);
    Labels[3]->clear();
    // A file handed in by a caller ends here with all four buttons hidden, as ConvertInWindow
    // closes the window itself. For a typed file, YES and EXIT come back with the question.
    if (givenFile_) return;
    Command3->setVisible(true);
    Command4->setVisible(true);
    Command3->setFocus();
    Labels[4]->setText(member_.AnotherQuestion());
}

void ShowLauncher()
{
    auto* w = new LauncherWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    plat::ShowMainWindow(*w);
}

ChooserWindow* OpenChooser() { return FindTopLevel<ChooserWindow>(QStringLiteral("FileConv")); }

ChooserWindow* ShowChooser()
{
    // Keeps to one visible chooser: OpenChooser looks up by name, and a second window would make
    // its answer ambiguous.
    if (ChooserWindow* open = OpenChooser()) {
        open->raise();
        return open;
    }
    auto* w = new ChooserWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    plat::ShowMainWindow(*w);
    return w;
}

void RunFileConvJobInWindows(const QStringList& files)
{
    // RunFileConvJob takes the conversion step as a callback; the outcome is returned to it after
    // the pause, so the job still learns of each failure.
    RunFileConvJob(files, [](const QString& f) {
        const FileOutcome o = ConvertInWindow(f);
        if (ConvertSt().RunMode == 0) Pause(1);
        return o;
    });
}

// Expects an outcome with an error; the callers test for that first, as an empty one would leave
// the sentence without a reason.
QString NotConvertedText(const FileOutcome& o)
{
    return QStringLiteral("Not converted. ") + o.error;
}

} // namespace qb
