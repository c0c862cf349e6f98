#pragma once
// Writing a converter's outputs beside the input. An output never writes over a structure the
// user saved under its name (a structure data file the modeller wrote): it takes the first free
// name "<stem>-2", "<stem>-3", ... instead, and the job reports which. A file that holds exactly
// the text to be written is written again in place; a different earlier output of the converters
// is replaced, its copy kept in the program's deleted folder. Every file is written through a
// temporary name and renamed, so a failure part way leaves no half file.
#include <QString>
#include <QStringList>

namespace qb::conv {

// The program's deleted folder ("...\\qelbrix\\deleted\\"), below the data drive.
QString DeletedFolder();
// Writes the lines (CR LF) as described above; returns the path written, which is `path` or the
// free name taken in its place (then also noted in ConvertSt().KeptFiles).
QString WriteOutputLines(const QString& path, const QStringList& lines);

// Raises the runtime's overflow error, naming the atom (counted from 1), when a coordinate is not
// a finite number: a cell or scale that carries an atom past the range of a number gives no
// structure, never a record of "Inf" or "NaN".
void CheckFiniteAtom(double x, double y, double z, int atom);

// A structure data file as every converter writes it: one record per atom (x, y, z, the quoted
// symbol, a serial) and the trailer 0, 0, 0, "#" & the title, the number of atom records + 1.
// The "#" keeps a short title from being read as one more atom; a double quote in the title
// becomes an apostrophe so the record stays readable.
class StructureOutput {
public:
    void AddAtom(double x, double y, double z, const QString& symbol, long serial);
    int Atoms() const { return atoms_; }
    // Writes the file, with the records `after` behind the trailer (a resolution line); false
    // (and nothing written) when it holds no atom. `path` comes back as the path written.
    bool Write(QString& path, const QString& title, const QStringList& after = {}) const;

private:
    QStringList lines_;
    int atoms_ = 0;
};

} // namespace qb::conv
