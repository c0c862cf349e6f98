/*
 * Copies new records of the molecule log into the numbered subfiles of the OSTREL database. The
 * first click on the button only counts; it then reads GO, and each further click moves as many
 * records as one subfile has room for. updtmol.dat says which field takes which part of a record,
 * and molecule.001 gives the field count, the field length and the template for new subfiles. The
 * database is written before the log is marked with "*", so a failed write leaves the records
 * counted as new.
 */
#include "companion/tools/UpdtMol.h"

#include "companion/convert/Companion.h"
#include "companion/convert/ConvertState.h"
#include "environment/MoleculeLog.h"
#include "companion/tools/ToolWidgets.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QVBoxLayout>

#include <map>
#include <vector>

namespace qb::tools {

using conv::ConvertSt;

namespace {

// The hex value is in blue, green, red order: C0 is the blue of 192, and both FF are 255.
const QColor kLightYellow(255, 255, 192); // &HC0FFFF
const QColor kRed(255, 0, 0);             // 255

// A file counts when it is longer than 15 bytes. Unlike the check it is named after, a short
// file is left where it is.
bool Live(const QString& path) { return plat::FileExists(path) && plat::FileLen(path) > 15; }

// The number is padded to three digits: 7 gives "molecule.007".
QString Subfile(int n)
{
    return ConvertSt().DataDrive + QStringLiteral("\\ostrel\\molecule.") + QString::number(n).rightJustified(3, u'0');
}

QString Unquote(const QString& line)
{
    // At most one quote goes from each end; quotes inside the text stay.
    QString t = line;
    if (t.startsWith(u'"')) t.remove(0, 1);
    if (t.endsWith(u'"')) t.chop(1);
    return t;
}

// The five numbers at the head of a subfile, in file order; ReadSubfile and HeaderLine must keep
// the same order. The transfer uses fields (items in a record), length (characters in a field) and
// count (records held); second is only carried along unchanged.
struct SubfileHeader {
    long fields = 0, second = 0, length = 0, number = 0, count = 0;
};

// The header and the eleven template items of a subfile.
bool ReadSubfile(const QString& path, SubfileHeader& h, QStringList* templ = nullptr)
{
    // A read that fails part way returns false but may leave h and templ partly filled, so they
    // count only after true.
    try {
        plat::OpenFile in(path, plat::OpenMode::Input);
        plat::Input(in, h.fields, h.second, h.length, h.number, h.count);
        if (templ)
            for (int i = 0; i < 11; ++i) {
                QString item;
                plat::InputItem(in, item);
                *templ << item;
            }
        return h.fields > 0;
    } catch (const plat::RtError&) {
        return false;
    }
}

QString HeaderLine(const SubfileHeader& h)
{
    return plat::WriteRecordText({h.fields, h.second, h.length, h.number, h.count});
}

// The field map of updtmol.dat: position -> content code (1 path, 2 description part, 3 formula,
// 4 energies, 5 date), and the description part a position takes.
struct FieldMap {
    long maxRecords = 0;
    // Positions start at 1, as in the transfer's loop. A position without a code is written as
    // "V"; one outside 1 to the field count is never reached.
    std::map<long, int> code;
    std::map<long, int> part;
};

bool ReadUpdtMolDat(FieldMap& map)
{
    const QString path = conv::ProgramFolder() + QStringLiteral("\\updtmol.dat");
    if (!Live(path)) return false;
    try {
        plat::OpenFile in(path, plat::OpenMode::Input);
        QString label;
        // The order is fixed: the maximum, the three description positions on one label, then one
        // label and position each for formula, path, energies and date. The labels are read only
        // to step over them. When a position is named twice, the later code wins.
        plat::Input(in, label, map.maxRecords);
        long d[3] = {0, 0, 0};
        plat::Input(in, label, d[0], d[1], d[2]);
        for (int i = 0; i < 3; ++i) {
            map.code[d[i]] = 2;
            map.part[d[i]] = i;
        }
        const int codes[] = {3, 1, 4, 5}; // formula, path, energies, date
        for (int c : codes) {
            long pos = 0;
            plat::Input(in, label, pos);
            map.code[pos] = c;
        }
        return true;
    } catch (const plat::RtError&) {
        return false;
    }
}

// The first subfile with room (room = the maximum less its count); a new one is made from
// molecule.001 when the next number is not live. Empty with room 0 when none can be had.
QString NextDbSubfile(long maxRecords, long& room)
{
    // Set first, so the failing returns below leave room at 0, which is what the caller tests.
    room = 0;
    SubfileHeader first;
    QStringList templ;
    // Needed even when another subfile has room, since its header and items are the pattern for a
    // new one.
    if (!ReadSubfile(Subfile(1), first, &templ)) return {};
    for (int n = 1; n <= 999; ++n) {
        const QString path = Subfile(n);
        if (Live(path)) {
            SubfileHeader h;
            if (!ReadSubfile(path, h)) continue;
            // With a maximum of 500 and a count of 480 the room is 20.
            if (maxRecords - h.count > 0) {
                room = maxRecords - h.count;
                return path;
            }
            continue;
        }
        // Reached when this number has no file longer than 15 bytes. The new one takes the header
        // of molecule.001 with its own number and a count of 0, followed by the template items in
        // quotes.
        SubfileHeader h = first;
        h.number = n;
        h.count = 0;
        QStringList lines{HeaderLine(h)};
        for (const QString& t : templ) lines << u'"' + t + u'"';
        try {
            plat::WriteAllLines(path, lines);
        } catch (const plat::RtError&) {
            return {};
        }
        room = maxRecords;
        return path;
    }
    // All 999 numbers are in use, and each is full or unreadable.
    return {};
}

} // namespace

std::array<QString, 3> DescriptionParts(const QString& description, int fieldLength)
{
    // "V" stands for an empty field, so no part is ever blank.
    std::array<QString, 3> parts{QStringLiteral("V"), QStringLiteral("V"), QStringLiteral("V")};
    if (description.size() <= fieldLength) {
        if (!description.isEmpty()) parts[0] = description;
        return parts;
    }
    // A text that fits stays whole; a longer one is cut into pieces one character shorter than the
    // field. With length 30, a text of 31 gives 29 characters, 2 characters and "V"; whatever lies
    // beyond 87 is dropped. The lower bound of 1 keeps the pieces from being empty for lengths of
    // 0 and 1.
    const int piece = std::max(1, fieldLength - 1);
    for (int i = 0; i < 3; ++i) {
        const QString p = description.mid(i * piece, piece);
        if (!p.isEmpty()) parts[i] = p;
    }
    return parts;
}

UpdtMolWindow::UpdtMolWindow()
{
    setObjectName(QStringLiteral("UpdtMolForm1"));
    setWindowTitle(QStringLiteral("Update OSTREL Molecular Database from QELBRIX32 Molecular.Log"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    // The labels are numbered from 1 to 6, as their object names are.
    for (int i = 1; i <= 6; ++i) {
        Label[i] = new QLabel(this);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i));
        lay->addWidget(Label[i]);
    }
    Command1 = new QPushButton(QStringLiteral("BEGIN"), this);
    Command2 = new QPushButton(QStringLiteral("EXIT"), this);
    lay->addWidget(Command1);
    lay->addWidget(Command2);
    Label[1]->setText(QStringLiteral("Tranfer Data from \\Qelbrix\\Molecule.log to database \\Ostrel\\Molecule"));
    connect(Command1, &QPushButton::clicked, this, [this] {
        PaintBackground(Label[6], kRed);
        UpdtMolRun();
    });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void UpdtMolWindow::UpdtMolRun()
{
    if (ConvertSt().DataDrive.isEmpty()) conv::FindDataDrive();
    const QString log = mollog::LogPath(conv::ProgramFolder());
    if (!Live(log)) {
        plat::MsgBox(QStringLiteral("2"), plat::vbOKOnly, ConvertSt().MainExe + QStringLiteral(" - Information"));
        close();
        return;
    }
    // The caption is the state: any other text than GO means this click only counts. It is read
    // once, before the waits below.
    const bool go = Command1->text() == QLatin1String("GO");
    // A transfer holds the lock from its count to its marking; a count alone needs none.
    std::unique_ptr<mollog::LogLock> lock;
    if (go) {
        // Held by a local of the whole function, so every return gives it back and the marks are
        // written under the same lock as the count.
        lock = std::make_unique<mollog::LogLock>(log, mollog::LockWait{.yield = [] { plat::DoEvents(); }});
        if (!lock->Held()) {
            Label[6]->setText(QStringLiteral("The molecule log is in use; nothing was transferred.  Click GO again."));
            return;
        }
    }
    QStringList lines;
    mollog::ReadLog(log, lines);
    // Five header lines, then five a record, rounded up so that an incomplete last record counts:
    // 15 lines give 2 records and 16 give 3. Lines beyond the end are read as empty through
    // value().
    const int n = std::max(0, static_cast<int>((lines.size() - 5 + 4) / 5));
    int t = 0;
    // t is the number of the last marked record, not the count of marks; everything before it is
    // taken as transferred.
    for (int k = 1; k <= n; ++k)
        if (lines.value(5 + 5 * (k - 1) + 4).contains(u'*')) t = k;
    // Takes the number as an argument because it is shown again after the transfer with t + i.
    const auto counts = [&](int transferred) {
        Label[3]->setText(QString::number(n) + QStringLiteral(" records are present in the Molecule.Log."));
        Label[4]->setText(QString::number(transferred) + QStringLiteral(" of these have been transferred"));
        Label[5]->setText(QString::number(n - transferred) + QStringLiteral(" new records have not yet been transferred."));
    };
    counts(t);
    Label[6]->clear();
    QString key;
    conv::DelayWait(key, 2);
    if (!go) {
        Command1->setText(QStringLiteral("GO"));
        PaintBackground(Label[6], kLightYellow);
        Label[6]->setText(QStringLiteral("Click GO to transfer these records."));
        return;
    }

    SubfileHeader layout;
    // This header supplies the field count and length for whichever subfile becomes the target; of
    // the target's own header only the record count changes.
    if (!ReadSubfile(Subfile(1), layout)) {
        Label[6]->setText(QStringLiteral("No database file \\Ostrel\\Molecule.001 was found.  Must terminate."));
        return;
    }
    FieldMap map;
    if (!ReadUpdtMolDat(map)) {
        Label[6]->setText(QStringLiteral("No UPDTMOL.DAT file was found.  Must terminate."));
        return;
    }
    long room = 0;
    const QString target = NextDbSubfile(map.maxRecords, room);
    if (room <= 0) {
        Label[5]->setText(QStringLiteral("You must manually add a new record to the database '\\Ostrel\\Molecule'"));
        Label[6]->setText(QStringLiteral("in order to create a new subfile in that database."));
        return;
    }

    // The transfer: every record read counts against the room, a "temp.sxs" one too.
    QStringList fields;
    int i = 0;
    // With 12 records, 4 of them transferred and room for 5, records 5 to 9 are read, i ends at 5,
    // and 3 wait for the next click.
    for (int k = t + 1; k <= n && i < room; ++k) {
        const int at = 5 + 5 * (k - 1);
        ++i;
        const QString path = Unquote(lines.value(at));
        if (path.contains(QLatin1String("temp.sxs"), Qt::CaseInsensitive)) continue;
        const std::array<QString, 3> parts = DescriptionParts(Unquote(lines.value(at + 1)), layout.length);
        for (long pos = 1; pos <= layout.fields; ++pos) {
            QString text = QStringLiteral("V");
            const auto c = map.code.find(pos);
            if (c != map.code.end()) switch (c->second) {
                case 1: text = path + QStringLiteral(" * qelbrix *"); break;
                // ReadUpdtMolDat sets a part wherever it sets code 2, so the lookup finds an
                // entry.
                case 2: text = parts[static_cast<std::size_t>(map.part[pos])]; break;
                case 3: text = Unquote(lines.value(at + 2)); break;
                case 4: text = Unquote(lines.value(at + 3)); break;
                // Records after t carry no "*", as t is the last marked one, so the date is copied
                // without a mark.
                case 5: text = u'<' + Unquote(lines.value(at + 4)) + u'>'; break;
                }
            fields << u'"' + text + u'"';
        }
    }
    try {
        // Empty when every record read was a "temp.sxs" one; nothing is appended then, but the
        // count below still grows. The inner block ends the append before the file is read again.
        if (!fields.isEmpty()) {
            plat::OpenFile out(target, plat::OpenMode::Append);
            plat::PrintNoNewLine(out, fields.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        }
        // The subfile's count grows by every record consumed.
        QStringList sub = plat::ReadAllLines(target);
        SubfileHeader h;
        ReadSubfile(target, h);
        h.count += i;
        // The header is the first line alone; the items after it are written back as they were
        // read.
        sub[0] = HeaderLine(h);
        plat::WriteAllLines(target, sub);
    } catch (const plat::RtError&) {
        Label[6]->setText(QStringLiteral("The database file ") + target + QStringLiteral(" cannot be written."));
        return;
    }
    Label[5]->setText(QString::number(i) + QStringLiteral(" records were added to ") + target);

    // The marks: the fifth line of the header and of every record up to the last transferred.
    QStringList marked = lines;
    // Group 1 is the header, so record k is group k + 1. For t = 4 and i = 5 the groups run to 10,
    // whose fifth line has index 49, the last line of record 9. A line that already has a mark
    // gets no second one.
    for (int g = 1; g <= t + i + 1; ++g) {
        const int fifth = 5 * (g - 1) + 4;
        if (fifth < marked.size() && !marked[fifth].contains(u'*')) marked[fifth] += u'*';
    }
    if (!mollog::Replace(log, marked)) {
        Label[6]->setText(QStringLiteral("The molecule log cannot be rewritten; its marks are unchanged."));
        return;
    }
    counts(t + i);
    PaintBackground(Label[6], kLightYellow);
    // Nothing is left, so the button goes. Otherwise it still reads GO, and the next click counts
    // afresh from the marked log and looks for room again.
    if (n - t - i < 1) {
        Label[4]->clear();
        Label[5]->clear();
        Label[6]->setText(QStringLiteral("All the relevant OSTREL Molecule Database subfiles have been updated"));
        Command1->hide();
    } else {
        Label[6]->setText(QStringLiteral("Continue to transfer these records by clicking GO"));
    }
}

// The window deletes itself when closed, so the returned pointer is good only while it is open.
UpdtMolWindow* UpdtMolStart() { return ShowToolWindow<UpdtMolWindow>(false); }

} // namespace qb::tools
