/*
 * Carries molecule records between the log, a web page and a text file. ExportLogToHtm turns log
 * records of five lines into page entries of six, and ExportHtmToTxt turns such entries into text
 * records of five. Both begin where StartingPoint says, collect whole entries and let Merged fit
 * them into what the target already holds, before mollog::Replace gets the result. The entry size
 * given to Merged must match the number of lines the exporting loop writes. The window runs either
 * export at a click and shows its outcome.
 */
#include "companion/tools/LogExport.h"

#include "companion/convert/Companion.h"
#include "companion/convert/ConvertState.h"
#include "companion/tools/UtilsWindows.h"
#include "environment/MoleculeLog.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace qb::tools {

namespace {

QString Folder() { return conv::ProgramFolder(); }
QString HtmFile() { return Folder() + QStringLiteral("\\molecule.htm"); }
QString TxtFile() { return Folder() + QStringLiteral("\\molecule.txt"); }

// The ampersand is replaced first, as the other two replacements bring in ampersands of their own
// that must stay as they are.
QString Escaped(QString t)
{
    t.replace(u'&', QStringLiteral("&amp;"));
    t.replace(u'<', QStringLiteral("&lt;"));
    t.replace(u'>', QStringLiteral("&gt;"));
    return t;
}

// Undoes Escaped in reverse order: with the ampersand last, a text that spelt out an entity in the
// log comes back as it was and not as the bracket it names.
QString Unescaped(QString t)
{
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return t;
}

QString Unquoted(QString t) { return t.remove(u'"'); }

// The path shortened to start and end with a character whose code lies between 65 and 122.
QString CleanedPath(const QString& line)
{
    // Used for the visible text of a link, not its target: "12 C:\mols\a.sxs" loses the digits and
    // the space in front.
    QString p = Unquoted(line.trimmed());
    while (!p.isEmpty() && (p.front().unicode() < 65 || p.front().unicode() > 122)) p.remove(0, 1);
    while (!p.isEmpty() && (p.back().unicode() <= 64 || p.back().unicode() > 122)) p.chop(1);
    return p;
}

// The index of the first line to export.
int StartingPoint(const QStringList& lines, const QString& mode)
{
    // In "new" mode the marker is the first line that ends in an asterisk, otherwise the first
    // that contains "date". A marker at index 4 gives 5; without one the export starts at 0 and
    // covers the whole file.
    for (int i = 0; i < lines.size(); ++i) {
        const bool stop = mode == QLatin1String("new") ? lines[i].endsWith(u'*')
                                                        : lines[i].contains(QLatin1String("date"), Qt::CaseInsensitive);
        if (stop) return i + 1;
    }
    return 0;
}

bool Append(const QString& file, const QStringList& lines)
{
    if (lines.isEmpty()) return true;
    try {
        plat::OpenFile out(file, plat::OpenMode::Append);
        plat::PrintNoNewLine(out, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        return true;
    } catch (const plat::RtError&) {
        return false;
    }
}

QStringList HeadLines(const QString& title, bool full)
{
    // No closing body or html tag is written, so entries can be added at the end of the file.
    QStringList h{QStringLiteral("<html>"), QStringLiteral("<!--  Brenlow, Inc.  -->"), QStringLiteral("<head>"),
                  QStringLiteral("<title>") + title + QStringLiteral("</title>"), QStringLiteral("</head>"),
                  QStringLiteral("<body bgcolor=#ffffd8>"), QStringLiteral("<H1>") + title + QStringLiteral("</H1>")};
    if (!full) return h;
    h << QStringLiteral("<hr size=7>")
      << QStringLiteral("<b>This LOG (a HTML file) stores data on molecular models you saved using the SAVE AS routine.</b><br>")
      << QStringLiteral("<b>Use the EDIT/FIND function of this HTML viewer to search the data below, using a suitable keyword.</b><br>")
      << QStringLiteral("<b>Click on the URL - underlined highlighted description - and the file will be OPENED by Corvane.</b><br>")
      << QStringLiteral("<i>Setup Date - ") + plat::DateText() + QStringLiteral("</i>") << QStringLiteral("<hr size=7>");
    return h;
}

QStringList ReadLinesOf(const QString& file)
{
    try {
        return plat::FileExists(file) ? plat::ReadAllLines(file) : QStringList();
    } catch (const plat::RtError&) {
        return {};
    }
}

// Each structure has one entry in an export: a record exported again replaces its earlier entry
// (the one whose first line names the same path) where it stands, and a new one is added at the
// end, so a second export adds nothing twice. `out` holds whole entries of `size` lines;
// `entryEnd` gives the line after the existing entry that starts at a line.
QStringList Merged(QStringList file, const QStringList& out, int size,
                   const std::function<int(const QStringList&, int)>& entryEnd)
{
    for (int r = 0; r + size <= out.size(); r += size) {
        const QStringList entry = out.mid(r, size);
        // The whole line must match exactly. A path that comes twice in `out` is found in `file`
        // the second time, so the later record wins.
        const int at = static_cast<int>(file.indexOf(entry[0]));
        if (at < 0)
            file << entry;
        else
            file = file.mid(0, at) + entry + file.mid(entryEnd(file, at));
    }
    return file;
}

} // namespace

void MakeLogHtmHeads()
{
    // Made only when missing: an existing page keeps its records.
    if (!plat::FileExists(HtmFile()))
        Append(HtmFile(), HeadLines(QStringLiteral("The Corvane Molecule Log"), true));
    const QString search = Folder() + QStringLiteral("\\MolSrchData.htm");
    if (!plat::FileExists(search)) Append(search, HeadLines(QStringLiteral("The Corvane Molecule Log Search Results"), false));
}

bool ExportLogToHtm(const QString& mode)
{
    QStringList log;
    if (!mollog::ReadLog(mollog::LogPath(conv::ProgramFolder()), log)) return false;
    QStringList out;
    for (int i = StartingPoint(log, mode); i < log.size(); ++i) {
        if (!log[i].contains(u'\\')) continue;
        const QString path = log[i];
        // Double quotes around the path in the log stay in the link's target, where ExportHtmToTxt
        // looks for them; the visible text loses them.
        out << QStringLiteral("<a href=") + Escaped(path) + QStringLiteral(">") + Escaped(CleanedPath(path)) +
                   QStringLiteral("</a><br>");
        // value() gives an empty string past the end of the log, so a record cut short still fills
        // the six lines Merged counts on.
        for (int k = 1; k <= 4; ++k) out << Escaped(Unquoted(log.value(i + k))) + QStringLiteral("<br>");
        out << QStringLiteral("<hr size=1>");
        // Skips the four lines just used, so a backslash in a description is not taken for a new
        // path: from 10 the search goes on at 15.
        i += 4;
    }
    MakeLogHtmHeads();
    // An entry on the page ends with its rule (or after six lines).
    const auto entryEnd = [](const QStringList& page, int at) {
        // For an entry at 20 this gives 26, or 24 when the rule already stands at 23, so replacing
        // a shorter entry does not take lines of the next one with it.
        int end = at + 1;
        while (end < page.size() && end < at + 6 && page[end - 1] != QLatin1String("<hr size=1>")) ++end;
        return end;
    };
    return mollog::Replace(HtmFile(), Merged(ReadLinesOf(HtmFile()), out, 6, entryEnd));
}

bool ExportHtmToTxt(const QString& mode)
{
    if (!plat::FileExists(HtmFile())) return false;
    const QStringList page = ReadLinesOf(HtmFile());
    QStringList out;
    // The headings take five lines, like a record, so that Merged can handle them as one entry.
    if (mode == QLatin1String("new"))
        out << QStringLiteral("\"File path/Name\"") << QStringLiteral("\"Molecule Description\"")
            << QStringLiteral("\"Molecular Formula\"") << QStringLiteral("\"Molecular Energy\"") << QStringLiteral("\"Date*\"");
    for (int i = StartingPoint(page, mode); i < page.size(); ++i) {
        if (!page[i].contains(u'\\')) continue;
        QStringList e;
        for (int k = 0; k <= 5 && i + k < page.size(); ++k) e << page[i + k];
        i += static_cast<int>(e.size()) - 1;
        while (e.size() < 6) e << QString();
        // The href: between the line's first double quote and the next.
        const int q1 = e[0].indexOf(u'"');
        // Without two double quotes in the line the path is left empty.
        const int q2 = q1 < 0 ? -1 : e[0].indexOf(u'"', q1 + 1);
        e[0] = q1 < 0 || q2 < 0 ? QString() : e[0].mid(q1 + 1, q2 - q1 - 1);
        int total = 0;
        for (int k = 0; k < 5; ++k) {
            // The line-break tag goes before the unescaping, so the same letters written in
            // escaped form as part of a description survive.
            e[k] = Unescaped(Unquoted(e[k]).remove(QStringLiteral("<br>")));
            total += static_cast<int>(e[k].size());
        }
        // Drops entries whose five fields together hold ten characters or fewer, such as a link
        // without a quoted path followed by blank lines.
        if (total < 11) continue;
        for (int k = 0; k < 4; ++k) out << u'"' + e[k] + u'"';
        out << e[4];
    }
    if (out.isEmpty()) return true;
    // The header record is an entry too, so the file holds it once.
    const auto entryEnd = [](const QStringList& text, int at) { return std::min(at + 5, static_cast<int>(text.size())); };
    return mollog::Replace(TxtFile(), Merged(ReadLinesOf(TxtFile()), out, 5, entryEnd));
}

LogHtmWindow::LogHtmWindow(const QString& mode) : LogMode(mode)
{
    setObjectName(QStringLiteral("LogHtmForm1"));
    setWindowTitle(QStringLiteral("QELBRIX - molecule.log <> molecule.htm"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label3 = new ToolLabel(QStringLiteral(" Move Data from Molecule.Log to Molecule.Htm "), this);
    Label4 = new ToolLabel(QStringLiteral(" Move Data from Molecule.Htm to Molecule.Log"), this);
    Label2 = new QLabel(this);
    // The success line ends in a full path: it breaks into lines rather than widening the window
    // past the screen's edge.
    Label2->setWordWrap(true);
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label3, Label4, Label2, exit}) lay->addWidget(w);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    // The message says where the file written lies on the disk.
    const auto done = [](const QString& file) {
        return QStringLiteral("The task was completed successfully: ") + plat::HostPath(file);
    };
    Label3->onClick = [this, done] {
        Label2->setText(ExportLogToHtm(LogMode) ? done(HtmFile())
                                                : QStringLiteral("The file MOLECULE.LOG is missing.  End the program."));
    };
    Label4->onClick = [this, done] {
        Label2->setText(ExportHtmToTxt(LogMode) ? done(TxtFile()) : QStringLiteral("The file MOLECULE.HTM is missing."));
    };
    Label1->setText(QStringLiteral("Click the appropriate label to copy data from one file type to the other."));
    Label2->clear();
    Label2->hide();
    StartUp();
}

void LogHtmWindow::StartUp()
{
    if (conv::ConvertSt().DataDrive.isEmpty()) conv::FindDataDrive();
    Label2->show();
    const QString logPath = mollog::LogPath(conv::ProgramFolder());
    // A log shorter than 8 bytes is reported as missing; the two labels can still be clicked.
    const bool present = plat::FileExists(logPath) && plat::FileLen(logPath) >= 8;
    MakeLogHtmHeads();
    Label2->setText(present ? QStringLiteral("Ready to proceed")
                            : QStringLiteral("The file MOLECULE.LOG is missing.  End the program."));
}

LogHtmWindow* LogToHtmStart(const QString& arg)
{
    // Only "all", in capitals or not and with blanks around it or not, selects that mode; an empty
    // argument gives "new". The window deletes itself on closing, so the pointer returned is good
    // only until then.
    const QString a = arg.trimmed().toLower();
    auto* w = new LogHtmWindow(a == QLatin1String("all") ? a : QStringLiteral("new"));
    w->show();
    return w;
}

} // namespace qb::tools
