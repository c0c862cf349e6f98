#pragma once
// Valence elaboration: every incomplete atom of a structure gets its hydrogens, lone pairs ("lp")
// and lone electrons ("le"), or atoms the user chooses, at positions that fit its hybridisation.
//
// The driver walks the atoms (all of them, or one chosen atom after another), skips the saturated
// ones, reports centres whose geometry does not fit a tetrahedral atom, and adds atoms in one of
// three ways: a centre with one partner is extended along a rule of its class, a centre with two
// or three partners gets one trigonal or up to two tetrahedral positions computed in closed form,
// and a "+" centre with three partners gets two axial atoms. The structure is never turned to make
// the arithmetic work, so the user's orientation survives except where a rule orients on purpose.
//
// The rules do not see charge: they complete valences by hybridisation and element only, so a
// methoxide drawn without its hydrogen comes back as methanol.
#include <QString>

namespace qb {

// mode: "Corva" (lone pairs on every heteroatom, halogens included) or any other text ("MMX",
// halogens and H/lp types left alone); empty asks. scope: "all", an atom number, or empty to ask
// (the answer "Select" then lets the user pick centres one at a time); the variable is emptied at
// once and on return holds the report of planar sp3 atoms and coordinate errors (empty: nothing
// to report). molecule: "A", "B", "A_+_B" or empty (then the molecule choice decides or asks).
void ElabAtoms(QString& mode, QString& scope, QString& molecule);

// True when sym is a non-empty, case-sensitive part of the class text: the class tests of the
// element rules are written this way, so "C" is in "NOSeFClBrI" through "Cl".
bool SymIn(const QString& sym, const QString& classText);

// One point or offset of the model, in model units.
struct ElabVec {
    double x = 0, y = 0, z = 0;
};

// The two tetrahedral positions, as offsets from the centre, for partner offsets a and b: each at
// |a| from the centre, symmetric about the partners' plane in the plane through their bisector that
// stands across it, on the far side from the partners and 109.47 degrees apart (at a partner angle
// of 109.47 degrees, a regular tetrahedron). Returns false when the partner angle is wider than
// 121 degrees (no tetrahedral centre has it) or an offset is zero.
bool TetraPositions(const ElabVec& a, const ElabVec& b, ElabVec& p1, ElabVec& p2);

} // namespace qb
