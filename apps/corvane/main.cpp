#include "app/Installation.h"
#include "app/StartUp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);  // the program ends through its shut-down only
    qb::InstallIfFirstStart();
    qb::Main();
    return app.exec();
}
