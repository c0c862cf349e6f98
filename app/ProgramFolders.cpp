#include "app/ProgramFolders.h"

#include "model/FileCheck.h"
#include "app/FileHelpers.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/Prompt.h"
#include "app/ShutDown.h"

#include "platform/Clock.h"
#include "platform/Environ.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

namespace qb {

namespace {

constexpr QLatin1String kCheckLine("Directory Created/Found");

QString CheckFile() { return ProgRoot() + QStringLiteral("\\QelbrixDirChk.Txt"); }

bool PlausibleFile(QString path)
{
    QString found;
    int readOnly = 0;
    ChkFileExists(path, found, readOnly);
    return found == YeaStr;
}

// The program folder is recognised in the current directory only as a whole path component
// ("\qelbrix" followed by "\" or the end), and only when that folder holds the installed copy of
// the drive file: a source checkout or any other folder named like it is not taken for it.
int ProgFolderIn(const QString& cur)
{
    const QString pf = plat::LCase(ProgFolder);
    int from = 0;
    while (true) {
        const int p = cur.indexOf(pf, from);
        if (p < 0) return -1;
        const int end = p + pf.size();
        if (end == cur.size() || cur.at(end) == QLatin1Char('\\')) {
            if (plat::FileExists(cur.left(p) + ProgFolder + QStringLiteral("\\qelbrixdrive.dat"))) return p;
        }
        from = p + 1;
    }
}

// Creates a folder with its chain; false when it is not there afterwards.
bool EnsureFolder(const QString& path)
{
    try {
        return plat::MakeFolderChain(path);
    } catch (const plat::RtError&) {
        return false;
    }
}

} // namespace

QString DriveFileMissingMessage()
{
    return QStringLiteral("The file QelbrixDrive.Dat is not in the Directory C:\\ProgramData\\Qelbrix.") + CrLf +
           QStringLiteral("Copy this file from folder \\Qelbrix, to C:\\ProgramData\\Qelbrix.") + CrLf +
           // No download sentence: the message comes before any setting is read, so no web
           // address is known yet, and an invented one would send the user nowhere.
           QStringLiteral("Line 3 must point to the correct drive/directory that hosts folder \\Qelbrix") + CrLf +
           CrLf + QStringLiteral("Impossible to continue.");
}

QString ProgramMissingMessage()
{
    return QStringLiteral("Start Corvane.EXE from it's installation folder, \\Qelbrix,") + CrLf +
           QStringLiteral("by right-clicking it and selecting 'Run As Administrator'") + CrLf +
           QStringLiteral("Ensure that there is a copy of QelbrixDrive.Dat in \\Qelbrix.") + CrLf +
           QStringLiteral("Impossible to continue.");
}

QString DriveFromLine3(const QString& line3)
{
    QString c = plat::LCase(plat::Trim(line3));
    if (c.endsWith(QLatin1Char('\\'))) c.chop(1);
    if (c.size() == 1) c += QLatin1Char(':');
    return c;
}

void GetDriveData(QString& mode)
{
    if (mode != QLatin1String("GetData")) return;

    QString cur = plat::LCase(plat::Trim(plat::CurDir()));
    bool curRule = false;
    if (const int p = ProgFolderIn(cur); p >= 0) {
        cur = cur.left(p);
        curRule = true;
    }

    QString driveFile = plat::DriveFilePath();
    bool haveDriveFile = PlausibleFile(driveFile);
    if (!haveDriveFile) {
        const QString local = cur + ProgFolder + QStringLiteral("\\qelbrixdrive.dat");
        if (PlausibleFile(local)) {
            curRule = true;
            XCopyFile(local, driveFile.left(driveFile.lastIndexOf(QLatin1Char('\\')) + 1));
            haveDriveFile = PlausibleFile(driveFile);
        }
    }
    if (!haveDriveFile) {
        EndWithMessage(DriveFileMissingMessage());
    }

    QStringList lines;
    try {
        lines = plat::ReadAllLines(driveFile);
    } catch (const plat::RtError&) {
        lines.clear();
    }
    while (lines.size() > 10) lines.removeLast();
    const QString line3 = lines.size() >= 3 ? lines.at(2) : QString();

    const QString candidate = curRule ? cur : DriveFromLine3(line3);
    // The installed program is found under its own name by the path layer, not by a listing; the
    // path layer finds the built program anywhere, so the program folder itself must be there.
    if (!plat::FolderExists(candidate + ProgFolder) ||
        !plat::FileExists(candidate + ProgFolder + QStringLiteral("\\corvane.exe"))) {
        EndWithMessage(ProgramMissingMessage());
    }
    ProgDrive = candidate;
    CurDrive = ProgDrive;
}

void GetDriveData(const QString& mode)
{
    QString m = mode;
    GetDriveData(m);
}

void InitTempDirs()
{
    // The web cache of this system is a folder of its own below TEMP; only the downloads this
    // program made there are removed.
    const QString cacheParent = plat::TempDir() + ProgFolder;
    WebCacheDir = cacheParent + QStringLiteral("\\\"webcache\"");
    const QString cache = cacheParent + QStringLiteral("\\webcache");
    if (plat::FolderExists(cache)) {
        for (const QString& pattern : {QStringLiteral("0000qblogo*.cif"), QStringLiteral("CorvaneVer*.*")}) {
            for (const QString& f : plat::DirListRecursive(cache, pattern)) {
                try {
                    plat::Kill(f);
                } catch (const plat::RtError&) {
                }
            }
        }
    }

    TempDir = plat::Trim(plat::TempDir());

    const QString work = TempDir + ProgFolder + QStringLiteral("\\");
    if (EnsureFolder(work) && plat::FileExists(CheckFile())) {
        XCopyFile(CheckFile(), work);
        KillFiles(work + QStringLiteral("QelbrixDirChk.Txt"));
    }
}

void MakeDataDirs()
{
    if (!PlausibleFile(CheckFile())) {
        try {
            plat::OpenFile f(CheckFile(), plat::OpenMode::Append);
            plat::Print(f, {QString(kCheckLine)});
        } catch (const plat::RtError&) {
            // Reported below with the folders that cannot be made.
        }
    }
    plat::PauseMs(100);

    QStringList folders;
    const QString list = ProgRoot() + QStringLiteral("\\QelbrixDirs.Dat");
    if (plat::FileExists(list)) {
        try {
            for (const QString& line : plat::ReadAllLines(list)) {
                const QString d = plat::Trim(line);
                if (!d.isEmpty()) folders << ProgRoot() + QLatin1Char('\\') + d + QLatin1Char('\\');
            }
        } catch (const plat::RtError&) {
        }
    }
    folders << TempDir + ProgFolder + QStringLiteral("\\") << TempDir + ProgFolder + QStringLiteral("\\temp\\");

    QStringList failed;
    for (const QString& folder : folders) {
        if (!EnsureFolder(folder)) {
            failed << folder;
            continue;
        }
        // The folder is proven writable the way the installation always did it: the check file
        // is copied in and removed again.
        if (plat::FileExists(CheckFile())) {
            XCopyFile(CheckFile(), folder);
            KillFiles(folder + QStringLiteral("QelbrixDirChk.Txt"));
        }
    }
    if (!failed.isEmpty())
        InfoBox(QStringLiteral("These folders could not be created:") + CrLf + failed.join(CrLf) + CrLf + CrLf +
                QStringLiteral("Check that their parent folders may be written to."));
}

} // namespace qb
