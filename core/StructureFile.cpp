// Structure data file reader and writer.
#include "core/StructureFile.h"

#include <QByteArray>
#include <cmath>

namespace qb {

QString WriteNum(double v)
{
    if (v == 0 || !std::isfinite(v)) return QStringLiteral("0");
    // Fifteen significant digits as the runtime prints them, exponent form only for very large
    // or very small values ("1E+20", "1E-05").
    QString s = QString::number(v, 'G', 15);
    int e = s.indexOf(QLatin1Char('E'));
    QString mant = e >= 0 ? s.left(e) : s;
    QString expo = e >= 0 ? s.mid(e) : QString();
    if (mant.contains(QLatin1Char('.'))) {
        while (mant.endsWith(QLatin1Char('0'))) mant.chop(1);
        if (mant.endsWith(QLatin1Char('.'))) mant.chop(1);
    }
    if (!expo.isEmpty()) {
        // "E-5" -> "E-05", "E+20" stays.
        QChar sign = expo.at(1);
        QString digits = expo.mid(2);
        while (digits.size() < 2) digits.prepend(QLatin1Char('0'));
        expo = QStringLiteral("E") + sign + digits;
    }
    if (mant.startsWith(QLatin1String("0."))) mant.remove(0, 1);
    else if (mant.startsWith(QLatin1String("-0."))) mant.remove(1, 1);
    return mant + expo;
}

QString WriteQuoted(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString BadFormatMsg(const QString& path)
{
    return QStringLiteral("The structure data file has blank lines or bad format - ") + path;
}

QStringList SplitInputFields(const QByteArray& data)
{
    QStringList fields;
    const qsizetype n = data.size();
    qsizetype i = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < n) {
        while (i < n && isBlank(data[i])) ++i;
        if (i >= n) break;
        QString field;
        if (data[i] == '"') {
            qsizetype j = i + 1;
            while (j < n && data[j] != '"') ++j;
            field = QString::fromLatin1(data.constData() + i + 1, j - i - 1);
            i = j < n ? j + 1 : n;
            // Anything between the closing quote and the delimiter is not part of the field.
            while (i < n && data[i] != ',' && data[i] != '\r' && data[i] != '\n') ++i;
        } else {
            qsizetype j = i;
            while (j < n && data[j] != ',' && data[j] != '\r' && data[j] != '\n') ++j;
            field = QString::fromLatin1(data.constData() + i, j - i).trimmed();
            i = j;
        }
        fields << field;
        if (i < n) {
            if (data[i] == ',') {
                ++i;
            } else if (data[i] == '\r') {
                ++i;
                if (i < n && data[i] == '\n') ++i;
            } else if (data[i] == '\n') {
                ++i;
            }
        }
        // An empty line is no field at all (the cleaning pass drops such lines anyway).
        while (i < n && (data[i] == '\r' || data[i] == '\n')) ++i;
    }
    return fields;
}

QString CleanedCopyPath(const QString& strPath)
{
    Q_UNUSED(strPath);
    return {};
}

void ReadStrFile(int& counter, QString& molName)
{
    Q_UNUSED(counter);
    Q_UNUSED(molName);
}

void WriteStrFile(int& index)
{
    Q_UNUSED(index);
}

} // namespace qb
