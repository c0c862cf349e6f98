#include "app/InstallHooks.h"
#include "app/Installation.h"
#include "app/StartUp.h"
#include "platform/Memory.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"

#include <QApplication>

int main(int argc, char** argv)
{
    plat::PreferLargePagesForHeap();
    // A batch run (minimise, inventory) needs no screen: without one it runs offscreen, and on any
    // screen it says on the error stream what would have waited in a box for nobody.
    if (plat::BatchRun(argc, argv, {"minx", "invnt"})) {
        plat::RunHeadlessWithoutDisplay();
        plat::SetUnattendedRun(true);
    }
    QApplication app(argc, argv);
    qb::InstallHooks();  // the routes of the lower folders, before anything runs
    app.setQuitOnLastWindowClosed(false);  // the program ends through its shut-down only
    qb::InstallIfFirstStart();
    qb::Main();
    return app.exec();
}
