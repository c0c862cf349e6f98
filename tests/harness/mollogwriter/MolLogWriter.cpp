// A second writer of the molecule log for tests: it adds records through the shared module, one
// locked rewrite each, as the other program would while the modeller writes too.
//   mollog_writer <log> <name prefix> <count>
// <log> is a program path ("C:\qelbrix\molecule.log", mapped below QELBRIX_ROOT). Record k names
// "c:\work\<prefix><k>.sxs". The exit code is the number of records that could not be written.
#include "environment/MoleculeLog.h"

#include <QCoreApplication>
#include <QString>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return 100;
    const QString log = args.at(1);
    const QString prefix = args.at(2);
    const int count = args.at(3).toInt();
    int failed = 0;
    for (int k = 1; k <= count; ++k) {
        qb::mollog::NewRecord record{.path = QStringLiteral("c:\\work\\%1%2.sxs").arg(prefix).arg(k),
                                     .description = QStringLiteral("writer %1").arg(prefix),
                                     .formula = QStringLiteral("C2 H6 O1"),
                                     .energy = QStringLiteral("A - 1.5 kcal/mol"),
                                     .date = QStringLiteral("01-02-2026")};
        const auto r = qb::mollog::Rewrite(
            log, [&](const QStringList& lines) { return qb::mollog::WriteRecord(lines, record); });
        if (r != qb::mollog::RewriteResult::Written) ++failed;
    }
    return failed;
}
