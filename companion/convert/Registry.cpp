/*
 * Keeps one fixed reader object for each supported format family and finds the right one by file
 * extension. The text and crystal formats are rows of TableReader, which pairs captions and
 * extensions with a reading routine, while Xyz, Mdl and Pdb have classes of their own. ReaderFor
 * and AllReaders both work from kReaders, so a reader left out of that array is found by neither.
 * The pointers handed out refer to these static objects, so callers must not delete them.
 */
#include "companion/convert/MdlReader.h"
#include "companion/convert/PdbReader.h"
#include "companion/convert/Reader.h"
#include "companion/convert/TableReader.h"
#include "companion/convert/XyzReader.h"

namespace qb::conv {

namespace {

// The members, one row each.
const XyzReader kXyz;
const MdlReader kMdl;
const PdbReader kPdb;
const TableReader kTripos("Tripos", {QStringLiteral("mol2")},
                          "Tripos/Sybyl Structural Data Files to Corvane's Data Files", "Enter the Tripos file's Name",
                          "Convert another Tripos file?", ReadTripos);
const TableReader kAlchemy("Alchemy", {QStringLiteral("alc")}, "Alchemy Structural Data Files to Corvane's Data Files",
                           "Enter the Alchemy file's Name", "Convert another Alchemy file?", ReadAlchemy);
const TableReader kM3d("M3D", {QStringLiteral("m3d")}, "M3D Database Files => Corvane's Data Files",
                       "Enter the Name of the M3D file", "Convert another M3D file?", ReadM3d);
const TableReader kMopac("MOPAC", {QStringLiteral("mop")}, "MOPAC Structural Data Files to Corvane's Data Files",
                         "Enter the MOPAC file's Name", "Convert another MOPAC file?", ReadMopac);
const TableReader kSchakal("Schakal", {QStringLiteral("sch")}, "Schakal Files => Corvane's Data Files",
                           "Enter the name of the Schakal file", "Convert another Schakal file?", ReadSchakal);
const TableReader kCsd("CSD", {QStringLiteral("cif"), QStringLiteral("cix"), QStringLiteral("cmf"), QStringLiteral("csd")},
                       "Cambridge Crystallographic Database Files => Corvane's Data Files",
                       "Enter the Name of the CSD file", "Convert another CSD file?", ReadCrystal);
const TableReader kXcc("XCC", {QStringLiteral("xcc")}, "XCC Structural Data Files => Corvane's Data Files",
                       "Enter the XCC file's Name", "Convert another XCC file?", ReadXcc);
const TableReader kXcx("XCX", {QStringLiteral("xcx")}, "XCX Structural Data Files => Corvane's Data Files",
                       "Enter the XCX file's Name", "Convert another XCX file?", ReadXcx);
// The final false overrides the constructor's default of true, so Windowed() returns false for
// this row.
const TableReader kMm2("MM2", {QStringLiteral("mm2"), QStringLiteral("mm3"), QStringLiteral("mm4"), QStringLiteral("mmx")},
                       "MM2 Family Input Files => Corvane's Data Files", "Enter the MM2 file's Name",
                       "Convert another MM2 file?", ReadMm2Family, false);
// The order matters: ReaderFor returns the first reader that lists the extension, and AllReaders
// keeps the same sequence.
const Reader* const kReaders[] = {&kXyz,   &kMdl,     &kPdb, &kTripos, &kAlchemy, &kM3d,
                                  &kMopac, &kSchakal, &kCsd, &kXcc,    &kXcx,     &kMm2};

} // namespace

const Reader* ReaderFor(const QString& extension)
{
    // Blanks, case and one leading point are ignored, so " .MOL2" finds the Tripos row through
    // "mol2". An empty extension or an unlisted one gives null, which callers must test for.
    QString ext = extension.trimmed().toLower();
    if (ext.startsWith(u'.')) ext.remove(0, 1);
    if (ext.isEmpty()) return nullptr;
    for (const Reader* r : kReaders)
        if (r->Extensions().contains(ext)) return r;
    return nullptr;
}

std::vector<const Reader*> AllReaders() { return {std::begin(kReaders), std::end(kReaders)}; }

} // namespace qb::conv
