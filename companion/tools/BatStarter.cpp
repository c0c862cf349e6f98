/*
 * Writes an sh script that passes its arguments on to the modeller. MakeBatStarter builds the
 * wanted text with StarterText first, so that it can be compared with the file at StarterPath
 * before that file is moved aside and a new one written.
 */
#include "companion/tools/BatStarter.h"

#include "companion/convert/ConvertState.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"

#include <QFile>
#include <QFileInfo>

namespace qb {

QByteArray StarterText(const QString& hostProgram)
{
    QString quoted = hostProgram;
    // Nothing can be escaped inside sh single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again: it's becomes it'\''s.
    quoted.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    return QByteArray("#!/bin/sh\n") + "exec '" + quoted.toLocal8Bit() + "' \"$@\"\n";
}

QString StarterPath() { return conv::ConvertSt().DataDrive + QStringLiteral("\\Qelbrix\\corvanex"); }

int MakeBatStarter(const QStringList& args)
{
    const QString drive = conv::ConvertSt().DataDrive;
    if (drive.size() < 2 || drive[1] != u':') return 0;
    const QString starter = StarterPath();
    const QString old = drive + QStringLiteral("\\Qelbrix\\corvanex.old");
    const QString program = QFileInfo(plat::HostPath(drive + QStringLiteral("\\Qelbrix\\corvane.exe"))).absoluteFilePath();
    const QByteArray text = StarterText(program);
    try {
        // The backup name is freed first, so the rename below does not meet an earlier backup.
        if (plat::FileExists(old)) plat::Kill(old);
        if (plat::FileExists(starter)) {
            // Any argument turns this comparison on; its wording is not looked at.
            if (!args.isEmpty() && plat::ReadAllBytes(starter) == text) return 0;
            plat::Name(starter, old);
        }
        plat::WriteAllBytes(starter, text);
        QFile::setPermissions(plat::HostPath(starter), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                           QFileDevice::ExeOther);
    } catch (const plat::RtError&) {
        // The modeller relies on no result; an unwritable program folder leaves the old starter.
    }
    return 0;
}

} // namespace qb
