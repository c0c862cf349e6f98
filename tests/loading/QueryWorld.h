#pragma once
// Small aromatic and open pi systems, drawn as a chemist would (measured bond lengths, planar),
// for the Query menu's tests. Each is a list of atom lines in file order.
#include "loading/LoadingWorld.h"

#include "analysis/AnalysisFixture.h"

#include <vector>

namespace loadtest {

// A molecule given as internal coordinates; the file lists the atoms in this order.
std::vector<AtomLine> FromInternal(const std::vector<bondtest::Z>& z);

// Five-membered aromatic ring with hetero atom `hetero` (first in the file), bond lengths from the
// hetero atom round the ring (X-C2, C2-C3, C3-C4) and interior angles at X, C2 and C3; each carbon
// carries an H at 1.08 A, the hetero atom `hydrogen` an H at 1.01 A when it is not null.
std::vector<AtomLine> FiveRing(const char* hetero, double r12, double r23, double r34, double a1, double a2, double a3,
                               const char* hydrogen);
std::vector<AtomLine> Pyrrole();
std::vector<AtomLine> Furan();
std::vector<AtomLine> Thiophene();
std::vector<AtomLine> Pyridine();
// Naphthalene: two regular hexagons of 1.40 A sides sharing one edge.
std::vector<AtomLine> Naphthalene();
// Two regular rings of `left` and `right` atoms (1.40 A sides) sharing one edge, flat, rimmed with
// hydrogens; `hetero`, when given, takes the left ring's place next to a fusion atom and keeps its
// hydrogen. Heavy atoms first in the file.
std::vector<AtomLine> FusedPair(int left, int right, const char* hetero = nullptr);
// Three or four hexagons: anthracene in a row, phenanthrene bent, pyrene as a rhombus.
std::vector<AtomLine> Anthracene();
std::vector<AtomLine> Phenanthrene();
std::vector<AtomLine> Pyrene();
// A flat flake of `rings` fused hexagons (1.40 A sides) in rows, rimmed with hydrogens; carbons
// first in the file as a converter writes them.
std::vector<AtomLine> Flake(int rings);

// The atoms of the loaded structure whose symbol, stripped of its marks, is `sym`.
std::vector<int> AtomsOf(const QString& sym);

// The modeller with a structure loaded through the Structure menu, and the Query menu run.
class QueryWorld : public LoadingWorld {
protected:
    // Writes C:\work\<stem>.sxs and loads it.
    static void Load(const QString& stem, const std::vector<AtomLine>& atoms);
    // Runs a menu item; each answer given answers one prompt, whose two lines ("line 1 | line 2",
    // without the information box's own cue) are collected. An empty answer is O K, "#1" and "#2"
    // choose that answer label, anything else is typed.
    static QStringList Run(const char* item, const QStringList& answers = {});
};

} // namespace loadtest
