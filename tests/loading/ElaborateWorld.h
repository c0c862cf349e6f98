#pragma once
// A molecule as a chemist meets it: read from a fixture file of another toolkit (with or without
// its hydrogens), loaded through the Structure menu, completed through Construction > Add
// Atoms/H/Lp in the default mode and calculated through Energy > Calculate.
#include "loading/LoadingWorld.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace loadtest {

// The atoms of tests/loading/<folder>/<file>, read by its kind (see ColumnsOf), with or without
// its hydrogens.
std::vector<AtomLine> FixtureAtoms(const char* folder, const char* kind, const char* file, bool hydrogens);

class ElaborateWorld : public LoadingWorld {
protected:
    // Writes C:\work\mol.sxs and loads it as molecule A.
    void Load(const std::vector<AtomLine>& atoms);
    // Construction > Add Atoms/H/Lp, default mode, all atoms; returns the boxes shown after the
    // answers (the run's report, when it has one), each as "line 1|line 2".
    static QStringList Elaborate();
    // Molecule A's formula.
    static QString Formula();
    // Energy > Calculate; the molecule's strain energy.
    static double Calculated();
};

} // namespace loadtest
