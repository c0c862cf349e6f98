// What a geometry's energy may depend on: the geometry and its table, never what was evaluated or
// tried before. Four butanes drawn into one another crowd so closely that the analysis finds
// partial bonds, one carbon bearing two of them (a substitution-type centre whose direction the
// force field decides from the weaker bond), and the close-contact and steric terms are at work.
// Whatever ran between the table build and a last evaluation on the geometry as loaded (atoms
// evaluated, evaluation sweeps, moving sweeps whose coordinates were put back, the table cleared
// and built again), every atom's energy and terms, the table's orders, reference lengths and
// constants, and the partial-bond instruction values come out the same to the last bit.
#include "energy/EnergyFixture.h"

#include "analysis/PartialBonds.h"
#include "platform/Random.h"

#include <functional>
#include <vector>

using namespace entest;

namespace {

class SweepHistory : public SweepFixture {
protected:
    // The butanes as a load leaves them, with the table of all of them built.
    void LoadTouchingButanes()
    {
        const std::vector<Z> butane = Butane(170);
        const auto pos = bondtest::FromZ(butane);
        for (int c = 0; c < 4; ++c)
            for (std::size_t k = 0; k < pos.size(); ++k)
                Put(butane[k].sym, P3{pos[k].x + 2.9 * c, pos[k].y + 0.7 * (c % 2), pos[k].z - 1.1 * c});
        Analyse();
        qb::StructureChanged();
        Table();
    }
    // Moving sweeps start at a random row: each from one seed.
    static double SeededSweep(int direction)
    {
        plat::SeedRandom(7);
        return SweepOnce(direction);
    }
    static void EvaluateEveryAtom()
    {
        for (int w = 1; w <= qb::LastAtomA; ++w) {
            double e = 0;
            qb::AtomMoveEnergy(w, 0.0, QStringLiteral("X"), 0, e);
        }
    }
    // Every atom evaluated in row order: its energy and terms; then the table's orders, reference
    // lengths and constants (the current lengths are the geometry's own), and the instruction
    // values of the partial-bond lists.
    static std::vector<double> State()
    {
        std::vector<double> seen;
        for (int w = 1; w <= qb::LastAtomA; ++w) {
            double e = 0;
            qb::AtomMoveEnergy(w, 0.0, QStringLiteral("X"), 0, e);
            const qb::EnergyState& st = qb::EnergySt();
            seen.insert(seen.end(), {e, st.AtBondE, st.AtAngleE, st.AtEndAngleE, st.AtOopE, st.AtTorsionE,
                                     st.AtPiTorsionE, st.AtStericE, st.AtLonePairE, st.AtContactE});
        }
        for (int w = 1; w <= qb::LastAtomA; ++w)
            for (int s = 1; s <= qb::MaxLig; ++s)
                for (const int f : {0, 1, 3, 4})
                    seen.push_back(qb::EngTable(w, s, f));
        for (int m = 1; m <= 3; ++m)
            for (long e = 0; qb::TSBond.InBounds(m, e, 1); ++e)
                seen.insert(seen.end(), {double(qb::TSBond(m, e, 0)), double(qb::TSBond(m, e, 1))});
        return seen;
    }
};

// The crowding gives what the fault needs: a centre with two partial bonds whose outer atoms
// started equal; the build of the table decides which of them changes, once, and no sweep after it
// decides again.
TEST_F(SweepHistory, TheTableBuildDecidesTheCentreOnce)
{
    LoadTouchingButanes();
    ASSERT_EQ(qb::TSBond(3, 0, 0), 1);
    ASSERT_EQ(qb::TSBond(1, 1, 1), 2) << "no substitution-type centre";
    // List 3 keeps the values as the analysis gave them: the two outer atoms alike.
    ASSERT_EQ(qb::TSBond(3, 2, 1), qb::TSBond(3, 3, 1));
    const int outer = qb::TSBond(3, 2, 1);
    // Exactly one outer atom of the molecule's own list has risen by one.
    EXPECT_EQ(qb::TSBond(1, 2, 1) + qb::TSBond(1, 3, 1), 2 * outer + 1);
    const int v2 = qb::TSBond(1, 2, 1), v3 = qb::TSBond(1, 3, 1);
    for (const int direction : {0, 1, -1, 0}) {
        SeededSweep(direction);
        EXPECT_EQ(qb::TSBond(1, 2, 1), v2) << direction;
        EXPECT_EQ(qb::TSBond(1, 3, 1), v3) << direction;
    }
}

// A bond's reference length and constant are fixed at its first evaluation after the table build,
// from its length then, and kept until the next build: the energy commands evaluate every atom
// before their first move, so a move never fixes them. A moving sweep on a table that nothing has
// evaluated yet fixes them where its moves put the atoms; that is the one thing it leaves behind,
// and with the constants of the loaded geometry in their place everything agrees again.
TEST_F(SweepHistory, OneGeometryOneEnergyWhateverRanBefore)
{
    struct History {
        const char* name;
        bool evaluatedFirst; // every bond has had its first evaluation on the loaded geometry
        std::function<void()> run; // on the loaded geometry; puts back what it moves
    } histories[] = {
        {"nothing", true, [] {}},
        {"every atom evaluated", true, [] { EvaluateEveryAtom(); }},
        {"an evaluation sweep", true, [] { SeededSweep(0); }},
        {"atoms evaluated, then a moving sweep", true,
         [] { const auto c = Coords(); EvaluateEveryAtom(); SeededSweep(1); PutBack(c); }},
        {"an evaluation sweep, then moving sweeps up and down, then an evaluation sweep", true,
         [] { const auto c = Coords(); SeededSweep(0); SeededSweep(1); SeededSweep(-1); PutBack(c); SeededSweep(0); }},
        {"the table cleared and built again", true, [] { qb::BuildEnergyTable(1, 0, 0); Table(); }},
        {"an evaluation sweep, then the table cleared and built again", true,
         [] { SeededSweep(0); qb::BuildEnergyTable(1, 0, 0); Table(); }},
        {"a moving sweep up on a table never evaluated", false,
         [] { const auto c = Coords(); SeededSweep(1); PutBack(c); }},
        {"a moving sweep down on a table never evaluated", false,
         [] { const auto c = Coords(); SeededSweep(-1); PutBack(c); }},
    };
    std::vector<double> expected, constants;
    const auto constantsNow = [] {
        std::vector<double> c;
        for (int w = 1; w <= qb::LastAtomA; ++w)
            for (int s = 1; s <= qb::MaxLig; ++s)
                c.insert(c.end(), {qb::EngTable(w, s, 3), qb::EngTable(w, s, 4)});
        return c;
    };
    for (const History& h : histories) {
        SCOPED_TRACE(h.name);
        SetUp();
        LoadTouchingButanes();
        const std::vector<double> loaded = Coords();
        h.run();
        ASSERT_EQ(Coords(), loaded);
        if (!h.evaluatedFirst) {
            // Fixed where the sweep's moves had put the atoms.
            EXPECT_NE(constantsNow(), constants);
            std::size_t k = 0;
            for (int w = 1; w <= qb::LastAtomA; ++w)
                for (int s = 1; s <= qb::MaxLig; ++s) {
                    qb::EngTable(w, s, 3) = constants[k++];
                    qb::EngTable(w, s, 4) = constants[k++];
                }
        }
        const std::vector<double> seen = State();
        if (expected.empty()) {
            expected = seen;
            constants = constantsNow();
            // The butanes do touch: some atom has close contacts, and the total is a strain.
            double total = 0, contact = 0;
            for (int w = 0; w < qb::LastAtomA; ++w) {
                total += seen[10 * static_cast<std::size_t>(w)];
                contact += seen[10 * static_cast<std::size_t>(w) + 9];
            }
            EXPECT_GT(total, 0.0);
            EXPECT_GT(contact, 0.0);
            continue;
        }
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t k = 0; k < seen.size(); ++k)
            EXPECT_EQ(seen[k], expected[k]) << k;
    }
}

} // namespace
