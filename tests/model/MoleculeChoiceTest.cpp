// The molecule a request names, worked out from a small structure of its own: no program state, no
// installation, no question. A pair here is A of atoms 1..6 and B of atoms 7..10.
#include "model/MoleculeChoice.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

Structure Small(int atoms, int molecules, int lastOfA)
{
    Structure s;
    s.NumAtoms = atoms;
    s.NumMols = molecules;
    s.A = {1, lastOfA};
    s.B = {lastOfA + 1, molecules == 2 ? atoms : lastOfA};
    s.Mols.MolName(1) = QStringLiteral("A");
    s.Mols.MolName(2) = QStringLiteral("B");
    s.Mols.MolName(3) = QStringLiteral("A_+_B");
    return s;
}

TEST(MoleculeChoice, ARequestIsResolvedFromTheStructureAlone)
{
    const Structure none = Small(0, 0, 0), one = Small(5, 1, 5), pair = Small(10, 2, 6), loose = Small(3, 0, 3);
    struct Case {
        const char* name;
        const Structure* s;
        int sel;
        const char* molecule;
        int atom;
        bool open;
        MoleculeChoice want;
    };
    const Case cases[] = {
        {"one molecule, any name is A", &one, 0, "B", 0, false, {1, "A", 1, 5}},
        {"one molecule, nothing named", &one, 0, "", 0, false, {1, "A", 1, 5}},
        {"two, B by its index", &pair, 2, "", 0, false, {2, "B", 7, 10}},
        {"two, the pair by its index", &pair, 3, "A", 0, false, {3, "A_+_B", 1, 10}},
        {"two, by an atom of B", &pair, 0, "C1", 7, false, {2, "B", 7, 10}},
        {"two, by the last atom of A", &pair, 0, "", 6, false, {1, "A", 1, 6}},
        {"two, by name", &pair, 0, "B", 0, false, {2, "B", 7, 10}},
        {"two, the pair by name", &pair, 0, "A_+_B", 0, false, {3, "A_+_B", 1, 10}},
        // Nothing named: the user answers; left as it stands the request resolves to nothing.
        {"two, nothing named", &pair, 0, "", 0, true, {0, "", 0, 0}},
        {"two, A or B asked", &pair, 0, "C1", 0, true, {0, "C1", 0, 0}},
        {"two, A, B or both asked", &pair, 0, "C2", 0, true, {0, "C2", 0, 0}},
        // A piece of the pair's name is no molecule, and is not asked about either.
        {"two, a piece of the pair's name", &pair, 0, "_", 0, false, {0, "_", 0, 0}},
        {"empty structure", &none, 1, "A", 3, false, {1, "", 0, 0}},
        {"atoms without a molecule count, a name", &loose, 0, "A", 0, false, {1, "A", 1, 3}},
        {"atoms without a molecule count, no name", &loose, 0, "Q", 0, false, {0, "Q", 0, 0}},
    };
    for (const Case& c : cases) {
        const MoleculeRequest r{.sel = c.sel, .molecule = QString::fromLatin1(c.molecule), .atom = c.atom};
        EXPECT_EQ(MoleculeOpen(*c.s, r), c.open) << c.name;
        const MoleculeChoice got = ResolveMolecule(*c.s, r);
        EXPECT_EQ(got.sel, c.want.sel) << c.name;
        EXPECT_EQ(got.molecule, c.want.molecule) << c.name;
        EXPECT_EQ(got.first, c.want.first) << c.name;
        EXPECT_EQ(got.last, c.want.last) << c.name;
        EXPECT_EQ(got.Resolved(), c.want.first != 0) << c.name;
    }
}

// The answer to an open request goes in its name and resolves it; a typed answer that names no
// molecule resolves to nothing.
TEST(MoleculeChoice, AnOpenRequestIsResolvedByItsAnswer)
{
    const Structure pair = Small(10, 2, 6);
    struct Case {
        const char* answer;
        MoleculeChoice want;
    };
    const Case cases[] = {{"A", {1, "A", 1, 6}}, {"B", {2, "B", 7, 10}}, {"A_+_B", {3, "A_+_B", 1, 10}}, {"Q", {0, "Q", 0, 0}}};
    for (const Case& c : cases) {
        MoleculeRequest r{.molecule = QStringLiteral("C1")};
        ASSERT_TRUE(MoleculeOpen(pair, r));
        r.molecule = QString::fromLatin1(c.answer);
        EXPECT_EQ(ResolveMolecule(pair, r), c.want) << c.answer;
    }
}

} // namespace
} // namespace qb
