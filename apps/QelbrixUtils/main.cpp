#include "companion/tools/BatStarter.h"
#include "app/Installation.h"
#include "platform/UiEvents.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qb::InstallIfFirstStart();

    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty()) {
        const QString keyword = args.first().toLower();
        if (keyword == QLatin1String("makecorvanex")) return qb::MakeBatStarter(args.mid(1));
        // The other keywords belong to tools that are not part of this version: end at once, so
        // the modeller waiting for this program is not held up.
        return 0;
    }

    QMainWindow w;
    w.setWindowTitle("QelbrixUtils");
    plat::ShowMainWindow(w);
    return app.exec();
}
