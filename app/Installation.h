#pragma once
// The installation data built into the programs: the drive file, the folder list, the check file,
// the atom data file and the start-up logo. At a user's first start (no drive file and no program
// folder below the root) the program folder tree is laid out from it; an existing tree, a user's
// settings and data are never touched.
#include <QStringList>

namespace qb {

// Lays out the tree when this is a first start; true when it did. A tree that cannot be written
// ends the program with a message naming the place.
bool InstallIfFirstStart();
QString InstallationFailedMessage(const QString& path, const QString& reason);
// Names of the installed files (as placed in the program folder).
QStringList InstallationFileNames();
// Contents of one installed file ("" when unknown).
QByteArray InstallationFile(const QString& name);

} // namespace qb
