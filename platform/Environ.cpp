/*
 * Supplies environment values and the command line, with host paths turned into virtual ones.
 * TempDir alone decides the temporary folder, and both the lookup by name and the lookup by number
 * go through it for TEMP, so they agree. The command text comes from the stored arguments if some
 * were set, else from the Qt application.
 */
#include "platform/Environ.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <optional>

namespace plat {

namespace {
std::optional<QStringList> g_args;

QString AsVirtual(const QString& value)
{
    if (value.startsWith(u'/')) return VirtualPath(value);
    return value;
}
} // namespace

QString TempDir()
{
    const QByteArray temp = qgetenv("TEMP");
    if (!temp.isEmpty()) return AsVirtual(QString::fromLocal8Bit(temp));
    const QByteArray tmpdir = qgetenv("TMPDIR");
    if (!tmpdir.isEmpty()) return AsVirtual(QString::fromLocal8Bit(tmpdir));
    return VirtualPath(QDir::tempPath());
}

QString Environ(const QString& name)
{
    if (name.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0) return TempDir();
    return QString::fromLocal8Bit(qgetenv(name.toLocal8Bit().constData()));
}

QString EnvironEntry(int n)
{
    if (n < 1) return {};
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList keys = env.keys();
    if (!keys.contains(QStringLiteral("TEMP"))) keys << QStringLiteral("TEMP");
    // Sorted after TEMP is added, so that entry takes its place in the numbering: with only HOME
    // and USER set, entry 2 is TEMP.
    keys.sort();
    if (n > keys.size()) return {};
    const QString& k = keys[n - 1];
    return k + u'=' + (k == QLatin1String("TEMP") ? TempDir() : env.value(k));
}

void SetCommandArguments(const QStringList& args) { g_args = args; }

QString Command()
{
    QStringList args;
    // A list that was set but is empty still counts, so the result is then "" and the
    // application's own arguments are not used.
    if (g_args) {
        args = *g_args;
    } else if (QCoreApplication::instance()) {
        args = QCoreApplication::arguments().mid(1);
    }
    QStringList words;
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        // "/s" is a command switch ("qlbdelfile ... /s /q /f"), not the host folder "/s".
        const bool isSwitch = a.size() == 2 && a.startsWith(u'/') && a[1].isLetter();
        const bool hostPath = (a.startsWith(u'/') && !isSwitch) || a.startsWith(QLatin1String("./")) ||
                              a.startsWith(QLatin1String("../")) ||
                              (i == 0 && !a.contains(u'\\') && !a.contains(u':') && QFileInfo(a).isFile());
        if (hostPath) a = VirtualPath(QFileInfo(a).absoluteFilePath());
        // Quoted after the conversion, because the absolute path may hold a blank that the
        // argument itself did not.
        if (a.contains(u' ')) a = u'"' + a + u'"';
        words << a;
    }
    return words.join(u' ');
}

} // namespace plat
