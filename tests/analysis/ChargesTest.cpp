/*
 * Checks the charge calculation from its parts upward: formal charge, pi mark stripping, lone pair
 * charge, the electronegativity term with its base charge, and the atom charge summed from them.
 * Most tests put atoms down, write partner slots and pi values by hand and call one routine, so a
 * rule is tried without bond perception. The ether and hydrogen chloride tests build a geometry
 * and run the whole analysis first. Everything passes through global arrays, so an atom must be
 * put before its slots and pi values are set, and table-driven tests rewrite those values for
 * every row.
 */
#include "AnalysisFixture.h"

#include "analysis/Charges.h"
#include "dialogue/NumberHelpers.h"

using namespace qb;
using antest::AnalysisFixture;
using bondtest::Z;

namespace {

class ChargesTest : public AnalysisFixture {
protected:
    // Sorting can change the input order, so tests that use PutSorted look atoms up by symbol.
    // Gives the first match, counting from 1, or 0 if there is none.
    int Find(const char* sym) const
    {
        for (int a = 1; a <= NumAtoms; ++a)
            if (AtomSym(a) == QString::fromLatin1(sym)) return a;
        return 0;
    }
    // Partners given by hand (slot order as listed), for the rules that read only the slots.
    static void Partners(int atom, std::initializer_list<int> partners)
    {
        // Slots count from 1, hence the increment before use. The second loop clears the rest up
        // to MaxLig: after two partners it starts at slot 3. Only this atom's slots are written,
        // so a bond needed from both ends takes a second call for the partner.
        int s = 0;
        for (int p : partners) Ligand(atom, ++s) = p;
        for (++s; s <= MaxLig; ++s) Ligand(atom, s) = 0;
    }
    double En(int atom)
    {
        double en = 0, q0 = 0;
        AtomElectroneg(atom, en, q0);
        return en;
    }
};

// The order sum is handed to FormalCharge as given and need not match the partners listed; they
// matter here for the lone pairs among them.
struct FormalCase {
    const char* sym;
    std::vector<const char*> partners;
    double orderSum;
    int piSymbol;
    int expected;
};

TEST_F(ChargesTest, FormalChargeByFamily)
{
    // Apart from iron, the expected values equal valence electrons, less two per lone pair, less
    // the order sum. Oxygen with three pairs: 6 - 6 - 1 = -1; S* with one pair: 6 - 2 - 3 = 1;
    // bare xenon: 8. For the carbon rows 3.5 becomes 3 with pi symbol 2, giving 4 - 3 = 1, and 4
    // otherwise, giving 0. Iron is expected to be 0 although no such sum gives it.
    const FormalCase cases[] = {
        {"N", {"H", "H", "H", "H"}, 4, 0, 1},
        {"O", {"C", "lp", "lp", "lp"}, 1, 0, -1},
        {"H", {"O"}, 1, 0, 0},
        {"S*", {"C", "C", "O", "lp"}, 3, 0, 1},     // read as S: six valence electrons
        {"C", {"C", "C", "H"}, 3.5, 2, 1},          // delocalised: the sum is rounded down
        {"C", {"C", "C", "H"}, 3.5, 0, 0},          // otherwise halves go to even (4)
        {"I", {"C"}, 1, 0, 6},                      // iodine is a halogen, not group 13
        {"Cl", {"C", "lp", "lp", "lp"}, 1, 0, 0},
        {"Xe", {}, 0, 0, 8},
        {"Fe", {"Cl"}, 1, 0, 0},
    };
    for (const FormalCase& c : cases) {
        NumAtoms = 0;
        const int a = Put(c.sym, 0, 0, 0);
        std::vector<int> ps;
        for (const char* p : c.partners) ps.push_back(Put(p, 5, 5, 5));
        // Every slot is written, zeros included, so that a row with fewer partners does not
        // inherit those of the row before.
        for (int s = 1; s <= MaxLig; ++s) Ligand(a, s) = s <= static_cast<int>(ps.size()) ? ps[s - 1] : 0;
        PiSymbol(a) = c.piSymbol;
        // No row expects 99, so a result that was never written shows up as a failure.
        int q = 99;
        FormalCharge(a, c.orderSum, q);
        EXPECT_EQ(q, c.expected) << c.sym << " " << c.orderSum;
    }
}

TEST_F(ChargesTest, StripPiMarkDropsOneTrailingMark)
{
    const struct {
        QString in, out, trimmed;
    } cases[] = {{PlanarCSym, QStringLiteral("C"), PlanarCSym},
                 {QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*")},
                 {QStringLiteral("  S* "), QStringLiteral("S"), QStringLiteral("S*")},
                 {QStringLiteral("Cl"), QStringLiteral("Cl"), QStringLiteral("Cl")}};
    for (const auto& c : cases) {
        // StripPiMark trims its argument in place but leaves the mark there; only the returned
        // text loses it. The copy keeps the table row intact for both checks.
        QString s = c.in;
        EXPECT_EQ(StripPiMark(s), c.out) << qPrintable(c.in);
        EXPECT_EQ(s, c.trimmed);
    }
}

TEST_F(ChargesTest, LonePairChargeFromTheParentRadius)
{
    const int o = Put("O", 0, 0, 0);
    const int lp = Put("lp", 0.88, 0, 0);
    const int le = Put("le", -0.88, 0, 0);
    const int f = Put("F", 3, 0, 0);
    PiStatus(o) = 1;
    PiStatus(f) = 1;
    // An oxygen drawn smaller (R 0.61): 0.2989 x 0.61^-2.6333 = 1.0985, held to 1.
    const int tight = Put("O", 6, 0, 0);
    // Overrides the radius for this one atom, so the upper limit of 1 is reached while the other
    // oxygen keeps 0.664.
    AtomRad(1, tight) = 0.61;
    PiStatus(tight) = 1;
    // t = 0.2989 R^-2.6333 to 3 places; a lone electron takes half, a fluorine's pair b^7 of it.
    const struct {
        int parent, lone;
        double q;
    } cases[] = {
        // Oxygen, R 0.664: ln 0.664 = -0.409473, x -2.6333 = 1.078266, e^ = 2.939533,
        // x 0.2989 = 0.878626 -> 0.879.
        {o, lp, -0.879},
        {o, le, -0.4395},
        // Fluorine, R 0.64: 0.2989 x 0.64^-2.6333 = 0.968082 -> 0.968; x 0.96545037^7 (0.7818252).
        {f, lp, -0.7568068},
        {tight, lp, -1.0},
    };
    for (const auto& c : cases) {
        double q = 0;
        LpCharge(c.parent, q, c.lone);
        // The tolerance is tight enough to fix the order of steps: rounding comes before halving.
        // 0.879 / 2 = 0.4395 passes, while the unrounded 0.878626 / 2 = 0.439313 would fail.
        EXPECT_NEAR(q, c.q, 5e-8) << AtomSym(c.parent).toStdString() << " " << AtomSym(c.lone).toStdString();
    }
}

TEST_F(ChargesTest, LonePairWithoutParentCarriesNoCharge)
{
    const int lp = Put("lp", 0, 0, 0);
    // Starts away from zero, so LpCharge has to write the 0 itself when the parent index is 0.
    double q = 5;
    LpCharge(Ligand(lp, 1), q, lp);
    EXPECT_EQ(q, 0);
    AtomCharge(1, lp, q);
    EXPECT_EQ(q, 0);
}

struct EtherCase {
    const char* what;
    std::vector<Z> z;
    double en;
};

TEST_F(ChargesTest, EtherOxygenReadsItsPartnersDoubleBonds)
{
    // The plain oxygen term is (3.44 - 3.44) / 2 + 0.25 = 0.25, which the dimethyl ether keeps. A
    // C=O on a partner carbon takes off 0.15 and a C=C takes off 0.05.
    const EtherCase cases[] = {
        {"dimethyl ether",
         {{"C"}, {"O", 1, 1.41}, {"C", 2, 1.41, 1, 111}, {"H", 1, 1.09, 2, 109.5, 3, 180},
          {"H", 1, 1.09, 2, 109.5, 3, 60}, {"H", 1, 1.09, 2, 109.5, 3, -60}, {"H", 3, 1.09, 2, 109.5, 1, 180},
          {"H", 3, 1.09, 2, 109.5, 1, 60}, {"H", 3, 1.09, 2, 109.5, 1, -60}},
         0.25},
        {"methyl formate",
         {{"C"}, {"O", 1, 1.21}, {"O", 1, 1.36, 2, 125}, {"C", 3, 1.44, 1, 114, 2, 0},
          {"H", 1, 1.09, 3, 110, 4, 180}, {"H", 4, 1.09, 3, 109.5, 1, 180}, {"H", 4, 1.09, 3, 109.5, 1, 60},
          {"H", 4, 1.09, 3, 109.5, 1, -60}},
         0.10},
        {"methyl vinyl ether",
         {{"C"}, {"C", 1, 1.34}, {"O", 2, 1.36, 1, 125}, {"C", 3, 1.43, 2, 114, 1, 180},
          {"H", 1, 1.08, 2, 121, 3, 0}, {"H", 1, 1.08, 2, 121, 3, 180}, {"H", 2, 1.08, 1, 120, 3, 180},
          {"H", 4, 1.09, 3, 109.5, 2, 180}, {"H", 4, 1.09, 3, 109.5, 2, 60}, {"H", 4, 1.09, 3, 109.5, 2, -60}},
         0.20},
    };
    for (const EtherCase& c : cases) {
        // A full analysis leaves results in many globals, so each molecule starts from rebuilt
        // arrays and tables; resetting the atom count alone would not do.
        InitGlobals();
        DimAtomArrays(64);
        DerivedTables();
        NumAtoms = LastAtomA = LastAtomB = NumMols = 0;
        PutSorted(c.z);
        Analyse();
        // The ether oxygen: the one with two carbon partners.
        int o = 0;
        // The formate's carbonyl oxygen has a single partner, so its slot 2 is 0 and it is passed
        // over. Testing for 0 first also avoids asking for the symbol of atom 0.
        for (int a = 1; a <= NumAtoms; ++a)
            if (AtomSym(a) == ElemSymbolO && Ligand(a, 2) != 0 && AtomSym(Ligand(a, 2)) == ElemSymbolC) o = a;
        ASSERT_NE(o, 0) << c.what;
        // The expected terms hold for pi status 1; with another status a different class rule
        // would decide the value.
        ASSERT_EQ(PiStatus(o), 1) << c.what;
        EXPECT_NEAR(En(o), c.en, 1e-12) << c.what;
    }
}

TEST_F(ChargesTest, OxoniumAndIodineClassRules)
{
    const int o = Put("O", 0, 0, 0);
    const int c1 = Put("C", 2, 0, 0), c2 = Put("C", 4, 0, 0), c3 = Put("C", 6, 0, 0);
    const int lp = Put("lp", 8, 0, 0);
    Partners(o, {c1, c2, c3, lp});
    PiStatus(o) = 1;
    double en = 0, q0 = 0;
    AtomElectroneg(o, en, q0);
    EXPECT_DOUBLE_EQ(q0, 1.0);
    EXPECT_NEAR(en, 0.25 - 0.2, 1e-12);

    const int i = Put("I", 10, 0, 0);
    // One carbon in slot 1 and no lone pairs: (3.44 - 2.66) / 2 + 0.25 = 0.64, less 0.2 gives
    // 0.44.
    Partners(i, {c1});
    PiStatus(i) = 1;
    AtomElectroneg(i, en, q0);
    EXPECT_DOUBLE_EQ(q0, 1.0);
    EXPECT_NEAR(en, (3.44 - 2.66) * 0.5 + 0.25 - 0.2, 1e-12);

    // A marked symbol is evaluated as its element and left as it was.
    const int x = Put("XO", 12, 0, 0);
    // These are the oxonium oxygen's slots again, so a base charge of 1 shows that the symbol was
    // read as O.
    Partners(x, {c1, c2, c3, lp});
    PiStatus(x) = 1;
    AtomElectroneg(x, en, q0);
    EXPECT_DOUBLE_EQ(q0, 1.0);
    EXPECT_EQ(AtomSym(x), QStringLiteral("XO"));
}

// One row of the class rules: an atom with hand-set pi status, pi symbol and aromatic ring size,
// its partners by symbol in slot order ("C~" a delocalised carbon), and the term and base charge
// the rules give: the element's term (3.44 - electronegativity) / 2 + 0.25 (N 0.45, O 0.25,
// B 0.95, Cl 0.39) or carbon's fixed value + 0.25, plus the class adjustment.
struct ClassCase {
    const char* sym;
    int ps, psym, arom;
    std::vector<const char*> partners;
    double en, q0;
};

TEST_F(ChargesTest, ClassRulesOfTheElectronegativityTerm)
{
    // Neighbouring rows mostly differ in one input, to show what that input decides. Nitrogen with
    // partners C~, C~, C has the term 0.45 - 0.3 = 0.15 throughout, but its base charge is 0.667
    // outside a ring, 0.25 in a six-ring and 0.22 in a five-ring.
    const ClassCase cases[] = {
        {"C", 1, 0, 0, {"C", "C", "C", "lp"}, 0.695, -0.1},
        {"C", 1, 0, 0, {"C", "C", "C", "H"}, 0.695, 0},
        {"C", 3, 0, 0, {"C", "lp"}, 0.295, 1.0},
        {"C", 3, 0, 0, {"C", "C"}, 0.295, 0},
        {"B", 1, 0, 0, {"C", "C", "C", "C"}, 0.95, -1.0},
        {"B", 2, 0, 0, {"C", "N", "C"}, 0.95, -0.5},
        {"B", 2, 0, 0, {"C", "C", "C"}, 0.95, 0},
        {"N", 3, 0, 0, {"C", "lp"}, 0.45 - 0.3, 0},
        {"N", 3, 0, 0, {"C", "C"}, 0.45 - 0.4, 0.5},
        {"N", 1, 0, 0, {"C", "C", "lp"}, 0.45, -0.1},
        {"N", 2, 0, 0, {"C", "C", "lp"}, 0.45 - 0.2, 0},
        {"N", 2, 2, 0, {"C~", "C~", "lp"}, 0.45 - 0.2, -0.2},
        {"N", 2, 2, 0, {"C~", "C", "lp"}, 0.45 - 0.1, -0.5},
        {"N", 1, 0, 0, {"C", "C", "C"}, 0.45 - 0.4, 1.0},
        {"N", 1, 1, 0, {"C", "C", "C"}, 0.45 - 0.1, 0},
        {"N", 2, 0, 0, {"C", "C", "C"}, 0.45 - 0.3, 0.75},
        {"N", 2, 2, 0, {"C~", "C~", "C"}, 0.45 - 0.3, 0.667},
        {"N", 2, 2, 6, {"C~", "C~", "C"}, 0.45 - 0.3, 0.25},
        {"N", 2, 2, 5, {"C~", "C~", "C"}, 0.45 - 0.3, 0.22},
        {"N", 2, 2, 0, {"C", "C~", "C"}, 0.45 - 0.3, 0.667}, // one delocalised partner sums to 2
        {"N", 2, 2, 0, {"C", "C", "C"}, 0.45 - 0.2, 0.5},
        {"N", 2, 0, 0, {"C", "C", "C", "lp"}, 0.45 - 0.2, 0},
        {"N", 1, 0, 0, {"C", "C", "C", "C", "C"}, 0.45 - 0.1, 0.1},
        {"N", 1, 0, 0, {"C", "C", "C", "C"}, 0.45 - 0.2, 1.0},
        {"N", 2, 0, 0, {"C", "C", "C", "C"}, 0.45 - 0.4, 0},
        {"O", 2, 0, 0, {"C", "C"}, 0.25 - 0.3, 1.0},
        {"O", 2, 2, 0, {"C~", "C~"}, 0.25 - 0.3, 1.0},
        {"O", 2, 2, 6, {"C~", "C~"}, 0.25 - 0.3, 0.75},
        {"O", 2, 2, 5, {"C~", "C~"}, 0.25 - 0.3, 0.4},
        {"O", 2, 2, 0, {"C~", "C"}, 0.25 - 0.2, 0.25},
        {"O", 1, 0, 0, {"C", "lp", "lp"}, 0.25, -0.1},
        {"O", 1, 1, 0, {"C", "lp", "lp"}, 0.25 - 0.1, 0},
        {"O", 2, 2, 0, {"C", "lp"}, 0.25 - 0.1, -0.5},
        {"O", 2, 0, 0, {"C", "lp"}, 0.25 - 0.2, 0},
        {"O", 3, 0, 0, {"C", "lp"}, 0.25 - 0.4, 0.5},
        {"O", 2, 0, 0, {"C", "C", "C", "lp"}, 0.25 - 0.2, 0},
        {"O", 1, 0, 0, {"C", "C", "C", "C", "C"}, 0.25 - 0.2, 0},
        {"O", 2, 0, 0, {"C", "C", "C", "C"}, 0.25 - 0.4, 0},
        {"Cl", 1, 0, 0, {}, 0.39, -0.1},
        {"Cl", 1, 0, 0, {"C"}, 0.39 - 0.2, 1.0},
        {"Cl", 1, 0, 0, {"C", "lp", "lp", "lp"}, 0.39, 0},
        {"F", 1, 0, 0, {"C", "lp", "lp", "lp"}, -0.27 + 0.25, 0},
        {"Zz", 1, 0, 0, {"C"}, 0.695, 0}, // no data: counted as tetrahedral carbon's term
    };
    for (const ClassCase& c : cases) {
        NumAtoms = 0;
        const int a = Put(c.sym, 0, 0, 0);
        std::vector<int> ps;
        for (const char* p : c.partners) {
            // The conversion to std::string matters: comparing the two character pointers would
            // compare addresses, not text.
            const bool deloc = std::string(p) == "C~";
            const int b = Put(deloc ? "C" : p, 3.0 * (ps.size() + 1), 0, 0);
            // The "~" is only this table's notation. The atom is put as plain C and the
            // delocalisation goes into its pi symbol, with 0 written otherwise so that no value
            // stays from an earlier row.
            PiSymbol(b) = deloc ? 2 : 0;
            ps.push_back(b);
        }
        for (int s = 1; s <= MaxLig; ++s) Ligand(a, s) = s <= static_cast<int>(ps.size()) ? ps[s - 1] : 0;
        PiStatus(a) = c.ps;
        PiSymbol(a) = c.psym;
        AromRingSize(a) = c.arom;
        double en = 0, q0 = 0;
        AtomElectroneg(a, en, q0);
        EXPECT_NEAR(en, c.en, 1e-12) << c.sym << " ps" << c.ps << " psym" << c.psym << " partners " << c.partners.size();
        EXPECT_NEAR(q0, c.q0, 1e-12) << c.sym << " ps" << c.ps << " psym" << c.psym << " partners " << c.partners.size();
    }
}

TEST_F(ChargesTest, DifferenceOfAtLeast285GivesAWholeCharge)
{
    // A test element far more electronegative than any real one: term (3.44 - 9) / 2 + 0.25 =
    // -2.53, 3.40 below hydrogen's 0.87, so each bond carries a whole unit.
    const int row = static_cast<int>(ElemData(0, 0)) + 1;
    // ElemData(0, 0) holds the number of element rows. Both tables must grow before the new row is
    // filled, and the count is raised once the row is complete.
    ElemSym.ReDimPreserve(0, row);
    ElemData.ReDimPreserve(0, 4, 0, row);
    ElemSym(row) = QStringLiteral("Q");
    ElemData(2, row) = 9.0;
    ElemData(4, row) = 30;
    ElemData(0, 0) = row;
    const int q = Put("Q", 0, 0, 0);
    AtomType(q) = 30;
    const int h1 = Put("H", 1, 0, 0), h2 = Put("H", -1, 0, 0);
    // The bonds are entered from both ends because the charge is asked for at a hydrogen and at Q,
    // each read through its own slots.
    Partners(q, {h1, h2});
    Partners(h1, {q});
    Partners(h2, {q});
    double charge = 0;
    AtomCharge(1, h1, charge);
    EXPECT_DOUBLE_EQ(charge, 1.0);
    AtomCharge(1, q, charge);
    // Two bonds at -1 each. With +1 on each hydrogen the molecule adds up to 0.
    EXPECT_DOUBLE_EQ(charge, -2.0);
}

TEST_F(ChargesTest, ChargeSumsLigandTermsAndUsesTheTableWhenReady)
{
    PutSorted({{"Cl"}, {"H", 1, 1.27}});
    Analyse();
    const int cl = Find("Cl"), h = Find("H");
    double enCl = 0, q0Cl = 0, enH = 0, q0H = 0;
    AtomElectroneg(cl, enCl, q0Cl);
    AtomElectroneg(h, enH, q0H);
    // H: (3.44 - 2.20) / 2 + 0.25 = 0.87, base charge 0. Cl: (3.44 - 3.16) / 2 + 0.25 = 0.39, less
    // 0.2 for a halogen with a partner and no lone pair in slot 2: 0.19 (base charge 1).
    EXPECT_NEAR(enH, 0.87, 1e-12);
    EXPECT_EQ(q0H, 0.0);
    EXPECT_NEAR(enCl, 0.19, 1e-12);
    EXPECT_EQ(q0Cl, 1.0);
    // d = 0.87 - 0.19 = 0.68: 0.19062 x 0.68^1.6058 = 0.1026151.
    double qH = 0;
    // The result is the hydrogen's own base charge of 0 plus one bond term; chlorine's base charge
    // of 1 does not enter it.
    AtomCharge(1, h, qH);
    EXPECT_NEAR(qH, 0.1026151, 5e-8);
    EXPECT_GT(qH, 0); // the more electronegative partner makes the hydrogen positive
    // With this flag set, AtomCharge returns the stored EngCharge instead of summing the bonds.
    // The value 0.123 differs from the computed 0.1026, so the two sources cannot be confused.
    EngTableReady = 1;
    EngCharge(h) = 0.123;
    AtomCharge(1, h, qH);
    EXPECT_EQ(qH, 0.123);
    // The flag is global, so it is put back to keep later charge calculations from reading the
    // table.
    EngTableReady = 0;
}

} // namespace
