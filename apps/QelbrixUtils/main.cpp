#include "app/InstallHooks.h"
#include "app/Installation.h"
#include "companion/convert/ConvertJob.h"
#include "companion/tools/UtilsMain.h"

#include "platform/Process.h"

#include <QApplication>

int main(int argc, char** argv)
{
    plat::RunHeadlessWithoutDisplay();  // a conversion needs no display
    QApplication app(argc, argv);
    qb::InstallHooks();  // the routes of the lower folders, before anything runs
    // A waiting modeller must never read the answer of an earlier run: the status files go before
    // anything else can end this program.
    qb::conv::ClearConvStatus();
    qb::InstallIfFirstStart();
    return qb::RunCompanion(app);
}
