#pragma once
// Sequential text files on free file numbers, the way the modeller reads and writes its data files.
// Paths are the program's Windows-style texts ("C:\qelbrix\data\x.sxs"); they are mapped onto the
// host here (see Paths.h). Every file is Latin-1, one byte per character; written lines end in
// CR LF; readers accept CR LF, LF and a lone CR. Host failures arrive as numbered run-time errors:
// 53 file not found, 76 path not found, 75 access denied, 61 disk full, 57 I/O error,
// 62 input past end of file, 52 bad file number or name (see IsBadFileName), 55 file already open.
#include <QByteArray>
#include <QString>
#include <initializer_list>

namespace plat {

enum class OpenMode {
    Input,   // must exist
    Output,  // created or truncated
    Append,  // created when missing
    Replace, // output to a temporary name beside the file, renamed over it at Close: a failure
             // part way leaves the earlier version whole
};

// Lowest file number not in use (1..511).
int FreeFile();
void Open(const QString& path, OpenMode mode, int fileNo);
void Close(int fileNo);
// Output opened with Replace is dropped instead of renamed over the earlier version.
void Abandon(int fileNo);
// Close every open file (error report, before ending the process).
void CloseAll();
bool IsOpen(int fileNo);
// End of an input file: nothing left to read.
bool Eof(int fileNo);
// Length of the open file in bytes.
long long Lof(int fileNo);

// One item of a record output statement: a text is written in double quotes (inner quotes are not
// escaped), a number without quotes in its printed form without the leading blank.
class WriteItem {
public:
    WriteItem(const QString& s) : text_(s), quoted_(true) {}
    WriteItem(const char* s) : text_(QString::fromLatin1(s)), quoted_(true) {}
    WriteItem(double x);
    WriteItem(float x);
    WriteItem(int x);
    WriteItem(long x);
    WriteItem(long long x);
    QString Encoded() const;

private:
    QString text_;
    bool quoted_;
};
// Record output: items separated by commas, CR LF after the record.
void Write(int fileNo, std::initializer_list<WriteItem> items);
// The record text Write would put on a line (without the line end).
QString WriteRecordText(std::initializer_list<WriteItem> items);

// Record input, one item per target. Blanks, tabs and line ends before an item are skipped; a
// quoted item runs to its closing quote (anything after it up to the comma or line end is
// dropped); an unquoted text item runs to the next comma or line end, trimmed; a numeric item runs
// to the next comma, blank or line end. A record may span lines. An empty item reads as empty / 0.
// Reading past the end, or a numeric target given text that is not a number, raises error 62.
void InputItem(int fileNo, QString& target);
void InputItem(int fileNo, double& target);
void InputItem(int fileNo, float& target);
void InputItem(int fileNo, int& target);
void InputItem(int fileNo, long& target);
template <typename... T>
void Input(int fileNo, T&... targets)
{
    (InputItem(fileNo, targets), ...);
}

// One line without its terminator (CR LF, LF or a lone CR); a last line without terminator is
// returned; error 62 when nothing is left.
QString LineInput(int fileNo);

// One item of a print statement: texts as they are, numbers in printed form followed by a blank.
class PrintItem {
public:
    PrintItem(const QString& s) : text_(s) {}
    PrintItem(const char* s) : text_(QString::fromLatin1(s)) {}
    PrintItem(double x);
    PrintItem(float x);
    PrintItem(int x);
    PrintItem(long x);
    PrintItem(long long x);
    const QString& Text() const { return text_; }

private:
    QString text_;
};
// Items joined without separators, CR LF at the end.
void Print(int fileNo, std::initializer_list<PrintItem> items);
// Text written as it is, without a line end.
void PrintNoNewLine(int fileNo, const QString& text);

// Open on a free number, closed when the object goes out of scope. When it goes out of scope
// because an error passes, a Replace output is dropped, so the earlier version stays whole.
class OpenFile {
public:
    OpenFile(const QString& path, OpenMode mode);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int No() const { return no_; }
    operator int() const { return no_; }
    void Close();

private:
    int no_;
    int uncaught_;
};

// Whole-file helpers (Latin-1). ReadAllLines splits at CR LF, LF and CR; a final terminator does
// not add an empty line. Missing file: error 53 (76 when the folder is missing).
QByteArray ReadAllBytes(const QString& path);
QStringList ReadAllLines(const QString& path);
// Written through a temporary name beside the file and renamed over it.
void WriteAllBytes(const QString& path, const QByteArray& bytes);
// Lines joined with CR LF, each line terminated.
void WriteAllLines(const QString& path, const QStringList& lines);

} // namespace plat
