#pragma once
// The modeller's own structure data file: one comma-separated record per atom (x, y, z, "symbol",
// molecule marker) and a trailer (unit, 0, 0, "#title", energy). Z in the file is the mirror image
// of the tables' Z; the loader and the writer mirror the tables around each transfer.
#include <QString>
#include <QStringList>

namespace qb {

// Reads the file named by MolFile(CurMol) into the atom tables after atom `counter` (0 for A,
// LastAtomA for B). molName is "A", "B" or "A_+_B" and may come back changed by pair detection;
// counter comes back as the last atom stored. A damaged file raises run-time error 62 ("The
// structure data file has blank lines or bad format - <path>") before anything is stored.
void ReadStrFile(int& counter, QString& molName);

// Writes molecule `index` (1 A, 2 B, 3 the pair) to its MolFile entry (and to SecondCopy). The
// index comes back as the previous CurMol when a save-as is abandoned.
void WriteStrFile(int& index);

// One record of the sequential quoted-record form.
struct StrRecord {
    double x = 0, y = 0, z = 0;
    QString sym;
    double n = 0;
};

// Splits the text of a structure data file into its comma-separated fields, as the sequential
// input statement does: quoted texts may hold commas, records may span lines, and blank or
// missing fields read as empty. Used by the reader and by anyone who reads such records.
QStringList SplitInputFields(const QByteArray& data);

// Text of a number as a written record holds it: shortest form, no leading blank, no zero before
// the point of a fraction (".5", "-.5", "12.25").
QString WriteNum(double v);
// Text of a quoted item: a double quote inside is written as an apostrophe so the record stays
// readable.
QString WriteQuoted(const QString& s);

// The message text of a damaged structure file.
QString BadFormatMsg(const QString& path);

// Path of the temporary cleaned copy of a structure file.
QString CleanedCopyPath(const QString& strPath);

} // namespace qb
