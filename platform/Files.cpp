/*
 * Keeps open files in one table under their numbers and reads or writes records through it. An
 * input file is loaded whole when it is opened, and the item and line readers then move a position
 * through those bytes. Output goes to a device that is flushed at each write; in Replace mode the
 * target changes only when Close commits. Failures leave as numbered errors through RaiseRt.
 * OpenFile ties a number to a scope, closing it normally or abandoning it when an error unwinds.
 */
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>
#include <map>
#include <memory>

namespace plat {

namespace {

constexpr int kMaxFileNo = 511;

struct OpenEntry {
    OpenMode mode = OpenMode::Input;
    QString host;
    std::unique_ptr<QFileDevice> out;  // QFile or QSaveFile for the output modes
    QByteArray data;                   // whole content of an input file
    // Next unread byte of data; it stays between 0 and data.size(), and the latter means the end
    // of the file.
    qsizetype pos = 0;
};

// A number is in use exactly as long as it is a key here. The table is built on first use, and
// references to its entries stay valid while other files are opened or closed.
std::map<int, OpenEntry>& Table()
{
    static std::map<int, OpenEntry> t;
    return t;
}

OpenEntry& Entry(int fileNo, const char* source)
{
    auto& t = Table();
    const auto it = t.find(fileNo);
    // This relies on RaiseRt not returning, since the next line uses the iterator.
    if (it == t.end()) RaiseRt(52, source);
    return it->second;
}

OpenEntry& InputEntry(int fileNo, const char* source)
{
    OpenEntry& e = Entry(fileNo, source);
    // Without this test, a read from an output file would meet its empty buffer and report the end
    // of the file, 62, instead of the wrong mode, 54.
    if (e.mode != OpenMode::Input) RaiseRt(54, source, QStringLiteral("Bad file mode"));
    return e;
}

// Translates Qt's device error into a runtime error number. A failed write has no case of its own
// and becomes 57.
int ErrorOfDevice(const QFileDevice& f)
{
    switch (f.error()) {
    case QFileDevice::ResourceError: return 61;
    case QFileDevice::PermissionsError: return 75;
    case QFileDevice::OpenError: return 75;
    default: return 57;
    }
}

// 76 when the folder of the file is missing, else `otherwise`.
int MissingError(const QString& host, int otherwise)
{
    return QFileInfo(host).dir().exists() ? otherwise : 76;
}

void WriteBytes(OpenEntry& e, const QByteArray& bytes, const char* source)
{
    // An input entry has no device, so the mode must be tested before e.out is used.
    if (e.mode == OpenMode::Input) RaiseRt(54, source, QStringLiteral("Bad file mode"));
    // Handed to the system at once, so a full disk or a failing device is reported by the
    // statement that wrote, not lost in a close that runs as the file goes out of scope.
    if (e.out->write(bytes) != bytes.size() || !e.out->flush()) RaiseRt(ErrorOfDevice(*e.out), source);
}

// Files hold one byte per character, so characters outside Latin-1 do not survive being written.
QByteArray Latin1(const QString& s) { return s.toLatin1(); }

bool AtLineEnd(const OpenEntry& e) { return e.pos < e.data.size() && (e.data[e.pos] == '\r' || e.data[e.pos] == '\n'); }

// Takes at most one line end, with "\r\n" counting as one. Of "\n\n" the second stays, so the next
// text read finds an empty line.
void SkipLineEnd(OpenEntry& e)
{
    if (e.pos < e.data.size() && e.data[e.pos] == '\r') {
        ++e.pos;
        if (e.pos < e.data.size() && e.data[e.pos] == '\n') ++e.pos;
    } else if (e.pos < e.data.size() && e.data[e.pos] == '\n') {
        ++e.pos;
    }
}

void SkipBlanks(OpenEntry& e)
{
    while (e.pos < e.data.size() && (e.data[e.pos] == ' ' || e.data[e.pos] == '\t')) ++e.pos;
}

// After an item: blanks, then the comma or the line end that ends it.
void EndItem(OpenEntry& e)
{
    SkipBlanks(e);
    // In "12 34" neither a comma nor a line end follows the blank, so nothing more is taken and 34
    // becomes the next item: blanks separate numbers too.
    if (e.pos < e.data.size() && e.data[e.pos] == ',') ++e.pos;
    else SkipLineEnd(e);
}

// A quoted item: the text to the closing quote; whatever follows up to the comma or line end is
// dropped.
QString ReadQuoted(OpenEntry& e)
{
    // Steps over the opening quote, which the caller has already seen. Commas and line ends before
    // the closing quote belong to the text, and if that quote is missing the text runs to the end
    // of the data.
    ++e.pos;
    const qsizetype start = e.pos;
    while (e.pos < e.data.size() && e.data[e.pos] != '"') ++e.pos;
    const QString text = QString::fromLatin1(e.data.mid(start, e.pos - start));
    if (e.pos < e.data.size()) ++e.pos;
    while (e.pos < e.data.size() && e.data[e.pos] != ',' && !AtLineEnd(e)) ++e.pos;
    if (e.pos < e.data.size() && e.data[e.pos] == ',') ++e.pos;
    else SkipLineEnd(e);
    return text;
}

// The text of a numeric item ("" for an empty one).
QString NumericItemText(int fileNo, const char* source)
{
    OpenEntry& e = InputEntry(fileNo, source);
    while (e.pos < e.data.size() && (e.data[e.pos] == ' ' || e.data[e.pos] == '\t' || AtLineEnd(e))) ++e.pos;
    // Blanks and empty lines ahead of a number have been passed over by now, so a file with
    // nothing else left counts as ended.
    if (e.pos >= e.data.size()) RaiseRt(62, source);
    if (e.data[e.pos] == '"') return ReadQuoted(e);
    // A comma right here leaves the text empty, which NumericItem turns into 0, so "1,,3" reads as
    // 1, 0 and 3.
    const qsizetype start = e.pos;
    while (e.pos < e.data.size()) {
        const char c = e.data[e.pos];
        if (c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
        ++e.pos;
    }
    const QString text = QString::fromLatin1(e.data.mid(start, e.pos - start));
    EndItem(e);
    return text;
}

double NumericItem(int fileNo, const char* source)
{
    const QString t = NumericItemText(fileNo, source);
    if (Trim(t).isEmpty()) return 0.0;
    // A non-number where the record holds a number is a damaged file; the reader's message names it.
    if (!IsNumeric(t)) RaiseRt(62, source);
    return Val(t);
}


} // namespace

// Finds the lowest unused number but does not reserve it: two calls with no Open between them
// return the same one. With all numbers taken it raises 67.
int FreeFile()
{
    for (int n = 1; n <= kMaxFileNo; ++n)
        if (!Table().count(n)) return n;
    RaiseRt(67, "FreeFile");
}

void Open(const QString& path, OpenMode mode, int fileNo)
{
    if (fileNo < 1 || fileNo > kMaxFileNo) RaiseRt(52, "Open");
    if (Table().count(fileNo)) RaiseRt(55, "Open");
    if (path.isEmpty()) RaiseRt(75, "Open");
    if (IsBadFileName(path)) RaiseRt(52, "Open");
    const QString host = HostPath(path);
    const QFileInfo fi(host);
    // The entry stays local until the last line, so an Open that fails leaves the number free and
    // its device is released on the way out.
    OpenEntry e;
    e.mode = mode;
    e.host = host;
    if (fi.isDir()) RaiseRt(75, "Open");
    if (mode == OpenMode::Input) {
        if (!fi.exists()) RaiseRt(MissingError(host, 53), "Open");
        QFile f(host);
        if (!f.open(QIODevice::ReadOnly)) RaiseRt(ErrorOfDevice(f), "Open");
        e.data = f.readAll();
        if (f.error() != QFileDevice::NoError) RaiseRt(57, "Open");
    } else {
        // Tested before a device is created, so a missing folder gives 76 and a read-only file 75,
        // whatever the device would have reported.
        if (!fi.dir().exists()) RaiseRt(76, "Open");
        if (fi.exists() && (HostReadOnly(host) || !fi.isWritable())) RaiseRt(75, "Open");
        if (mode == OpenMode::Replace) {
            auto f = std::make_unique<QSaveFile>(host);
            if (!f->open(QIODevice::WriteOnly)) RaiseRt(ErrorOfDevice(*f), "Open");
            e.out = std::move(f);
        } else {
            auto f = std::make_unique<QFile>(host);
            // Without Append, the old content is gone as soon as the file opens, and Abandon
            // cannot bring it back.
            const auto flags = mode == OpenMode::Append ? (QIODevice::WriteOnly | QIODevice::Append)
                                                        : (QIODevice::WriteOnly | QIODevice::Truncate);
            if (!f->open(flags)) RaiseRt(ErrorOfDevice(*f), "Open");
            e.out = std::move(f);
        }
    }
    Table().emplace(fileNo, std::move(e));
}

void Close(int fileNo)
{
    auto& t = Table();
    const auto it = t.find(fileNo);
    if (it == t.end()) return;
    // The entry leaves the table before the commit or flush that may raise, so the number is free
    // again even when closing fails.
    OpenEntry e = std::move(it->second);
    t.erase(it);
    if (!e.out) return;
    if (auto* save = dynamic_cast<QSaveFile*>(e.out.get())) {
        if (!save->commit()) RaiseRt(ErrorOfDevice(*save), "Close");
    } else {
        auto* f = static_cast<QFile*>(e.out.get());
        if (!f->flush()) RaiseRt(ErrorOfDevice(*f), "Close");
        f->close();
    }
}

// The counterpart of Close for a failed write. A file opened with Replace keeps its old content,
// while other output files keep what was already written. A number that is not open is ignored.
void Abandon(int fileNo)
{
    auto& t = Table();
    const auto it = t.find(fileNo);
    if (it == t.end()) return;
    if (auto* save = dynamic_cast<QSaveFile*>(it->second.out.get())) save->cancelWriting();
    OpenEntry e = std::move(it->second);
    t.erase(it);
    if (auto* save = dynamic_cast<QSaveFile*>(e.out.get())) save->commit();  // cancelled: drops it
    else if (e.out) e.out->close();
}

void CloseAll()
{
    // Close removes the entry before it can raise, so the table shrinks on each turn and the loop
    // ends even if closing fails every time.
    while (!Table().empty()) {
        const int n = Table().begin()->first;
        try {
            Close(n);
        } catch (const RtError&) {
            // Closing everything is the last step of an error path; one failure must not stop it.
        }
    }
}

bool IsOpen(int fileNo) { return Table().count(fileNo) != 0; }

bool Eof(int fileNo)
{
    OpenEntry& e = Entry(fileNo, "EOF");
    if (e.mode != OpenMode::Input) return true;
    // The item and line readers take the line end along with the last item, so this turns true
    // right after that item and not one read later.
    return e.pos >= e.data.size();
}

long long Lof(int fileNo)
{
    OpenEntry& e = Entry(fileNo, "LOF");
    // The size as loaded by Open; later growth of the file on disk does not show.
    if (e.mode == OpenMode::Input) return e.data.size();
    return e.out->size();
}

WriteItem::WriteItem(double x) : text_(NumberText(x, 15)), quoted_(false) {}
WriteItem::WriteItem(float x) : text_(NumberText(static_cast<double>(x), 7)), quoted_(false) {}
WriteItem::WriteItem(int x) : text_(QString::number(x)), quoted_(false) {}
WriteItem::WriteItem(long x) : text_(QString::number(x)), quoted_(false) {}
WriteItem::WriteItem(long long x) : text_(QString::number(x)), quoted_(false) {}

QString WriteItem::Encoded() const { return quoted_ ? u'"' + text_ + u'"' : text_; }

QString WriteRecordText(std::initializer_list<WriteItem> items)
{
    QString line;
    bool first = true;
    for (const WriteItem& it : items) {
        if (!first) line += u',';
        line += it.Encoded();
        first = false;
    }
    return line;
}

void Write(int fileNo, std::initializer_list<WriteItem> items)
{
    // The line end is added here and goes out in the same write as the record, so the numbers 3
    // and 5 become "3,5\r\n".
    WriteBytes(Entry(fileNo, "Write"), Latin1(WriteRecordText(items)) + "\r\n", "Write");
}

void InputItem(int fileNo, QString& target)
{
    OpenEntry& e = InputEntry(fileNo, "Input");
    SkipBlanks(e);
    if (e.pos >= e.data.size()) RaiseRt(62, "Input");
    if (AtLineEnd(e)) {
        // An empty line is an empty item.
        SkipLineEnd(e);
        target.clear();
        return;
    }
    if (e.data[e.pos] == '"') {
        target = ReadQuoted(e);
        return;
    }
    // Unlike a number, unquoted text ends only at a comma or line end, so blanks inside it are
    // kept: "a b,c" gives "a b" and then "c".
    const qsizetype start = e.pos;
    while (e.pos < e.data.size() && e.data[e.pos] != ',' && !AtLineEnd(e)) ++e.pos;
    target = Trim(QString::fromLatin1(e.data.mid(start, e.pos - start)));
    if (e.pos < e.data.size() && e.data[e.pos] == ',') ++e.pos;
    else SkipLineEnd(e);
}

void InputItem(int fileNo, double& target) { target = NumericItem(fileNo, "Input"); }
void InputItem(int fileNo, float& target) { target = static_cast<float>(NumericItem(fileNo, "Input")); }

void InputItem(int fileNo, int& target)
{
    const double v = NumericItem(fileNo, "Input");
    target = CLng(v);
}

void InputItem(int fileNo, long& target)
{
    const double v = NumericItem(fileNo, "Input");
    target = CLng(v);
}

// Commas and quotes have no special meaning here. An empty line gives "", but the end of the data
// raises 62, so a reading loop tests Eof first.
QString LineInput(int fileNo)
{
    OpenEntry& e = InputEntry(fileNo, "Line Input");
    if (e.pos >= e.data.size()) RaiseRt(62, "Line Input");
    const qsizetype start = e.pos;
    while (e.pos < e.data.size() && !AtLineEnd(e)) ++e.pos;
    const QString line = QString::fromLatin1(e.data.mid(start, e.pos - start));
    SkipLineEnd(e);
    return line;
}

// The blank after each number keeps it apart from the item printed next to it.
PrintItem::PrintItem(double x) : text_(Str(x) + u' ') {}
PrintItem::PrintItem(float x) : text_(Str(x) + u' ') {}
PrintItem::PrintItem(int x) : text_(Str(x) + u' ') {}
PrintItem::PrintItem(long x) : text_(Str(x) + u' ') {}
PrintItem::PrintItem(long long x) : text_(Str(x) + u' ') {}

void Print(int fileNo, std::initializer_list<PrintItem> items)
{
    QString line;
    for (const PrintItem& it : items) line += it.Text();
    WriteBytes(Entry(fileNo, "Print"), Latin1(line) + "\r\n", "Print");
}

// Adds no line end, so the next Print continues on the same line.
void PrintNoNewLine(int fileNo, const QString& text)
{
    WriteBytes(Entry(fileNo, "Print"), Latin1(text), "Print");
}

// The number of errors in flight at construction is the baseline. An OpenFile created during
// unwinding can thus still close normally, and only an error that came later makes the destructor
// abandon the file.
OpenFile::OpenFile(const QString& path, OpenMode mode) : no_(FreeFile()), uncaught_(std::uncaught_exceptions())
{
    plat::Open(path, mode, no_);
}

OpenFile::~OpenFile()
{
    if (no_ == 0) return;
    try {
        if (std::uncaught_exceptions() > uncaught_) plat::Abandon(no_);
        else plat::Close(no_);
    } catch (const RtError&) {
        // A destructor runs while another error may be on its way; that one is the one to report.
    }
}

void OpenFile::Close()
{
    const int n = no_;
    // Cleared before closing, so after a failed close the destructor leaves the number alone. A
    // second call then closes 0, which is never in the table, and does nothing.
    no_ = 0;
    plat::Close(n);
}

// Reads past the table, so it needs no file number and works even when none is free.
QByteArray ReadAllBytes(const QString& path)
{
    const QString host = HostPath(path);
    const QFileInfo fi(host);
    if (!fi.isFile()) RaiseRt(fi.isDir() ? 75 : MissingError(host, 53), "ReadAllBytes");
    QFile f(host);
    if (!f.open(QIODevice::ReadOnly)) RaiseRt(ErrorOfDevice(f), "ReadAllBytes");
    return f.readAll();
}

QStringList ReadAllLines(const QString& path)
{
    const QByteArray data = ReadAllBytes(path);
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < data.size()) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            lines << QString::fromLatin1(data.mid(start, i - start));
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
            // Moves past the line end to the next line's start. For "a\r\n\r\nb" the starts are 0,
            // 3 and 5, giving "a", "" and "b".
            start = ++i;
        } else {
            ++i;
        }
    }
    // A last line without a line end still counts, while a closing line end adds no empty line:
    // "a\r\n" gives one line.
    if (start < data.size()) lines << QString::fromLatin1(data.mid(start));
    return lines;
}

void WriteAllBytes(const QString& path, const QByteArray& bytes)
{
    const int n = FreeFile();
    Open(path, OpenMode::Replace, n);
    // A failed write must not reach Close, which would commit the partial content over the old
    // file.
    try {
        WriteBytes(Table().at(n), bytes, "WriteAllBytes");
    } catch (...) {
        Abandon(n);
        throw;
    }
    Close(n);
}

void WriteAllLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    // The last line gets a line end too, and an empty list writes an empty file; ReadAllLines
    // gives back the same list in both cases.
    for (const QString& l : lines) bytes += Latin1(l) + "\r\n";
    WriteAllBytes(path, bytes);
}

} // namespace plat
