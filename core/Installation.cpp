/*
 * Unpacks the built-in resource files into the program folder on a first start.
 * InstallIfFirstStart writes the files, then makes the subfolders listed in one of them, and
 * writes the drive file last. The listing and reading functions each register the resources
 * themselves, so they can be called in any order.
 */
#include "core/Installation.h"

#include "core/Globals.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// The resources live in the static library; the programs must register them explicitly.
static void RegisterInstallationData()
{
    // Kept outside the namespaces because Q_INIT_RESOURCE cannot be used inside one.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(installation);
        done = true;
    }
}

namespace qb {

namespace {

const char* const kDriveFileName = "qelbrixdrive.dat";
// The drive letter the installation places the program folder on.
const char* const kProgramFolder = "C:\\qelbrix";

} // namespace

QStringList InstallationFileNames()
{
    RegisterInstallationData();
    return QDir(QStringLiteral(":/install")).entryList(QDir::Files, QDir::Name);
}

QByteArray InstallationFile(const QString& name)
{
    RegisterInstallationData();
    QFile f(QStringLiteral(":/install/") + name);
    // An unknown name gives an empty array, just as an empty file would.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool InstallIfFirstStart()
{
    const QString progFolder = QString::fromLatin1(kProgramFolder);
    // Either the drive file or the folder is enough to count as installed.
    if (plat::FileExists(plat::DriveFilePath()) || plat::FolderExists(progFolder)) return false;

    plat::MakeFolderChain(progFolder);
    for (const QString& name : InstallationFileNames())
        plat::WriteAllBytes(progFolder + QLatin1Char('\\') + name, InstallationFile(name));

    // The folders the program uses below its folder.
    const QStringList folders = QString::fromLatin1(InstallationFile(QStringLiteral("QelbrixDirs.Dat")))
                                    .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& f : folders)
        if (!f.trimmed().isEmpty()) plat::MakeFolderChain(progFolder + QLatin1Char('\\') + f.trimmed());

    const QString driveFile = plat::DriveFilePath();
    // Cuts the path at its last backslash, as the folder must exist before the file is written.
    plat::MakeFolderChain(driveFile.left(driveFile.lastIndexOf(QLatin1Char('\\'))));
    plat::WriteAllBytes(driveFile, InstallationFile(QString::fromLatin1(kDriveFileName)));
    return true;
}

} // namespace qb
