#include "app/FileDialogue.h"
#include "app/AppState.h"

#include "dialogue/CommandStack.h"
#include "model/FileCheck.h"
#include "app/FileHelpers.h"
#include "app/LoadStructure.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "model/PathNames.h"
#include "app/QbForm1.h"
#include "dialogue/Ask.h"
#include "environment/Environment.h"
#include "environment/EnvironmentState.h"
#include "environment/FileExplorer.h"
#include "model/StructureFiles.h"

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

constexpr QLatin1String kEscapeCaption("Escape");
constexpr QLatin1String kSelectsIn(" selects files in the folder");
constexpr QLatin1String kXrayExts("dxsxxsxccifcixentpdb");

bool LoadCommand() { return CmdIn(QStringLiteral("RCgRMRV")); }
// Every save that asks for a name: save-as and the rename-and-save of a changed structure.
bool SaveAsCommand()
{
    return CurCmd == AsvMode || CurCmd == SvaMode || CurCmd == QLatin1String("SVAST") ||
           CurCmd == QLatin1String("SVASTRB");
}

// With two molecules in memory a save asks for three names in a row, each in the same window: the
// window says whose name it asks for, so that a name meant for A is never given to B.
QString SavingWhat(int slot)
{
    if (NumMols != 2 || !SaveAsCommand()) return QString();
    if (slot == 1 || slot == 2)
        return QStringLiteral("Saving molecule ") + MolName(slot) + QStringLiteral(" (") +
               UCase(FileNameOf(MolFile(slot))) + QStringLiteral("). ");
    if (slot == 3) return QStringLiteral("Saving the pair A_+_B, both molecules in one file. ");
    return QString();
}

// The explorer of this call: loaded at the start, unloaded at every exit.
QbForm8& Explorer() { return LoadForm8(Form1()); }

struct ExplorerUnload {
    ~ExplorerUnload() { UnloadForm8(); }
};

void ShowOnly(QbForm8& f, std::initializer_list<QWidget*> shown)
{
    QWidget* all[] = {f.List1, f.Drive1, f.Dir1, f.File1, f.Pattern1, f.Text1};
    for (QWidget* w : all) w->setVisible(false);
    for (int i = 1; i <= 9; ++i) f.Label[i]->setVisible(false);
    for (int i = 1; i <= 8; ++i) f.Command[i]->setVisible(false);
    for (QWidget* w : shown) w->setVisible(true);
}

// The list view: the recent files, the path field with its instruction lines and the folder
// buttons. mode 1 takes the path field without showing the window.
QString ExplorerListView(const QString& path, int mode, int slot)
{
    QbForm8& f = Explorer();
    ShowOnly(f, {f.List1, f.Label[1], f.Text1, f.Command[2], f.Command[3], f.Command[4], f.Command[5],
                 f.Command[6], f.Command[7], f.Command[8]});
    for (int i = 2; i <= 9; ++i) f.Label[i]->setVisible(true);
    const QString p = ProgFolder;
    f.Label[2]->setText(QStringLiteral("The data DRIVE\\DIRECTORY is -") + QStringLiteral(" ") + UCase(CurDrive + CurFolder));
    f.Label[9]->setText(QStringLiteral("File names (normally DRIVE\\DIRECTORY\\FILENAME.EXT) can contain valid wildcard symbols (* ?)."));
    f.Label[3]->setText(QStringLiteral("File names (FILENAME.EXT) must have an EXTension of 3 letters, normally ending with XS."));
    f.Label[4]->setText(QStringLiteral("Omitting the DRIVE\\DIRECTORY and EXT") + kSelectsIn + QStringLiteral(" ") + p + QStringLiteral("\\DATA"));
    f.Label[5]->setText(QStringLiteral("A filename EXTension begining with the letter:"));
    f.Label[6]->setText(QStringLiteral("X or D") + kSelectsIn + QStringLiteral(" ") + p + QStringLiteral("\\XRAY"));
    f.Label[8]->setText(QStringLiteral("Search specialty folders by clicking the button, below, then click OK."));
    const QString enter = QStringLiteral("Enter a filename below then ") + ClickOKStr + QStringLiteral(", or press {ENTER}");
    if (LoadCommand()) {
        f.Label[7]->setText(QStringLiteral("S or * or ?") + kSelectsIn + QStringLiteral(" ") + p + QStringLiteral("\\DATA"));
        f.Label[1]->setText(QStringLiteral("Select from the list, or") + QStringLiteral(" ") + enter);
    } else if (SaveAsCommand()) {
        f.Label[7]->setText(QStringLiteral("S") + kSelectsIn + QStringLiteral(" ") + p + QStringLiteral("\\DATA"));
        f.Label[1]->setText(SavingWhat(slot) + enter);
    } else {
        f.Label[7]->clear();
        f.Label[1]->clear();
    }
    f.OfferPath(path);
    f.dataFolder = CurDrive + CurFolder;
    if (mode != 0) return f.Text1->text();
    f.ShowModal();
    return f.pick;
}

// The file view on a pattern: drive, folder tree and the matching files.
QString ExplorerPatternView(const QString& full, const QString& ext)
{
    QbForm8& f = Explorer();
    ShowOnly(f, {f.Drive1, f.Dir1, f.File1, f.Pattern1, f.Text1, f.Command[1]});
    if (full.contains(QStringLiteral("\\\\"))) f.Drive1->setVisible(false);
    f.Command[1]->setText(CurCmd == QLatin1String("MVFL") ? OKStr : kEscapeCaption);
    f.Text1->clear();
    f.dataFolder = CurDrive + CurFolder;
    f.SetDirPath(CurDrive + CurFolder);
    // "*.???" asks for every file of the folder.
    f.SetPattern(ext == QLatin1String(".???") ? AllFilesStr : StarStr + ext);
    f.SelectFile(full);
    f.ShowModal();
    return f.pick;
}

// The notice for a bare name whose extension points to no standard folder.
void ExplorerNotice(const QString& path)
{
    QbForm8& f = Explorer();
    ShowOnly(f, {f.List1, f.Command[2]});
    for (int i = 2; i <= 9; ++i) {
        f.Label[i]->clear();
        f.Label[i]->setVisible(true);
    }
    f.Label[2]->setText(path);
    f.Label[4]->setText(QStringLiteral("The file name suggests that it is not stored in one of Corvane's"));
    f.Label[5]->setText(QStringLiteral("standard folders. Corvane needs the FULL path and file name in"));
    f.Label[6]->setText(QStringLiteral("order to locate and import this structure's data."));
    f.Text1->clear();
    f.ShowModal();
}

bool Exists(const QString& path, int& readOnly)
{
    QString p = path, found;
    readOnly = 0;
    ChkFileExists(p, found, readOnly);
    return found == YeaStr;
}

// The stem of a path's file name: its folder and extension cut off.
QString FileStemOf(const QString& fileName)
{
    const int dot = ExtDotPos(fileName);
    const QString name = Mid(fileName, LastSlashPos(fileName) + 1);
    return dot > 0 ? Left(name, Len(name) - (Len(fileName) - dot + 1)) : name;
}

// Deletes the structure's own files: "DELFL" in every data folder, "DELFLX" in the file's own
// folder only. Everything is copied into the deleted folder first; a local delete outside the
// data and x-ray folders also leaves a copy there.
void DeleteStructure(const QString& file, bool total)
{
    const QString root = ProgDrive + ProgFolder;
    DeleteRequest r;
    r.stem = FileStemOf(file);
    r.programFolder = root;
    r.keepFolder = root + QStringLiteral("\\deleted");
    r.folder = FolderOf(file);
    if (total) {
        r.scope = DeleteScope::DataFolders;
    } else {
        r.scope = DeleteScope::OwnFolder;
        const QString folder = LCase(r.folder);
        if (folder != LCase(root + QStringLiteral("\\data\\")) && folder != LCase(root + QStringLiteral("\\xray\\")))
            r.spareFolder = root + (InStr(kXrayExts, LCase(Right(file, 3))) > 0 ? QStringLiteral("\\xray") : QStringLiteral("\\data"));
    }
    // A foreign file the structure came from is the user's, read by other programs: it goes only
    // when the question names it and the user says so.
    const QStringList sources = SourceFilesFor(r);
    if (!sources.isEmpty()) {
        QStringList names;
        for (const QString& f : sources) names << FileNameOf(f);
        const Reply r2 = Ask({.line1 = QStringLiteral("Delete the source file ") + names.join(QStringLiteral(", ")) +
                                       QStringLiteral(" as well? It is not a Corvane file; other programs read it."),
                              .line2 = FolderOf(file),
                              .answers = {NoStr, YesStr}});
        if (r2.choice == YesStr) r.sources = sources;
    }
    EnvironmentSt().lastDelete = SafeDeleteStructureFiles(r);
    EnvironmentSt().deleteRan = true;
}

// Moves the structure's own files from the source's folder into the destination folder: each
// file is copied, and deleted only once its copy is there in full. A destination that already
// holds a file of one of those names gets nothing, so no file there is ever replaced. False when
// the files stay where they were.
bool MoveStructure(const QString& source, const QString& destFolder)
{
    if (LCase(FolderOf(source)) == LCase(destFolder)) return true;
    const QString stem = FileStemOf(source);
    QStringList taken;
    for (const QString& f : OwnFilesIn(FolderOf(source), stem))
        if (plat::FileExists(destFolder + FileNameOf(f))) taken << FileNameOf(f);
    if (!taken.isEmpty()) {
        EnvironmentSt().lastDelete = DeleteOutcome();
        EnvironmentSt().lastDelete.refusal = destFolder + QStringLiteral(" already holds ") + taken.join(QStringLiteral(", "));
        return false;
    }
    DeleteRequest r;
    r.stem = stem;
    r.programFolder = ProgDrive + ProgFolder;
    r.folder = FolderOf(source);
    r.keepFolder = destFolder;
    EnvironmentSt().lastDelete = SafeDeleteStructureFiles(r);
    return EnvironmentSt().lastDelete.refusal.isEmpty();
}

} // namespace

QString ProgramFolderDrive()
{
    if (CurDrive.isEmpty() || plat::IsHostDrive(CurDrive)) return ProgDrive;
    return CurDrive;
}

namespace {

// The data drive (and folder) the explorer names come from a full path offered. The drive is the
// letter and colon only, so that a program folder found deeper in a user's path never makes a
// folder part of the drive.
void TakeDriveOf(const QString& path)
{
    if (Mid(path, 2, 1) == QStringLiteral(":") && Len(path) >= 3) {
        const int k = static_cast<int>(path.indexOf(ProgFolder + QStringLiteral("\\"), 0, Qt::CaseInsensitive));
        const QString drive = UCase(Left(path, 2));
        // A folder of another drive (a host folder on Z:) is not a folder of this one: the
        // data folder becomes the one the offered path names, so the explorer never names
        // a drive and folder that do not exist together. Clearing the memory takes the
        // drive home but leaves the folder, which the drive may not hold.
        if (!CurFolder.isEmpty() && (UCase(CurDrive) != drive || !plat::FolderExists(drive + CurFolder))) {
            const int slash = LastSlashPos(path);
            CurFolder = slash > 3 ? LCase(Mid(path, 3, slash - 3)) : QString();
        }
        CurDrive = drive;
        if (!CurFolder.isEmpty())
            CurFolder = LCase(CurFolder);
        else if (k >= 1)
            CurFolder = ProgFolder;
    }
}

// The list view asks, offering the given path or, with none, every file of the data folder; the
// molecule asked for stays the current one whatever ran while the window waited.
void AskInListView(QString& path, int mode, int slot)
{
    if (path.isEmpty()) {
        ExplorerNoPath = Yea;
        path = UCase(ProgramFolderDrive()) + ProgFolder + QStringLiteral("\\Data\\") + AllFilesStr;
    } else {
        ExplorerNoPath = Nay;
    }
    TakeDriveOf(path);
    FilePick = ExplorerListView(path, mode, slot);
    CurMol = slot;
    path = LCase(FilePick);
}

// Normalising: relative paths are taken against the program folder; a bare "*" lists the data
// folder; the default extension is ".sxs". Returns the extension, padded to four characters.
QString NormalisePath(QString& path, const QString& progFolder)
{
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
    return ext;
}

// The folder of the path becomes the current drive and folder; a bare name goes to the program's
// own folder for its kind. False (told) when the name fits none.
bool TakeFolderOf(QString& path, QString& fileName)
{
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
            // Only the crystal coordinate files and the structures made from them live in
            // the x-ray folder; another extension that begins alike (".xyz") is data.
            CurFolder = ProgFolder + (InStr(QStringLiteral("dxs xxs xcc xlc xcx"), LCase(Right(path, 3))) > 0
                                          ? QStringLiteral("\\xray")
                                          : QStringLiteral("\\data"));
        // A bare name names a file in one of the program's own folders, on its own drive.
        if (!CurFolder.isEmpty()) CurDrive = ProgramFolderDrive();
        fileName = path;
        if (CurFolder.isEmpty()) {
            ExplorerNotice(path);
            FilePick.clear();
            path.clear();
            return false;
        }
    }
    return true;
}

// A data folder that cannot be reached or made is a wrong path (told; false).
bool FolderReady(const QString& folderPath, const QString& progFolder)
{
    if (!plat::FolderExists(folderPath) && !plat::MakeFolderChain(folderPath)) {
        Ask({.line1 = QStringLiteral("Path Error. The given path, drive/directory, does not exist."),
             .line2 = QStringLiteral("Use Windows File Explorer to create the desired folder.")});
        return false;
    }
    // The program's check file is copied in to prove the folder, as at start-up, and removed
    // again: it is no part of the user's data, so a folder that did not hold one before the
    // check holds none after it (the program folder keeps the original).
    const QString ownCheck = progFolder + QStringLiteral("\\QelbrixDirChk.Txt");
    const QString check = folderPath + QStringLiteral("\\QelbrixDirChk.Txt");
    if (LCase(check) != LCase(ownCheck) && plat::FileExists(ownCheck) && !plat::FileExists(check) &&
        XCopyFile(ownCheck, folderPath + QStringLiteral("\\")))
        KillFiles(check);
    return true;
}

// A picture of a structure stands for the structure file (found here, or in the program's data
// or x-ray folder and copied here). False (told) when that file is missing.
bool PictureToStructure(QString& fileName, QString& path, const QString& progFolder, int slot)
{
    if (InStr(QStringLiteral("xs.bmpxs.jpgxs.gif"), Right(fileName, 6)) > 0 && Len(fileName) > 6) {
        const QString base = Left(fileName, Len(fileName) - 4);
        int ro = 0;
        QString tested = CurDrive + CurFolder + QStringLiteral("\\") + base;
        bool found = Exists(tested, ro);
        if (!found) {
            const QString e3 = Right(base, 3);
            if (InStr(QStringLiteral("ixssxstxs"), e3) > 0)
                tested = progFolder + QStringLiteral("\\data\\") + base;
            else if (InStr(kXrayExts, e3) > 0)
                tested = progFolder + QStringLiteral("\\xray\\") + base;
            if (Exists(tested, ro)) {
                const QString here = CurDrive + CurFolder + QStringLiteral("\\") + base;
                if (!plat::FileExists(here)) CopyFileOver(tested, here);
                found = true;
            }
        }
        if (!found) {
            MolFile(slot).clear();
            path.clear();
            Ask({.line1 = QStringLiteral("That graphics file's linked structure is missing. Renamed?")});
            return false;
        }
        fileName = base;
    }
    return true;
}

// Recovery copies and temporary structures live in the temp folder; a structure kept outside the
// program's own data or x-ray folder gets its second copy there.
void PlaceInOwnFolders(const QString& fileName, const QString& ext, const QString& progFolder, int slot)
{
    const QString e3 = Right(fileName, 3);
    if (LCase(ext) == QStringLiteral(".rxs") || fileName.contains(QStringLiteral("_temp")) ||
        MolFile(slot).contains(QStringLiteral("_temp"))) {
        MolFile(slot) = LCase(progFolder + QStringLiteral("\\temp\\") + fileName);
    } else if (InStr(kXrayExts, e3) > 0) {
        if (LCase(CurFolder) != LCase(ProgFolder + QStringLiteral("\\xray")))
            SecondCopy = LCase(progFolder + QStringLiteral("\\xray\\") + fileName);
    } else {
        SecondCopy = LCase(progFolder + QStringLiteral("\\data\\") + fileName);
        if (plat::FileExists(SecondCopy) && CurCmd == QStringLiteral("SVAST"))
            SecondCopy = LCase(progFolder + QStringLiteral("\\temp\\") + fileName);
    }
}

// Whether the chosen file is there, and its read-only flag.
bool ChosenFileThere(int slot, int& readOnly)
{
    // A file chosen for deletion only has to be there: the loading check would remove a
    // damaged one on the spot, before its copy is kept, and a damaged file is just what a
    // user wants to delete.
    const bool deleting = CurCmd == QLatin1String("DELFL") || CurCmd == QLatin1String("DELFLX");
    bool exists = false;
    if (deleting && plat::FileExists(MolFile(slot))) {
        exists = true;
        readOnly = (plat::GetAttr(MolFile(slot)) & plat::AttrReadOnly) != 0 ? 1 : 0;
    } else {
        exists = Exists(MolFile(slot), readOnly);
    }
    return exists;
}

// The file commands (delete, protect) act on the chosen file; load and the others take it when it
// is there. False when the file is missing and the explorer should come back with its name.
bool RunFileCommand(QString& path, int& attr, int attrToSet, bool exists, const QString& progFolder, int slot)
{
    const bool fileCommand = CurCmd == QLatin1String("DELFL") || CurCmd == QLatin1String("DELFLX") ||
                             CurCmd == QLatin1String("ATTR");
    if (fileCommand && !exists) return false;
    if (CurCmd == QLatin1String("DELFL") || CurCmd == QLatin1String("DELFLX")) {
        const QString file = MolFile(slot);
        DeleteStructure(file, CurCmd == QLatin1String("DELFL"));
        // The copy kept in the deleted folder is what is left of the file.
        MolFile(slot) = LCase(progFolder + QStringLiteral("\\deleted\\") + FileNameOf(file));
        path = file;
    } else if (CurCmd == QLatin1String("ATTR")) {
        plat::SetAttr(MolFile(slot), attrToSet != 0 ? plat::AttrReadOnly : plat::AttrNormal);
        attr = plat::GetAttr(MolFile(slot)) & plat::AttrReadOnly;
        path = MolFile(slot);
    } else if (!exists) {
        // Load, review and the other commands: a missing file drops the request (the
        // caller reports it; MolFile keeps the name that was tested).
        FilePick.clear();
        path.clear();
    } else {
        path = MolFile(slot);
    }
    return true;
}

// Saving and moving: an existing file is confirmed, the templates folder is refused for the data
// folder, a move carries the structure's files, and the molecule log takes the saved structure.
// False when the user keeps the existing file.
bool SettleSaveTarget(QString& path, const QString& fileName, bool exists, const QString& progFolder, int slot)
{
    if (InStr(QStringLiteral("SVASTRB"), CurCmd) > 0 && exists) {
        const bool proceed = ConfirmDataLoss(QStringLiteral("That structure's data file already exists, still proceed?"),
                                             MolFile(slot));
        CurMol = slot;
        if (!proceed) {
            path.clear();
            return false;
        }
    }
    const QString templates = LCase(progFolder + QStringLiteral("\\templates\\"));
    if (LCase(FolderOf(MolFile(slot))) == templates) {
        MolFile(slot) = progFolder + QStringLiteral("\\data\\") + fileName;
        Ask({.line1 = QStringLiteral("The Templates folder is read-only while Corvane is in use."),
             .line2 = QStringLiteral("The data will be saved as -") + QStringLiteral(" ") + MolFile(slot),
             .hint = QStringLiteral("Copy the file to Templates after exiting Corvane.")});
        SecondCopy.clear();
        CurMol = slot;
    }
    // A move that was refused leaves the structure where it was, under its logged name:
    // its report stays in view and no keywords are asked for.
    bool refusedMove = false;
    if (CurCmd == QLatin1String("MVSVA")) {
        // The move: every file of the source's structure goes into the chosen folder (the
        // data folder when templates were chosen), under its own name.
        const QString source = MolFile(4);
        const QString destFolder = FolderOf(MolFile(slot));
        if (!source.isEmpty()) {
            const bool moved = MoveStructure(source, destFolder);
            refusedMove = !moved;
            MolFile(slot) = LCase(moved ? destFolder + FileNameOf(source) : source);
        }
        MolFile(4).clear();
    }
    if (InStr(QStringLiteral("MVSVA"), CurCmd) > 0 && !refusedMove) {
        int found = 0;
        QString desc;
        LookUpMolLog(found, desc);
        AskMolLogKW(1);
        if (!SecondCopy.isEmpty() && !MolLogDesc.contains(QStringLiteral("omitted"))) {
            const QString keep = MolFile(slot);
            MolFile(slot) = SecondCopy;
            WriteMolLog(1);
            MolFile(slot) = keep;
        }
    }
    return true;
}

// The backup the program keeps of the loaded structure (and its previous one).
bool IsInternalBackup(const QString& path)
{
    const QString p = LCase(Trim(path));
    return p == LCase(TempBackupFile()) || p == LCase(PrevBackupFile());
}

} // namespace

void GetDataFile(QString& path, int& attr, int& mode)
{
    const QString progFolder = ProgDrive + ProgFolder;
    // The molecule whose name is asked for. The explorer waits on the window's events, and what
    // runs meanwhile (a redraw, a cue) may rebuild the log names, which moves `CurMol`: the answer
    // still belongs to the molecule it was asked for.
    const int slot = CurMol;
    struct SlotBack {
        int slot;
        ~SlotBack() { CurMol = slot; }
    } slotBack{slot};
    // 1. Under "ATTR" attr is the attribute to set.
    const int attrToSet = attr;
    attr = 0;
    SecondCopy.clear();
    EnvironmentSt().deleteRan = false;
    EnvironmentSt().lastDelete = DeleteOutcome();
    // 2. The explorer, with the recent files.
    const ExplorerUnload unload;
    {
        QbForm8& f = Explorer();
        f.List1->clear();
        // The program's own backup of the loaded structure is no file of the user's to open.
        for (int i = 0; i <= MaxRecent; ++i)
            if (Len(RecentFiles(i)) > 6 && !IsInternalBackup(RecentFiles(i))) f.List1->addItem(RecentFiles(i));
    }
    if (path.isEmpty() && !PendingFile.isEmpty()) {
        path = PendingFile;
        PendingFile.clear();
    }

    bool reopen = false; // a delete or protect request for a missing file comes back to the list
    bool ended = false;
    for (int pass = 0; pass < 20 && !ended; ++pass) {
        // 4. A given path is examined; otherwise the explorer's list view asks.
        if (path.isEmpty() || path == MolFile(slot) || reopen) {
            reopen = false;
            AskInListView(path, mode, slot);
        }

        // A host path as the user typed it ("/home/ann/mol.sxs", "~/mol.sxs") names the same
        // file as its virtual path; every rule below works on the virtual form.
        path = plat::TypedPath(path);

        // 6. Escape.
        mode = 0;
        if (LCase(path) == QStringLiteral("escape") || path.isEmpty()) {
            MolFile(slot).clear();
            path.clear();
            return;
        }

        // 7. Normalising: relative paths are taken against the program folder; a bare "*" lists
        // the data folder; the default extension is ".sxs".
        const QString ext = NormalisePath(path, progFolder);

        // 8. Folder.
        QString fileName;
        if (!TakeFolderOf(path, fileName)) return;

        // 9. Folder check: a data folder that cannot be reached or made is a wrong path.
        const QString folderPath = CurDrive + CurFolder;
        if (!FolderReady(folderPath, progFolder)) return;
        if (!CurDrive.isEmpty()) plat::ChDrive(CurDrive);
        plat::ChDir(folderPath);
        fileName = LCase(fileName);

        // 10. A picture of a structure stands for the structure file.
        if (!PictureToStructure(fileName, path, progFolder, slot)) return;

        // 11. Full name; a pattern opens the explorer's file view.
        MolFile(slot) = LCase(CurDrive + CurFolder + QStringLiteral("\\") + fileName);
        if (MolFile(slot).contains(QLatin1Char('?')) || MolFile(slot).contains(QLatin1Char('*'))) {
            FilePick = ExplorerPatternView(MolFile(slot), ext);
            CurMol = slot;
            path = FilePick;
            continue;
        }

        // 12. Recovery copies and temporary structures live in the temp folder; the second copy.
        PlaceInOwnFolders(fileName, ext, progFolder, slot);
        int readOnly = 0;
        const bool exists = ChosenFileThere(slot, readOnly);
        attr = readOnly;

        // 13. The command's operation.
        if (InStr(QStringLiteral("MVSVASTRB"), CurCmd) == 0 || CurCmd.isEmpty()) {
            if (!RunFileCommand(path, attr, attrToSet, exists, progFolder, slot)) {
                // The explorer comes back with the name that was not found.
                reopen = true;
                continue;
            }
        } else {
            if (!SettleSaveTarget(path, fileName, exists, progFolder, slot)) {
                ended = true;
                continue;
            }
            path = MolFile(slot);
        }
        ended = true;
    }
    // A user who keeps naming files that are not there is let go without a choice.
    if (!ended) {
        MolFile(slot).clear();
        path.clear();
    }
    // A file to load joins the recent files once it has loaded (the loader adds it): one that
    // fails must not be offered again as if it had worked.
    if (!path.isEmpty() && !LoadCommand()) AddRecentFile();
}

} // namespace qb
