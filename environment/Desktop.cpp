/*
 * Writes desktop entries and a MIME package into the user's data folder, then runs the desktop's
 * own tools so that the new files take effect. MakeShortcuts and AssocDataFiles are the two
 * commands: both clear one shared report, build their texts with the entry and package functions,
 * write them through WriteText and end in Finish, which shows the collected lines. One extension
 * table feeds both the type names and the package, so the entry and the package agree. The files
 * must be on disk before the database tools run, because those read the folders.
 */
#include "environment/Desktop.h"
#include "environment/WebDesktopState.h"

#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/StartupState.h"

#include "platform/Paths.h"
#include "platform/Tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace qb {

namespace {

struct OwnType {
    const char* ext;
    const char* comment;
};
// Each row becomes one MIME type: "sxs" gives "application/x-qelbrix-sxs" with the glob "*.sxs".
// The closing message of AssocDataFiles spells the extensions out by hand, so a new row needs a
// change there too.
const OwnType kOwnTypes[] = {
    {"sxs", "Corvane structure data file"},
    {"dxs", "Corvane structure data file"},
    {"xxs", "Corvane crystal structure data file"},
    {"xcc", "Corvane crystal coordinate file"},
    {"xlc", "Corvane crystal coordinate file"},
};
// Foreign formats the modeller converts and opens; they appear only in the entry's MimeType.
const char* const kForeignTypes[] = {"chemical/x-pdb", "chemical/x-cif", "chemical/x-mdl-molfile",
                                     "chemical/x-mdl-sdfile", "chemical/x-mol2", "chemical/x-xyz"};

QString HostRoot() { return plat::HostPath(ProgDrive + ProgFolder); }

QString IconFile()
{
    // The icon belongs to the installation data; an older tree gets it here.
    const QString icon = HostRoot() + QStringLiteral("/corvane.svg");
    // The path is returned whether or not the copy works, so a missing icon does not stop an entry
    // from being written.
    if (!QFile::exists(icon)) QFile::copy(QStringLiteral(":/install/corvane.svg"), icon);
    return icon;
}

QString DataHome()
{
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty variable counts as unset, as the XDG base directory rules ask.
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : env;
}

bool WriteText(const QString& path, const QString& text, bool executable)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and renames it on commit, so an existing entry stays
    // whole when writing fails.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The result is not tested here because QSaveFile remembers a write error and commit() then
    // returns false.
    f.write(text.toUtf8());
    if (!f.commit()) return false;
    // The rights (0755) are set after the commit, because until then the path still names the old
    // file or none.
    if (executable)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
    return true;
}

QStringList& Report() { return WebDesktopSt().desktopReport; }

void Tell(const QString& line) { Report() << line; }

// Runs a desktop tool; a missing one is reported, never fatal.
plat::ToolRun Tool(const QString& tool, const QStringList& args)
{
    const plat::ToolRun run = plat::RunTool(tool, args);
    if (!run.found) Tell(QStringLiteral("The desktop tool ") + tool + QStringLiteral(" is not installed."));
    return run;
}

QString Entry(const QString& name, const QString& comment, const QStringList& exec, const QString& mimeTypes)
{
    QStringList args;
    // "%f" passes through unchanged, since "%" is not among the reserved characters, and so stays
    // a field code for the launcher to fill.
    for (const QString& a : exec) args << DesktopExecArg(a);
    QString t = QStringLiteral("[Desktop Entry]\n"
                               "Type=Application\n"
                               "Version=1.0\n");
    t += QStringLiteral("Name=") + name + QLatin1Char('\n');
    t += QStringLiteral("Comment=") + comment + QLatin1Char('\n');
    // Two layers of escaping, in this order: each argument is quoted for Exec, then the whole line
    // is escaped as a string value. The argument a$b becomes "a\$b" and is written as "a\\$b"; the
    // reader undoes the layers in reverse.
    t += QStringLiteral("Exec=") + DesktopStringValue(args.join(QLatin1Char(' '))) + QLatin1Char('\n');
    t += QStringLiteral("Path=") + DesktopStringValue(HostRoot()) + QLatin1Char('\n');
    t += QStringLiteral("Icon=") + DesktopStringValue(IconFile()) + QLatin1Char('\n');
    t += QStringLiteral("Terminal=false\n");
    t += QStringLiteral("Categories=Science;Chemistry;\n");
    if (!mimeTypes.isEmpty()) t += QStringLiteral("MimeType=") + mimeTypes + QLatin1Char('\n');
    return t;
}

// The types the user's own mimeapps.list already gives a default application.
QStringList UserDefaults()
{
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    QFile f((env.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : env) + QStringLiteral("/mimeapps.list"));
    QStringList types;
    if (!f.open(QIODevice::ReadOnly)) return types;
    // True only while the lines belong to the default applications group; each "[" line sets it
    // anew, so associations listed in other groups are not taken for defaults.
    bool defaults = false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) defaults = line == QLatin1String("[Default Applications]");
        else if (defaults && line.contains(QLatin1Char('=')) && !line.endsWith(QLatin1String("=corvane.desktop")))
            types << line.section(QLatin1Char('='), 0, 0).trimmed();
    }
    // A type whose line ends in "=corvane.desktop" is left out, so an earlier association does not
    // count as a choice against Corvane. A missing or unreadable file gives an empty list.
    return types;
}

void Finish(const QString& done)
{
    Tell(done);
    const QStringList& r = Report();
    // The outcome is the last line of the report, so the first line of the prompt joins the ones
    // before it, such as missing tools, and stays empty when there are none.
    Ask({.line1 = r.size() > 1 ? r.mid(0, r.size() - 1).join(QLatin1Char(' ')) : QString(), .line2 = done});
}

} // namespace

QString DesktopExecArg(const QString& arg)
{
    const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs quotes too, or it would vanish when the arguments are joined with
    // spaces.
    bool quote = arg.isEmpty();
    for (const QChar c : arg)
        if (reserved.contains(c)) quote = true;
    if (!quote) return arg;
    QString q = QStringLiteral("\"");
    for (const QChar c : arg) {
        // Inside double quotes only these four characters take a backslash; the other reserved
        // ones, such as a space, are covered by the quotes alone.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            q += QLatin1Char('\\');
        q += c;
    }
    return q + QLatin1Char('"');
}

QString DesktopStringValue(const QString& value)
{
    // Built character by character, so a backslash added here is not escaped a second time.
    QString v;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\')) v += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n')) v += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t')) v += QStringLiteral("\\t");
        else v += c;
    }
    return v;
}

QStringList QelbrixMimeTypes()
{
    QStringList types;
    for (const OwnType& t : kOwnTypes) types << QStringLiteral("application/x-qelbrix-") + QLatin1String(t.ext);
    return types;
}

namespace {
// An entry starts its program under the root this run uses: a launcher passes no environment of
// the user's shell, and without it the program would lay out and use a tree of its own.
QStringList UnderThisRoot(const QStringList& command)
{
    // The assignment is a single argument, so a root with a space in it is quoted as a whole by
    // DesktopExecArg.
    return QStringList{QStringLiteral("env"), QStringLiteral("QELBRIX_ROOT=") + plat::RootDir()} + command;
}
} // namespace

QString CorvaneDesktopEntry()
{
    // The own types come first, then the foreign ones. The list is joined with ";" and closed with
    // one more, since lists in a desktop entry end each item that way.
    QStringList mime = QelbrixMimeTypes();
    for (const char* f : kForeignTypes) mime << QLatin1String(f);
    return Entry(QStringLiteral("Corvane"), QStringLiteral("Corvane Shortcut"),
                 UnderThisRoot({plat::ProgramBinary(QStringLiteral("corvane")), QStringLiteral("%f")}),
                 mime.join(QLatin1Char(';')) + QLatin1Char(';'));
}

QString CorvaneXDesktopEntry()
{
    // The batch starter in the program folder, which hands its arguments to the modeller.
    return Entry(QStringLiteral("CorvaneX"), QStringLiteral("CorvaneX Shortcut"),
                 UnderThisRoot({HostRoot() + QStringLiteral("/corvanex")}), QString());
}

QString QelbrixMimePackage()
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const OwnType& t : kOwnTypes) {
        x += QStringLiteral("  <mime-type type=\"application/x-qelbrix-") + QLatin1String(t.ext) + QStringLiteral("\">\n");
        // The table's texts go into the XML unescaped, so they must hold no "&" or "<".
        x += QStringLiteral("    <comment>") + QLatin1String(t.comment) + QStringLiteral("</comment>\n");
        // As a subclass of plain text, the files can still be opened by text editors.
        x += QStringLiteral("    <sub-class-of type=\"text/plain\"/>\n");
        x += QStringLiteral("    <glob pattern=\"*.") + QLatin1String(t.ext) + QStringLiteral("\"/>\n");
        x += QStringLiteral("  </mime-type>\n");
    }
    return x + QStringLiteral("</mime-info>\n");
}

QString ApplicationsFolder() { return DataHome() + QStringLiteral("/applications"); }
QString MimeFolder() { return DataHome() + QStringLiteral("/mime"); }

QString DesktopFolder()
{
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // QStandardPaths can answer with the home folder when no desktop folder is set up; that counts
    // as no desktop, so no launchers land in the home folder.
    return !d.isEmpty() && QDir(d).exists() && QDir(d) != QDir::home() ? d : QString();
}

QStringList DesktopReport() { return Report(); }

void MakeShortcuts()
{
    // Paired with the call that ends the function; an early return added between them would skip
    // that second call.
    UpdateCmdStack(1, QStringLiteral("MkSCut"));
    Report().clear();
    const QString apps = ApplicationsFolder();
    // The && stops at the first failure, so the second entry is not tried once the first could not
    // be written.
    bool ok = WriteText(apps + QStringLiteral("/corvane.desktop"), CorvaneDesktopEntry(), false) &&
              WriteText(apps + QStringLiteral("/corvanex.desktop"), CorvaneXDesktopEntry(), false);
    const QString desk = DesktopFolder();
    if (ok && !desk.isEmpty()) {
        // The copies on the desktop are made executable because desktops may refuse to start a
        // launcher without that right; the menu entries do not need it.
        ok = WriteText(desk + QStringLiteral("/corvane.desktop"), CorvaneDesktopEntry(), true) &&
             WriteText(desk + QStringLiteral("/corvanex.desktop"), CorvaneXDesktopEntry(), true);
    }
    Tool(QStringLiteral("update-desktop-database"), {apps});
    if (!ok) Finish(QStringLiteral("The Corvane shortcuts could not be written into ") + apps);
    else Finish(QStringLiteral("Corvane and CorvaneX are in the applications menu") +
                (desk.isEmpty() ? QStringLiteral(".") : QStringLiteral(" and on the desktop.")));
    UpdateCmdStack(0, QString());
}

void AssocDataFiles()
{
    Report().clear();
    const QString apps = ApplicationsFolder();
    const QString packages = MimeFolder() + QStringLiteral("/packages");
    const bool ok = WriteText(packages + QStringLiteral("/qelbrix.xml"), QelbrixMimePackage(), false) &&
                    WriteText(apps + QStringLiteral("/corvane.desktop"), CorvaneDesktopEntry(), false);
    if (!ok) {
        Finish(QStringLiteral("The file types could not be written into ") + DataHome());
        return;
    }
    // Takes the MIME folder itself, not its "packages" subfolder, and runs before the queries
    // below so that they see the new types.
    Tool(QStringLiteral("update-mime-database"), {MimeFolder()});
    Tool(QStringLiteral("update-desktop-database"), {apps});
    // Only a type with no default application yet gets Corvane: the user's choice stays.
    int made = 0;
    const QStringList chosen = UserDefaults();
    for (const QString& type : QelbrixMimeTypes()) {
        // The user's file is checked before xdg-mime is asked, so a type with a default recorded
        // there is left alone whatever the query would say.
        if (chosen.contains(type)) continue;
        const plat::ToolRun query = Tool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
        // Stops at once when xdg-mime is missing; going on would add the same report line for each
        // remaining type.
        if (!query.found) break;
        // The desktop database may already name Corvane (it is the only handler): that is no
        // user's choice, and writing it keeps it when another handler is installed later.
        const QString current = query.output.trimmed();
        if (!current.isEmpty() && current != QLatin1String("corvane.desktop")) continue;
        // Only a successful call counts: with two of the five types already chosen and the other
        // three set, made ends at 3.
        if (Tool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), QStringLiteral("corvane.desktop"), type}).exitCode == 0)
            ++made;
    }
    Finish(QStringLiteral("Corvane's data files (.sxs, .dxs, .xxs, .xcc, .xlc) now open in Corvane; ") +
           QString::number(made) + QStringLiteral(" types got Corvane as their default."));
}

} // namespace qb
