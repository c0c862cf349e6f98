#pragma once
// The atoms a structure file states, and the comparison of the loaded structure with them. The
// modeller keeps its atom table in its own order and moves a loaded molecule to its picture's
// centre, so an atom is found by its element and place, never by its index: after one
// translation, or (for crystal files, whose cell the modeller orients its own way) by every
// distance between atoms.
#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace loadtest {

struct FileAtom {
    QString sym;
    double x, y, z;
};

// A committed fixture file, tests/loading/<folder>/<file>, as its bytes.
QByteArray FixtureText(const char* folder, const char* file);

// The atoms read from a file's own columns, by its kind: "xyz", "mol" (V2000, the first record of
// an SD file), "mol2", "pdb" (columns 31-54 and the element columns), "mop" (a Cartesian input
// deck), "alc" (Alchemy types through their table). Empty when the text is not of that kind.
std::vector<FileAtom> ColumnsOf(const char* kind, const QByteArray& text);

// The loaded structure holds exactly these atoms, each within `tolerance` Angstrom of its place
// after the one translation that brings the centres together (z taken back to the files' sense).
::testing::AssertionResult LoadedAtomsAre(const std::vector<FileAtom>& expected, double tolerance);

// The loaded structure holds exactly these atoms, with every distance between two of them the
// expected one within `tolerance` Angstrom (whatever the orientation).
::testing::AssertionResult LoadedDistancesAre(const std::vector<FileAtom>& expected, double tolerance);

} // namespace loadtest
