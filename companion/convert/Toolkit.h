#pragma once
// The shared rules of the converters: preparing an input's text, tidying coordinate lines,
// pulling coordinates out of free text, element symbols from atom labels, output names, library
// splitting, formula counts, rounding and the test that an output holds a structure.
//
// Everything here is a pure text rule except the few routines that read or write files; those
// never touch the user's input: cleaning works on a private copy.
#include "companion/convert/Reader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qb::conv {

// The two-letter element symbols run together; a label's second letter is kept when the pair
// occurs here.
inline constexpr char kElemList[] =
    "HeNeArKrXeRnClBrAtSeTePoAsSbBiSiGeSnPbAlGaInTlZnCdHgCuAgAuNiPdPtCoRhIrFeRuOsMnTcReCrMoNbTaTi"
    "ZrHfScLaAcBeMgCaSrBaRaLiNaRbCsFrCeThPrPaNdPmSmEuGdTbDyHoErTmYbLu";

// Symbol of an atomic number (1 to 118), "" outside.
QString ElementByNumber(int number);
// True for an element symbol as it is written ("C", "Cl"), and for "D".
bool IsElementSymbol(const QString& symbol);

// A plain decimal number (sign, digits, one point, an exponent with E or D) and nothing else.
bool ReadPlainNumber(QStringView t, double& value);
// The blank-separated tokens of a line (tabs count as blanks).
QStringList Tokens(const QString& line);
// The element a text begins with, under the two-letter rule: its first letter upper case, with
// the second letter (lower case) when the pair is an element ("CL2" Cl, "C1" C, "Fe" Fe); "" when
// the text does not begin with an element letter.
QString LeadingElement(const QString& text);

// One coordinate line made regular: standard uncertainties removed, every zero and every short
// decimal written with a point and four more digits, so each coordinate is a token with a point.
// A line holding "UNK" is returned as it is.
QString TidyCoordLine(const QString& line);

// Lines read one after another, the way the readers go through an input.
class LineSource {
public:
    explicit LineSource(QStringList lines) : lines_(std::move(lines)) {}
    bool AtEnd() const { return next_ >= lines_.size(); }
    // The next line, trimmed; "" at the end.
    QString Next();
    void Rewind() { next_ = 0; }
    qsizetype Position() const { return next_; }

private:
    QStringList lines_;
    qsizetype next_ = 0;
};

// Three coordinates of the current atom, each the next token that holds a point; the rest of the
// line is searched first, then the following lines (a line read for x also replaces `line`).
// For the extension ".XCX" the three tokens after the label are read whatever they hold.
// False when the input ended before three were found.
bool ParseXYZ(LineSource& src, QString& line, double& x, double& y, double& z, const QString& inExt);

// Element symbol from an atom label: its first letter, upper case, and the next letter when the
// pair is an element of kElemList. For the protein and crystal extensions (".pdb", ".ent", ".csd",
// ".cif") a C, H or O followed by a capital A to H is a one-letter symbol (CA, HG, OD).
QString AtomSymbol(const QString& label, const QString& inExt);

// Folder (up to and including its last backslash) and file stem of a path; the stem ends at the
// file name's extension dot (a dotted folder does not count). `ext` is without the dot.
struct PathParts {
    QString folder;
    QString stem;
    QString ext;
};
PathParts SplitPathName(const QString& path);
// Path without its file name's extension (the folder's dots stay).
QString StemPath(const QString& path);

// An output name from a code taken from a file's content: blanks, dots and commas become "_",
// separators and characters no file name may hold are dropped; a number (where the alternative
// is none), an empty name or one longer than 40 characters gives the alternative.
QString SafeFileName(const QString& alternative, const QString& name);

// Number of atoms in a formula text ("C12 H10 N2 O" gives 25).
int FormulaAtoms(const QString& formula);

// Rounded to a number of decimals, halves to even; a value whose scaled form does not fit a
// 32-bit integer is left as it is.
double RoundDec(double x, int places);

// The cleaning rules: line ends made CR LF, tabs made blanks, characters from 127 up dropped and
// runs of control characters and empty lines made one line end (only when the text needs any of
// this), then "=END" made "END", "<i>" and "</i>" removed and lines left empty dropped.
// `origin` (when given) receives, per cleaned line, the index of the input line it came from.
QStringList CleanLines(const QByteArray& bytes, std::vector<int>* origin = nullptr);
// Writes the cleaned text of `source` to `target` (CR LF line ends); the source is only read.
void CleanTextFile(const QString& source, const QString& target);

// An input ready for a reader: `raw` holds its lines with only their ends normalised (for the
// lines a format takes by position), `lines` the cleaned lines and `origin` the raw index of each.
struct PreparedInput {
    QStringList raw;
    QStringList lines;
    std::vector<int> origin;
};
PreparedInput PrepInputFile(const QString& path);

// Deletes a written output that holds no atom record (see HoldsAtomRecord in
// model/ConversionFiles.h); true when the output stays.
bool CheckOutFile(const QString& path);

// Counts the structures of a library input (a ".pdb" file: lines beginning with the marker,
// at least 1; otherwise lines containing it) and, when there are several, writes each to
// <stem>_<i><ext> beside the input. A ".pdb" part ends at its "END" record or before the next
// marker line; a ".cif" part at "#END" or the next data block. The input is only read.
// `status` receives the message for the member window. Returns the count; `parts` the files.
int SplitLibrary(const QString& path, const QString& marker, const QString& ext, QStringList* parts,
                 const std::function<void(const QString&)>& status = {});

// Converts each part of a split library with `convertOne` (part, its output stem, the result to
// add to), carrying on past a part that fails: every part's outputs are kept, and the error names
// each failed part ("lib_2: ..."). Then keeps a copy of the library as <stem>_<kind>.lib beside
// it (the input stays).
void ConvertLibraryParts(const QString& input, const QString& outputStem, const QString& kind, const QStringList& parts,
                         const std::function<void(const QString&, const QString&, ConvertResult&)>& convertOne,
                         ConvertResult& result);

} // namespace qb::conv
