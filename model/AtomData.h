#pragma once
// The atom data file: one entry per atom type (symbol, covalent radius, electronegativity, atomic
// weight, type number), read at start-up, with the energy unit and the constants derived from it.
#include <QString>

namespace qb {

// Settles the energy unit, repairs the bond-length error, computes the derived constants and reads
// the atom data file ("\qlbdata*.dat" in the program folder). A missing or damaged file ends the
// program with its message.
void LoadAtomData();

// The parts of it, for the settings that change them at run time.
void SettleEnergyUnit();
void SetDerivedConstants();
// Reads the entries of an atom data file into ElemSym, ElemData and TypeColour; returns "" when
// it read, otherwise the reason it could not.
QString ReadAtomDataFile(const QString& path);

QString AtomDataMissingMessage();

// The first atom data row whose symbol equals sym (the analysis looks symbols up from row 1 and
// takes the first match); 0 when the atom data know no such symbol.
int AtomDataRow(const QString& sym);

} // namespace qb
