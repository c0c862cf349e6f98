#pragma once
// The batch starter the companion program writes on the modeller's request ("MakeCorvaneX
// checkmake" at every start of the modeller) and from the launcher: <DataDrive>\Qelbrix\corvanex,
// a POSIX sh script that starts the modeller with every argument passed on verbatim. It starts
// only the modeller; nothing downloaded is ever run by it.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qb {

// The starter's text for the modeller at `hostProgram`: "#!/bin/sh", then exec of the program in
// single quotes (a quote in the path written '\'') with "$@"; LF line ends.
QByteArray StarterText(const QString& hostProgram);
// The starter's path ("C:\Qelbrix\corvanex").
QString StarterPath();

// The keyword's work. Nothing unless the data drive is a drive letter and a colon. With
// "checkmake" a starter whose text is exactly the current one is kept; otherwise the old one
// becomes corvanex.old and the new one is written through a temporary name, mode 0755. Returns
// the process exit code (0).
int MakeBatStarter(const QStringList& args);

} // namespace qb
