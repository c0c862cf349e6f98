// Functional groups of structures a chemist knows, loaded with the installed atom data and
// analysed as a user's run does; the names follow the group rules with their mends (an alcohol's
// carbon is no ether, an amide no amidate, a tertiary amide's nitrogen no iminium ion, hydrazine
// no amine, an alkene's CH= carbons no ions).
#include "loading/QueryWorld.h"

#include "analysis/FuncGroups.h"
#include "dialogue/CommandStack.h"
#include "model/Globals.h"

using namespace loadtest;
using bondtest::Z;

namespace {

// Three hydrogens on atom c (bonded to b, dihedral reference d), 1.09 A, tetrahedral.
void FuncGroupsMethyl(std::vector<Z>& z, int c, int b, int d)
{
    for (const double phi : {0.0, 120.0, -120.0}) z.push_back({"H", c, 1.09, b, 109.5, d, 60 + phi});
}
// Two lone pairs of a trigonal oxygen o (bonded to c, reference d), in the plane.
void CarbonylPairs(std::vector<Z>& z, int o, int c, int d)
{
    z.push_back({"lp", o, 0.88, c, 120, d, 0});
    z.push_back({"lp", o, 0.88, c, 120, d, 180});
}

std::vector<AtomLine> FuncGroupsAcetone()
{
    std::vector<Z> z = {{"C"}, {"O", 1, 1.21}, {"C", 1, 1.51, 2, 121.5}, {"C", 1, 1.51, 2, 121.5, 3, 180}};
    FuncGroupsMethyl(z, 3, 1, 2);
    FuncGroupsMethyl(z, 4, 1, 2);
    CarbonylPairs(z, 2, 1, 3);
    return FromInternal(z);
}

std::vector<AtomLine> MethylAcetate()
{
    std::vector<Z> z = {{"C"}, {"O", 1, 1.20}, {"O", 1, 1.34, 2, 123}, {"C", 1, 1.50, 2, 125, 3, 180},
                        {"C", 3, 1.44, 1, 116, 2, 0}};
    FuncGroupsMethyl(z, 4, 1, 2);
    FuncGroupsMethyl(z, 5, 3, 1);
    CarbonylPairs(z, 2, 1, 4);
    z.push_back({"lp", 3, 0.88, 1, 109.5, 5, 120});
    z.push_back({"lp", 3, 0.88, 1, 109.5, 5, -120});
    return FromInternal(z);
}

// An acetamide, N-methyl (one methyl and H on the nitrogen) or N,N-dimethyl.
std::vector<AtomLine> Acetamide(int nMethyls)
{
    std::vector<Z> z = {{"C"}, {"O", 1, 1.23}, {"N", 1, 1.33, 2, 122}, {"C", 1, 1.51, 2, 121, 3, 180},
                        {"C", 3, 1.45, 1, 121, 2, 0}};
    z.push_back(nMethyls == 2 ? Z{"C", 3, 1.45, 1, 121, 5, 180} : Z{"H", 3, 1.01, 1, 119, 5, 180});
    FuncGroupsMethyl(z, 4, 1, 2);
    FuncGroupsMethyl(z, 5, 3, 1);
    if (nMethyls == 2) FuncGroupsMethyl(z, 6, 3, 1);
    CarbonylPairs(z, 2, 1, 4);
    return FromInternal(z);
}

std::vector<AtomLine> FuncGroupsAcetonitrile()
{
    std::vector<AtomLine> out{{0, 0, 0, "C"}, {0, 0, 1.157, "N"}, {0, 0, -1.46, "C"}, {0, 0, 2.107, "lp"}};
    for (int k = 0; k < 3; ++k) {
        const double t = 2 * 3.14159265358979 * k / 3;
        out.push_back({1.028 * std::cos(t), 1.028 * std::sin(t), -1.823, "H"});
    }
    return out;
}

std::vector<AtomLine> FuncGroupsNitrobenzene()
{
    std::vector<AtomLine> ring = Benzene();
    // The first carbon (at +x) loses its hydrogen (the first H listed) to the nitro group.
    ring.erase(ring.begin() + 6);
    const double cx = 1.397 + 1.47;
    ring.insert(ring.end(), {{cx, 0, 0, "N"},
                             {cx + 0.573, 1.077, 0, "O"},
                             {cx + 0.573, -1.077, 0, "O"},
                             {cx + 0.19, 1.93, 0, "lp"},
                             {cx + 1.45, 1.10, 0, "lp"},
                             {cx + 0.19, -1.93, 0, "lp"},
                             {cx + 1.45, -1.10, 0, "lp"}});
    return ring;
}

std::vector<AtomLine> FuncGroupsDmso()
{
    std::vector<Z> z = antest::Dmso();
    z.push_back({"lp", 1, 1.35, 2, 115, 3, -130});
    CarbonylPairs(z, 2, 1, 3);
    return FromInternal(z);
}

std::vector<AtomLine> FuncGroupsChloromethane()
{
    std::vector<Z> z = {{"C"}, {"Cl", 1, 1.78}};
    for (const double phi : {0.0, 120.0, -120.0}) z.push_back({"H", 1, 1.09, 2, 108.5, phi == 0 ? 0 : 3, phi});
    return FromInternal(z);
}

std::vector<AtomLine> FuncGroupsMethanol()
{
    std::vector<Z> z = {{"C"}, {"O", 1, 1.43}, {"H", 2, 0.96, 1, 108.5}};
    FuncGroupsMethyl(z, 1, 2, 3);
    z.push_back({"lp", 2, 0.88, 1, 109.5, 3, 120});
    z.push_back({"lp", 2, 0.88, 1, 109.5, 3, -120});
    return FromInternal(z);
}

std::vector<AtomLine> Hydrazine()
{
    std::vector<Z> z = {{"N"}, {"N", 1, 1.45}, {"H", 1, 1.02, 2, 109, 0, 0}, {"H", 2, 1.02, 1, 109, 3, 90}};
    z.push_back({"H", 1, 1.02, 2, 109, 4, 120});
    z.push_back({"H", 2, 1.02, 1, 109, 3, -30});
    z.push_back({"lp", 1, 0.95, 2, 109, 4, -120});
    z.push_back({"lp", 2, 0.95, 1, 109, 3, -150});
    return FromInternal(z);
}

// n-hexane, all-anti.
std::vector<AtomLine> FuncGroupsHexane()
{
    std::vector<Z> z = {{"C"}, {"C", 1, 1.53}, {"C", 2, 1.53, 1, 112}};
    for (int k = 4; k <= 6; ++k) z.push_back({"C", k - 1, 1.53, k - 2, 112, k - 3, 180});
    FuncGroupsMethyl(z, 1, 2, 3);
    FuncGroupsMethyl(z, 6, 5, 4);
    for (int k = 2; k <= 5; ++k) {
        z.push_back({"H", k, 1.09, k - 1, 109.5, k + 1, 121});
        z.push_back({"H", k, 1.09, k - 1, 109.5, k + 1, -121});
    }
    return FromInternal(z);
}

// Chair cyclohexane from a regular puckered ring (C-C 1.53 A), two hydrogens per carbon.
std::vector<AtomLine> FuncGroupsCyclohexane()
{
    const double pi = 3.14159265358979, r = 1.45, h = 0.25;
    std::vector<AtomLine> out;
    for (int k = 0; k < 6; ++k) out.push_back({r * std::cos(pi * k / 3), r * std::sin(pi * k / 3), k % 2 ? h : -h, "C"});
    for (int k = 0; k < 6; ++k) {
        const double x = out[k].x, y = out[k].y, z = out[k].z, s = k % 2 ? 1 : -1;
        out.push_back({x, y, z + s * 1.09, "H"});
        out.push_back({x * (r + 1.03) / r, y * (r + 1.03) / r, z - s * 0.36, "H"});
    }
    return out;
}

struct GroupCase {
    const char* name;
    std::vector<AtomLine> (*atoms)();
    const char* groups;
};

std::vector<AtomLine> EthanolWithLp() { return FromInternal(antest::Ethanol(true)); }
std::vector<AtomLine> AceticAcid() { return FromInternal(antest::AceticAcid()); }
std::vector<AtomLine> NMethylAcetamide() { return Acetamide(1); }
std::vector<AtomLine> Dimethylacetamide() { return Acetamide(2); }
std::vector<AtomLine> Ethylene() { return FromInternal(antest::Ethylene(1.34)); }

const GroupCase kGroupCases[] = {
    {"acetone", FuncGroupsAcetone, "Ketone"},
    {"cyclohexane", FuncGroupsCyclohexane, "Cyclic-6"},
    {"benzene", Benzene, "Aromatic-6; Unsat. Cyclic-6"},
    {"hexane", FuncGroupsHexane, "Alkane"},
    {"chloromethane", FuncGroupsChloromethane, "OrganoChlorine"},
    // The written rules add "Ether" for the alcohol's carbon.
    {"methanol", FuncGroupsMethanol, "Alcohol"},
    {"ethanol", EthanolWithLp, "Alcohol"},
    {"pyridine", Pyridine, "Aromatic-6; Unsat. HeteroCyclic-6-N; HeteroAromatic-6"},
    {"aceticacid", AceticAcid, "Carboxylic ester/acid"},
    {"methylacetate", MethylAcetate, "Carboxylic ester/acid"},
    // The written rules add "Amidate" for the amide carbon.
    {"nmethylacetamide", NMethylAcetamide, "Amide"},
    // ... and "Iminium ion" for a tertiary amide's nitrogen.
    {"dimethylacetamide", Dimethylacetamide, "Amide"},
    {"acetonitrile", FuncGroupsAcetonitrile, "Nitrile"},
    {"nitrobenzene", FuncGroupsNitrobenzene, "Aromatic-6; Unsat. Cyclic-6; Nitro-compound"},
    {"dmso", FuncGroupsDmso, "Sulphoxide"},
    // The written rules call hydrazine an amine and ethylene's carbons ions.
    {"hydrazine", Hydrazine, "hydrazine"},
    {"ethylene", Ethylene, "Alkene"},
};

class FuncGroupsTest : public QueryWorld, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(FuncGroupsTest, GroupNames)
{
    const GroupCase& c = GetParam();
    Load(QString::fromLatin1(c.name), c.atoms());
    ASSERT_GT(qb::NumAtoms, 0);
    QString groups = QStringLiteral("untouched");
    qb::FindFuncGroups(groups);
    EXPECT_EQ(groups, QString::fromLatin1(c.groups));
    EXPECT_EQ(qb::CmdDepth, 0);
    EXPECT_EQ(Label1(), QString());
}

INSTANTIATE_TEST_SUITE_P(Molecules, FuncGroupsTest, ::testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Crystal data are told by the file's extension: a structure in a folder whose name holds ".x"
// is no X-ray structure.
TEST_F(QueryWorld, XRayByTheExtensionOnly)
{
    Load(QStringLiteral("acetone"), FuncGroupsAcetone());
    QString groups;
    for (const auto& [file, xray] : {std::pair{"c:\\work\\acetone.xxs", true},
                                     {"c:\\work.xyz\\acetone.sxs", false},
                                     {"c:\\work\\acetone.sxs", false}}) {
        qb::MolFile(qb::CurMol) = QString::fromLatin1(file);
        qb::FindFuncGroups(groups);
        EXPECT_EQ(groups, QString::fromLatin1(xray ? "X-Ray; Ketone" : "Ketone")) << file;
    }
}

} // namespace
