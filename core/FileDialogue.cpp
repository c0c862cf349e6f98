/*
 * Sets attribute and mode to 0 and keeps the path.
 */
#include "core/FileDialogue.h"

namespace qb {

void GetDataFile(QString& path, int& attr, int& mode)
{
    attr = 0;
    mode = 0;
    (void)path;
}

} // namespace qb
