#include "app/Installation.h"

#include "model/Globals.h"
#include "app/ShutDown.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// The resources live in the static library; the programs must register them explicitly.
static void RegisterInstallationData()
{
    // Once per process: the resources belong to the process, not to the program's state.
    static const bool registered = [] {
        Q_INIT_RESOURCE(installation);
        return true;
    }();
    (void)registered;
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
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool InstallIfFirstStart()
{
    const QString progFolder = QString::fromLatin1(kProgramFolder);
    if (plat::FileExists(plat::DriveFilePath()) || plat::FolderExists(progFolder)) return false;

    // The drive file is written last: a lay-out cut short never passes for an installation.
    QString failedAt = progFolder;
    try {
        if (!plat::MakeFolderChain(progFolder)) plat::RaiseRt(76, QStringLiteral("Install"));
        for (const QString& name : InstallationFileNames()) {
            failedAt = progFolder + QLatin1Char('\\') + name;
            plat::WriteAllBytes(failedAt, InstallationFile(name));
        }

        // The folders the program uses below its folder.
        const QStringList folders = QString::fromLatin1(InstallationFile(QStringLiteral("QelbrixDirs.Dat")))
                                        .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        for (const QString& f : folders) {
            if (f.trimmed().isEmpty()) continue;
            failedAt = progFolder + QLatin1Char('\\') + f.trimmed();
            if (!plat::MakeFolderChain(failedAt)) plat::RaiseRt(76, QStringLiteral("Install"));
        }

        const QString driveFile = plat::DriveFilePath();
        failedAt = driveFile;
        if (!plat::MakeFolderChain(driveFile.left(driveFile.lastIndexOf(QLatin1Char('\\')))))
            plat::RaiseRt(76, QStringLiteral("Install"));
        plat::WriteAllBytes(driveFile, InstallationFile(QString::fromLatin1(kDriveFileName)));
    } catch (const plat::RtError& e) {
        // Without its tree the program cannot run; say where it could not be written instead of
        // leaving the user with the missing-drive-file message of the next step.
        EndWithMessage(InstallationFailedMessage(failedAt, e.description()));
    }
    return true;
}

QString InstallationFailedMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("The program folder could not be laid out: ") + path + QStringLiteral(" (") +
           plat::HostPath(path) + QStringLiteral(") cannot be written") +
           (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) + QStringLiteral(".") + CrLf +
           QStringLiteral("Check that the folder ") + plat::RootDir() + QStringLiteral(" may be written to.") +
           CrLf + CrLf + QStringLiteral("Impossible to continue.");
}

} // namespace qb
