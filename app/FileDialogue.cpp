#include "app/FileDialogue.h"
#include "app/AppState.h"

#include "dialogue/CommandStack.h"
#include "app/FileCheck.h"
#include "app/FileHelpers.h"
#include "model/Globals.h"
#include "dialogue/DialogueState.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "model/PathNames.h"

namespace qb {

using plat::InStr;
using plat::LCase;
using plat::Left;
using plat::Len;
using plat::Mid;
using plat::Right;
using plat::Trim;
using plat::UCase;

namespace {

const QString kEscape = QStringLiteral("Escape");
const QString kSelectsIn = QStringLiteral(" selects files in the folder");

bool LoadCommand() { return CmdIn(QStringLiteral("RCgRMRV")); }
bool SaveAsCommand() { return CurCmd == AsvMode || CurCmd == SvaMode; }

void ClearPromptTable()
{
    for (int i = 1; i <= 5; ++i) Prompt(i).clear();
    IOHint.clear();
}

// The structure data file explorer. Until its window is built, its list view and its pattern
// view ask for the file in the I/O BOX, with the texts the window shows: a typed path (or the
// offered one) is the pick, an empty answer or one that is still a pattern leaves the dialogue.
QString ExplorerListView(const QString& path)
{
    ClearPromptTable();
    if (LoadCommand())
        Prompt(1) = QStringLiteral("Select from the list, or") + QStringLiteral(" ") +
                    QStringLiteral("Enter a filename below then ") + ClickOKStr + QStringLiteral(", or press {ENTER}");
    else if (SaveAsCommand())
        Prompt(1) = QStringLiteral("Enter a filename below then ") + ClickOKStr + QStringLiteral(", or press {ENTER}");
    Prompt(2) = QStringLiteral("The data DRIVE\\DIRECTORY is -") + QStringLiteral(" ") + UCase(CurDrive + CurFolder);
    IOHint = path;
    DataIO(1, 1);
    QString answer = Trim(IOAnswer);
    if (answer.isEmpty()) return kEscape;
    return answer;
}

QString ExplorerPatternView(const QString& pattern)
{
    ClearPromptTable();
    Prompt(1) = QStringLiteral("Enter a filename below then ") + ClickOKStr + QStringLiteral(", or press {ENTER}");
    Prompt(2) = pattern;
    const QStringList names = plat::DirList(pattern);
    if (!names.isEmpty()) IOHint = FolderOf(pattern) + names.first();
    DataIO(1, 1);
    const QString answer = Trim(IOAnswer);
    if (answer.isEmpty() || answer.contains(QLatin1Char('*')) || answer.contains(QLatin1Char('?'))) return kEscape;
    return answer;
}

void ExplorerNotice(const QString& path)
{
    ClearPromptTable();
    Prompt(1) = path + QStringLiteral(" - ") + QStringLiteral("The file name suggests that it is not stored in one of Corvane's");
    Prompt(2) = QStringLiteral("standard folders. Corvane needs the FULL path and file name in");
    IOHint = QStringLiteral("order to locate and import this structure's data.");
    DataIO(0, 1);
}

bool Exists(const QString& path, int& readOnly)
{
    QString p = path, found;
    readOnly = 0;
    ChkFileExists(p, found, readOnly);
    return found == YeaStr;
}

} // namespace

QString ProgramFolderDrive()
{
    if (CurDrive.isEmpty() || plat::IsHostDrive(CurDrive)) return ProgDrive;
    return CurDrive;
}

void GetDataFile(QString& path, int& attr, int& mode)
{
    const QString progFolder = ProgDrive + ProgFolder;
    attr = 0;
    SecondCopy.clear();
    if (path.isEmpty() && !PendingFile.isEmpty()) {
        path = PendingFile;
        PendingFile.clear();
    }

    for (int pass = 0; pass < 20; ++pass) {
        // 4. A given path is examined; otherwise the explorer's list view asks.
        if (path.isEmpty() || path == MolFile(CurMol)) {
            if (path.isEmpty()) {
                ExplorerNoPath = YeaStr;
                path = UCase(ProgramFolderDrive()) + ProgFolder + QStringLiteral("\\Data\\") + AllFilesStr;
            } else {
                ExplorerNoPath = NayStr;
            }
            if (mode == 0)
                FilePick = ExplorerListView(path);
            else
                FilePick = path;
            path = LCase(FilePick);
        }

        // A host path as the user typed it ("/home/ann/mol.sxs", "~/mol.sxs") names the same
        // file as its virtual path; every rule below works on the virtual form.
        path = plat::TypedPath(path);

        // 6. Escape.
        mode = 0;
        if (LCase(path) == QStringLiteral("escape") || path.isEmpty()) {
            MolFile(CurMol).clear();
            path.clear();
            return;
        }

        // 7. Normalising: relative paths are taken against the program folder; a bare "*" lists
        // the data folder; the default extension is ".sxs".
        if (path.contains(QStringLiteral("\\\\"))) {
            path = Trim(path);
        } else if (path.contains(QLatin1Char('\\')) && !path.contains(QStringLiteral(":\\"))) {
            path = progFolder + QStringLiteral("\\") + Trim(path);
        } else if (path == StarStr || path == AllFilesStr) {
            if (CurDrive != ProgDrive)
                path = plat::CurDir() + QStringLiteral("\\") + AllFilesStr;
            else if (!CurFolder.isEmpty())
                path = CurDrive + CurFolder + QStringLiteral("\\") + AllFilesStr;
            else
                path = ProgramFolderDrive() + ProgFolder + QStringLiteral("\\data\\") + AllFilesStr;
        }
        QString ext;
        const int dot = ExtDotPos(path);
        if (dot > 0) {
            ext = Mid(path, dot);
            path = Left(path, dot - 1);
        } else {
            ext = QStringLiteral(".sxs");
            if (path.endsWith(QLatin1Char('\\'))) path += StarStr;
        }
        while (Len(ext) < 4) ext += QStringLiteral("?");
        if (ext == QStringLiteral(".*??")) ext = QStringLiteral(".???");
        path += ext;

        // 8. Folder.
        QString fileName;
        const int p = LastSlashPos(path) - 1;
        if (p >= 1) {
            const QString folder = Left(path, p);
            if (folder.contains(QLatin1Char(':'))) {
                CurDrive = Left(folder, 2);
                CurFolder = Mid(folder, 3);
            } else if (folder.contains(QStringLiteral("\\\\"))) {
                CurDrive.clear();
                CurFolder = folder;
            } else {
                CurFolder = folder;
            }
            fileName = Mid(path, p + 2);
        } else {
            CurFolder.clear();
            const QString c = Mid(path, Len(path) - 2, 1);
            if (InStr(QStringLiteral("?*stST"), c) > 0)
                CurFolder = ProgFolder + QStringLiteral("\\data");
            else if (c == QStringLiteral("d") || c == QStringLiteral("x"))
                CurFolder = ProgFolder + QStringLiteral("\\xray");
            // A bare name names a file in one of the program's own folders, on its own drive.
            if (!CurFolder.isEmpty()) CurDrive = ProgramFolderDrive();
            fileName = path;
            if (CurFolder.isEmpty()) {
                ExplorerNotice(path);
                FilePick.clear();
                path.clear();
                return;
            }
        }

        // 9. Folder check: a data folder that cannot be reached or made is a wrong path.
        const QString folderPath = CurDrive + CurFolder;
        if (!plat::FolderExists(folderPath) && !plat::MakeFolderChain(folderPath)) {
            ClearPromptTable();
            Prompt(1) = QStringLiteral("Path Error. The given path, drive/directory, does not exist.");
            Prompt(2) = QStringLiteral("Use Windows File Explorer to create the desired folder.");
            DataIO(0, 1);
            return;
        }
        if (!CurDrive.isEmpty()) plat::ChDrive(CurDrive);
        plat::ChDir(folderPath);
        fileName = LCase(fileName);

        // 10. A picture of a structure stands for the structure file.
        if (InStr(QStringLiteral("xs.bmpxs.jpgxs.gif"), Right(fileName, 6)) > 0 && Len(fileName) > 6) {
            const QString base = Left(fileName, Len(fileName) - 4);
            int ro = 0;
            QString tested = CurDrive + CurFolder + QStringLiteral("\\") + base;
            bool found = Exists(tested, ro);
            if (!found) {
                const QString e3 = Right(base, 3);
                if (InStr(QStringLiteral("ixssxstxs"), e3) > 0)
                    tested = progFolder + QStringLiteral("\\data\\") + base;
                else if (InStr(QStringLiteral("dxsxxsxccifcixentpdb"), e3) > 0)
                    tested = progFolder + QStringLiteral("\\xray\\") + base;
                if (Exists(tested, ro)) {
                    const QString here = CurDrive + CurFolder + QStringLiteral("\\") + base;
                    if (!plat::FileExists(here)) CopyFileOver(tested, here);
                    found = true;
                }
            }
            if (!found) {
                MolFile(CurMol).clear();
                path.clear();
                ClearPromptTable();
                Prompt(1) = QStringLiteral("That graphics file's linked structure is missing. Renamed?");
                DataIO(0, 1);
                return;
            }
            fileName = base;
        }

        // 11. Full name; a pattern opens the explorer's pattern view.
        MolFile(CurMol) = LCase(CurDrive + CurFolder + QStringLiteral("\\") + fileName);
        if (MolFile(CurMol).contains(QLatin1Char('?')) || MolFile(CurMol).contains(QLatin1Char('*'))) {
            FilePick = ExplorerPatternView(MolFile(CurMol));
            path = FilePick;
            if (path == kEscape) {
                MolFile(CurMol).clear();
                path.clear();
                return;
            }
            continue;
        }

        // 12. Recovery copies and temporary structures live in the temp folder; the second copy.
        const QString e3 = Right(fileName, 3);
        if (LCase(ext) == QStringLiteral(".rxs") || fileName.contains(QStringLiteral("_temp")) ||
            MolFile(CurMol).contains(QStringLiteral("_temp"))) {
            MolFile(CurMol) = LCase(progFolder + QStringLiteral("\\temp\\") + fileName);
        } else if (InStr(QStringLiteral("dxsxxsxccifcixentpdb"), e3) > 0) {
            if (LCase(CurFolder) != LCase(ProgFolder + QStringLiteral("\\xray")))
                SecondCopy = LCase(progFolder + QStringLiteral("\\xray\\") + fileName);
        } else {
            SecondCopy = LCase(progFolder + QStringLiteral("\\data\\") + fileName);
            if (plat::FileExists(SecondCopy) && CurCmd == QStringLiteral("SVAST"))
                SecondCopy = LCase(progFolder + QStringLiteral("\\temp\\") + fileName);
        }
        int readOnly = 0;
        const bool exists = Exists(MolFile(CurMol), readOnly);
        attr = readOnly;

        // 13. The command's operation.
        if (InStr(QStringLiteral("MVSVASTRB"), CurCmd) == 0 || CurCmd.isEmpty()) {
            // Load, review and the other commands: a missing file drops the request (the caller
            // reports it; MolFile keeps the name that was tested).
            if (!exists) {
                FilePick.clear();
                path.clear();
            } else {
                path = MolFile(CurMol);
            }
        } else {
            if (InStr(QStringLiteral("SVASTRB"), CurCmd) > 0 && exists) {
                ClearPromptTable();
                Prompt(1) = QStringLiteral("That structure's data file already exists, still proceed?");
                Prompt(2) = MolFile(CurMol);
                Prompt(3) = YesStr;
                Prompt(4) = NoStr;
                DataIO(0, 1);
                if (IOChoice == NoStr) {
                    path.clear();
                    break;
                }
            }
            const QString templates = LCase(progFolder + QStringLiteral("\\templates\\"));
            if (LCase(FolderOf(MolFile(CurMol))) == templates) {
                MolFile(CurMol) = progFolder + QStringLiteral("\\data\\") + fileName;
                ClearPromptTable();
                Prompt(1) = QStringLiteral("The Templates folder is read-only while Corvane is in use.");
                Prompt(2) = QStringLiteral("The data will be saved as -") + QStringLiteral(" ") + MolFile(CurMol);
                IOHint = QStringLiteral("Copy the file to Templates after exiting Corvane.");
                DataIO(0, 1);
                SecondCopy.clear();
            }
            path = MolFile(CurMol);
        }
        break;
    }
    if (!path.isEmpty()) AddRecentFile();
}

} // namespace qb
