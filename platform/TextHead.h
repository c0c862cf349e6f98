#pragma once
// Reading the first lines of many files of one folder: the folder is looked up once, and each
// file is read line by line only as far as the caller asks, never whole.
#include <QFile>
#include <QString>

namespace plat {

class TextHead {
public:
    // A file of the folder by the name a listing of that folder gave (its exact host name).
    TextHead(const QString& hostFolder, const QString& name);
    // False when the file cannot be read.
    bool IsOpen() const { return open_; }
    // The next line (Latin-1, without CR LF, LF or CR); false at the end.
    bool Next(QString& line);

private:
    QFile file_;
    bool open_ = false;
};

} // namespace plat
