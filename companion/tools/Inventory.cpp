/*
 * Lists structure files below a folder and runs the modeller on them one by one. The window takes
 * its starting pattern and window style from the command argument; after that Click does the work
 * in steps, one per button press: write the list file, run the modeller on the paths in it, then
 * delete it and close. The button's caption is the state that says which step comes next, so the
 * captions compared in Click must match those it sets.
 */
#include "companion/tools/Inventory.h"

#include "companion/convert/Companion.h"
#include "companion/convert/ConvertState.h"
#include "companion/tools/ModellerRuns.h"
#include "companion/tools/ToolsState.h"
#include "platform/Environ.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QVBoxLayout>

namespace qb::tools {

using conv::ConvertSt;

// The argument can be a pattern, a style number, or both with the style as the last character:
// "*.sxs 2" gives pattern "*.sxs" and style 2, while "3" keeps the default pattern with style 3.
// Beside a style, a pattern counts only with a dot and at least five characters.
InventoryArgs ParseInventoryArg(const QString& arg)
{
    const QString a = arg.trimmed();
    InventoryArgs r{QStringLiteral("*.?xs"), 0};
    if (a.isEmpty()) return r;
    if (a.contains(u' ')) {
        r.windowState = static_cast<int>(plat::Val(a.right(1)));
        const QString p = a.left(a.size() - 2).trimmed();
        if (p.contains(u'.') && p.size() >= 5) r.pattern = p;
    } else if (plat::Val(a) != 0) {
        r.windowState = static_cast<int>(plat::Val(a));
    } else {
        r.pattern = a;
    }
    // Styles run from 0 to 6; "*.sxs 8" therefore ends up with style 1.
    if (r.windowState > 6 || r.windowState < 0) r.windowState = 1;
    return r;
}

QString InventoryListFile() { return plat::TempDir() + QStringLiteral("\\QLBXInvData.txt"); }

InventoryWindow::InventoryWindow()
{
    setObjectName(QStringLiteral("QLBXInvForm1"));
    setWindowTitle(QStringLiteral("Corvane Auto-Inventory "));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label3 = new QLabel(QStringLiteral("To locate all .XXS and/or .SXS files and index them into Molecule.Htm and "
                                       "Molecule.Log.  Adjust the data in the textbox."),
                        this);
    Label3->setWordWrap(true);
    Text1 = new QLineEdit(this);
    Label4 = new QLabel(this);
    Command1 = new QPushButton(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label3, Text1, Label4, Command1}) lay->addWidget(w);
    connect(Command1, &QPushButton::clicked, this, &InventoryWindow::Click);

    // The starting path in Text1 is built from DataDrive, so the drive has to be looked up first.
    if (ConvertSt().DataDrive.isEmpty()) conv::FindDataDrive();
    Label1->setText(ConvertSt().MainExe + QStringLiteral(" Auto-Inventory Program"));
    Command1->setText(QStringLiteral("START"));
    const InventoryArgs args = ParseInventoryArg(ConvertSt().CmdArg2);
    ToolsSt().DirFile = args.pattern;
    ToolsSt().InvWindowState = args.windowState;
    Text1->setText(ConvertSt().DataDrive + QStringLiteral("\\qelbrix\\") + args.pattern);
    Label4->clear();
}

void InventoryWindow::Click()
{
    Label4->clear();
    const QString state = Command1->text();
    ToolsState& ts = ToolsSt();
    const QString list = InventoryListFile();
    if (state == QLatin1String("START")) {
        // A host path ("/home/ann/mols/*.sxs", "~/mols/*.sxs") names the same place as its drive
        // form.
        ts.DirFile = plat::TypedPath(Text1->text().trimmed());
        // "C:\mols\*.sxs" splits into the folder "C:\mols" and the pattern "*.sxs". Without a
        // backslash the folder is empty and nothing gets listed.
        const int cut = ts.DirFile.lastIndexOf(u'\\');
        const QString folder = cut > 0 ? ts.DirFile.left(cut) : QString();
        const QString pattern = ts.DirFile.mid(cut + 1);
        // Listed in-process: the pattern the user typed never reaches a command interpreter.
        try {
            // Append adds to a list file already there; the EXIT step deletes the file, so that
            // the next run begins with a new one.
            plat::OpenFile out(list, plat::OpenMode::Append);
            if (!folder.isEmpty() && plat::FolderExists(folder))
                for (const QString& path : plat::DirListRecursive(folder, pattern)) plat::Print(out, {path});
        } catch (const plat::RtError&) {
            Label4->setText(QStringLiteral("The list file cannot be written: ") + list);
            return;
        }
        Command1->setText(QStringLiteral("EXECUTE"));
    } else if (state == QLatin1String("EXECUTE")) {
        // This caption matches no branch, so a click arriving during the runs does nothing.
        Command1->setText(QStringLiteral("Working, Wait"));
        QStringList paths;
        try {
            if (plat::FileExists(list)) paths = plat::ReadAllLines(list);
        } catch (const plat::RtError&) {
            paths.clear();
        }
        ConvertSt().WinStyle = ts.InvWindowState;
        int count = 0;
        for (const QString& path : paths) {
            if (path.trimmed().isEmpty()) continue;
            ++count;
            Label4->setText(path + QStringLiteral("  ") + plat::Str(count));
            repaint();
            // The whole path is one argument: the modeller has nothing to join again.
            if (RunModeller({path, QStringLiteral("invnt")}, -1) == RunEnd::NotStarted) {
                // Stopping here keeps this message in Label4, where the next path would overwrite
                // it.
                Label4->setText(QStringLiteral("The modeller could not be started: ") + ModellerPath());
                break;
            }
        }
        Command1->setText(QStringLiteral("EXIT"));
    } else if (state == QLatin1String("EXIT")) {
        try {
            // A list file that cannot be deleted does not keep the window open.
            if (plat::FileExists(list)) plat::Kill(list);
        } catch (const plat::RtError&) {
        }
        close();
    }
}

InventoryWindow* ShowInventory(bool modal) { return ShowToolWindow<InventoryWindow>(modal); }

} // namespace qb::tools
