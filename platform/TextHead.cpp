/*
 * Yields a file's lines in order, reading single bytes so that the position stays just behind the
 * line last returned.
 */
#include "platform/TextHead.h"

namespace plat {

TextHead::TextHead(const QString& hostFolder, const QString& name) : file_(hostFolder + QLatin1Char('/') + name)
{
    open_ = file_.open(QIODevice::ReadOnly);
}

bool TextHead::Next(QString& line)
{
    if (!open_ || file_.atEnd()) return false;
    QByteArray raw;
    char c = 0;
    while (file_.getChar(&c)) {
        if (c == '\n') break;
        if (c == '\r') {
            // CR LF or a lone CR ends the line.
            char n = 0;
            // Peeking leaves any other character for the next call: "a\rb" gives "a", then "b".
            if (file_.peek(&n, 1) == 1 && n == '\n') file_.getChar(&n);
            break;
        }
        raw += c;
    }
    line = QString::fromLatin1(raw);
    return true;
}

} // namespace plat
