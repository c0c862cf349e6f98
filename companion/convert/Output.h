#pragma once
// Writing a converter's outputs beside the input. An output never silently destroys a file the
// user had: an existing file of that name is first copied into the program's deleted folder, and
// the new text is written through a temporary name and renamed over it, so a failure part way
// leaves the earlier file whole.
#include <QString>
#include <QStringList>

namespace qb::conv {

// The program's deleted folder ("...\qelbrix\deleted\"), below the data drive.
QString DeletedFolder();
// Writes the lines (CR LF) to the path as described above.
void WriteOutputLines(const QString& path, const QStringList& lines);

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
    // (and nothing written) when it holds no atom.
    bool Write(const QString& path, const QString& title, const QStringList& after = {}) const;

private:
    QStringList lines_;
    int atoms_ = 0;
};

} // namespace qb::conv
