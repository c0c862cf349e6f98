#include "app/InstallHooks.h"
#include "app/Installation.h"
#include "app/StartUp.h"
#include "platform/Memory.h"

#include <QApplication>

int main(int argc, char** argv)
{
    plat::PreferLargePagesForHeap();
    QApplication app(argc, argv);
    qb::InstallHooks();  // the routes of the lower folders, before anything runs
    app.setQuitOnLastWindowClosed(false);  // the program ends through its shut-down only
    qb::InstallIfFirstStart();
    qb::Main();
    return app.exec();
}
