#pragma once
// The modeller's own structure data file: one comma-separated record per atom (x, y, z, "symbol",
// molecule marker) and a trailer (unit, 0, 0, "#title", energy). Z in the file is the mirror image
// of the tables' Z.
#include "app/AppState.h"
#include "model/Structure.h"

#include <QString>

namespace qb {

// State of the last read.
inline YesNo& TooManyAtoms = AppSt().TooManyAtoms; // yes when the structure's estimated need exceeds the maximum
inline int& TrailerRead = AppSt().TrailerRead; // 1 after a read that met a trailer
inline QString& RFactorText = AppSt().RFactorText; // R-factor line of a crystal structure ("+" or empty: none)

// Reads the file named by MolFile(CurMol) into the atom tables after atom `counter` (0 for A,
// LastAtomA for B). molName is "A", "B" or "A_+_B" and may come back changed by pair detection;
// counter comes back as the last atom stored. A damaged file raises run-time error 62 with the
// text "The structure data file has blank lines or bad format - <path>" before anything is stored;
// the file itself is never changed (a file that needs cleaning is cleaned into a temporary copy).
void ReadStrFile(int& counter, QString& molName);

// What a structure data file says beyond its molecule, which only the load can settle against the
// memory it loads into and the energy unit in use.
struct StructureFileFacts {
    bool hasTrailer = false;
    int unit = 0;            // the trailer's energy unit: 1 kcal/mol, 2 kJ/mol (converters write 0)
    double energyField = 0;  // the trailer's energy field as written
    int firstMarker = 1;     // the molecule marker of the first atom
    bool sameMarker = true;  // every atom carries that marker
    int heavyAtoms = 0;      // what the counting pass counts, from which the tables' need is estimated
    bool rFactorFound = false;
    QString rFactor;         // the R-factor line of a crystal structure (".xxs"), when found
};

// Reads the structure data file at `path` into a value, with no program state: the atoms from 1,
// their coordinates as written (the file's z is the mirror image of the tables') and symbols, all
// else blank and no partners; A alone, or A and B for a pair file (one the modeller wrote, whose
// every atom carries B's first atom as its marker); the title as the molecule's (A's, and B's as
// well for a pair), the path as its file, the trailer's energy field as its energy (in the
// trailer's unit). A damaged file raises run-time error 62 as ReadStrFile does; the file itself
// is never changed.
Structure ReadStructureFile(const QString& path, StructureFileFacts& facts);
Structure ReadStructureFile(const QString& path);

// The load's one way in: the atoms of a structure read from a file put into the program's tables
// after atom `after`, each a whole atom record (the slot cleared, its partner row emptied).
// Returns the last atom filled; the tables must have room for it. The counters, names and
// energies are the caller's, which knows what the atoms were read as.
int InstallStructure(const Structure& read, int after);

// Writes molecule `index` (1 A, 2 B, 3 the pair) to its MolFile entry (and to SecondCopy). The
// index comes back as the previous CurMol when a save-as is abandoned. True when the file was
// written.
bool WriteStrFile(int& index);

// A title or symbol as a quoted item may hold it: double quotes become apostrophes.
QString RecordSafeText(const QString& s);

// The message text of a damaged structure file.
QString BadFormatMsg(const QString& path);

// Path of the temporary cleaned copy of a structure file.
QString CleanedCopyPath(const QString& strPath);

// The cleaning pass: lines end at CR LF, LF or a lone CR; control characters (TAB as a blank)
// are dropped from the text, empty lines and converter trailers with an empty title are left out,
// every line ends in CR LF. changed tells whether the result differs from the input.
QByteArray CleanStructureText(const QByteArray& raw, bool& changed);

// A structure or crystal file ready for reading: ReadPath() is the file itself, or a temporary
// cleaned copy when its text needs cleaning; the copy is removed when the object goes. The file
// itself is never changed.
class CleanedFile {
public:
    explicit CleanedFile(const QString& path);
    ~CleanedFile();
    CleanedFile(const CleanedFile&) = delete;
    CleanedFile& operator=(const CleanedFile&) = delete;
    const QString& ReadPath() const { return readPath_; }

private:
    QString readPath_;
    bool copyMade_ = false;
};

// Makes the atom tables hold atoms up to slot `required` (growing AtomCapacity as needed).
// Beyond the largest capacity the too-many-atoms message is shown and false returned.
bool EnsureAtomRoom(int required);

// Whether molecule `index` (1 A, 2 B, 3 the pair) holds transition-state bonds: its partial-bond
// list is in use.
bool TransitionBondsInUse(int index);

} // namespace qb
