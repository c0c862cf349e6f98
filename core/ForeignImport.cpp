/*
 * Starts no program and imports nothing: the process id is 0 and the import status is "filerror".
 */
#include "core/ForeignImport.h"

namespace qb {

void ShellAndWait(const QString&, int& pid, int) { pid = 0; }
int ShellAndWait(const QString& cmdLine, int style)
{
    int pid = 0;
    ShellAndWait(cmdLine, pid, style);
    return pid;
}
void ImportForeign(QString& extFound, QString& mark, QString& status, int& libCount)
{
    extFound.clear();
    mark.clear();
    status = QStringLiteral("filerror");
    // Raises a count of 0 or less to 1.
    if (libCount < 1) libCount = 1;
}

} // namespace qb
