/*
 * Starts the program, initialising the globals before the form is loaded and shown.
 */
#include "core/StartUp.h"

#include "core/Globals.h"
#include "core/QbForm1.h"

namespace qb {

bool StartUpActionsDone = false;
bool SkipStartActions = false;

void Main()
{
    InitGlobals();
    // Set after InitGlobals, which therefore cannot overwrite it, and before the form loads.
    FirstActivate = YeaStr;
    LoadForm1().show();
}

void ParseCmdArgs(QString& line)
{
    Q_UNUSED(line);
}

void RunComLineFile(int mode)
{
    StartArg = mode;
}

bool ReadDisplaySettings(const QString& path)
{
    Q_UNUSED(path);
    return false;
}

void QbForm1::StartUpForm1()
{
    FormActive(1) = 1;
}

} // namespace qb
