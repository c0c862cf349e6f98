#pragma once
// Reference bonds a chemist would classify without hesitation, with the bond order the modeller's
// distance windows must give them under the default tolerances (delocalisation detection "NAY").
// The radii of the installed atom data file are calibrated against this table; the bond-window
// tests run every row through the real windows.
//
// Choices where two rows cannot both hold with one radius per element:
//  - Oxygen: a radius small enough for carbon dioxide (1.16 A, a double bond) puts the
//    carbon-oxygen single-bond reference near 1.38 A; the carbonyl and carbon dioxide rows are
//    the commoner case and win. Peroxide O-O (about 1.48 A) then lies beyond the longest bonding
//    distance and is not listed.
//  - Amide C-N (1.33 A) has no fixed order: it falls in the double-bond window, as its partial
//    double-bond character suggests. Its row carries order 0 = "either 1 or 2".
//  - Benzene C-C (1.39 A) is aromatic: the plain windows give 2 (shown "2#" once delocalisation is
//    detected).
#include <array>

namespace qb::testdata {

struct ReferenceBond {
    const char* symbolA;
    const char* symbolB;
    double length;  // Angstrom
    int order;      // expected bond order; 0 = either 1 or 2 (see above)
    const char* what;
};

inline constexpr std::array<ReferenceBond, 26> kReferenceBonds{{
    {"C", "C", 1.53, 1, "C-C single"},
    {"C", "C", 1.34, 2, "C=C double"},
    {"C", "C", 1.20, 3, "C#C triple"},
    {"C", "C", 1.39, 2, "benzene C-C (aromatic)"},
    {"C", "N", 1.47, 1, "C-N single"},
    {"C", "N", 1.28, 2, "C=N double"},
    {"C", "N", 1.16, 3, "C#N triple"},
    {"C", "N", 1.33, 0, "amide C-N"},
    {"C", "O", 1.43, 1, "C-O single"},
    {"C", "O", 1.21, 2, "C=O double"},
    {"C", "O", 1.16, 2, "CO2 C=O"},
    {"C", "O", 1.34, 1, "ester C-O"},
    {"C", "S", 1.82, 1, "C-S single"},
    {"S", "O", 1.44, 2, "S=O double"},
    {"C", "F", 1.35, 1, "C-F"},
    {"C", "Cl", 1.77, 1, "C-Cl"},
    {"C", "Br", 1.94, 1, "C-Br"},
    {"C", "I", 2.14, 1, "C-I"},
    {"C", "H", 1.09, 1, "C-H"},
    {"N", "H", 1.01, 1, "N-H"},
    {"O", "H", 0.96, 1, "O-H"},
    {"N", "O", 1.40, 1, "N-O single"},
    {"N", "O", 1.21, 2, "N=O double"},
    {"P", "O", 1.48, 2, "P=O double"},
    {"P", "O", 1.60, 1, "P-O single"},
    {"Si", "C", 1.87, 1, "Si-C single"},
}};

} // namespace qb::testdata
