#pragma once
// Small real geometries for the bonding tests: an atom data table with the common half-bond radii
// (C 0.766, N 0.704, O 0.664, H 0.330, S 1.054, Cl 1.004 Angstrom), molecules built from internal
// coordinates or placed directly, atom types and radii given as the parameter pass gives them,
// and the derived length tables the atom data reader computes.
#include "analysis/BondWindows.h"
#include "analysis/Connectivity.h"
#include "analysis/PiStatus.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace bondtest {

// One step of the bond-length scale, the base of every bond window's powers.
inline constexpr double b = qb::BondStepBase;

struct ElemRow {
    const char* sym;
    double radius, eneg, weight;
    int type;
};

// The test atom table (types follow the classes: carbon lowest, halogens 37..40, H/D/lp/le 41..44,
// metals 45 and above).
inline const std::vector<ElemRow>& ElemRows()
{
    static const std::vector<ElemRow> rows = {
        {"C", 0.766, 2.55, 12.011, 1},  {"C\xb0", 0.766, 2.55, 12.011, 2}, {"N", 0.704, 3.04, 14.007, 3},
        {"B", 0.84, 2.04, 10.81, 4},    {"O", 0.664, 3.44, 15.999, 5},      {"S", 1.054, 2.58, 32.06, 7},
        {"S*", 1.054, 2.58, 32.06, 8},  {"P", 1.10, 2.19, 30.974, 9},       {"F", 0.64, 3.98, 18.998, 37},
        {"Cl", 1.004, 3.16, 35.45, 38}, {"Br", 1.14, 2.96, 79.904, 39},     {"I", 1.33, 2.66, 126.9, 40},
        {"H", 0.330, 2.20, 1.008, 41},  {"D", 0.330, 2.20, 2.014, 42},      {"lp", 0.0, 0.0, 0.0, 43},
        {"le", 0.0, 0.0, 0.0, 44},      {"Fe", 1.25, 1.83, 55.845, 50},     {"Pt", 1.30, 2.28, 195.08, 80},
    };
    return rows;
}

struct P3 {
    double x = 0, y = 0, z = 0;
};

// One atom of an internal-coordinate description: bonded to atom a (1-based, earlier) at length r,
// angle r-a-b theta, dihedral r-a-b-c phi (degrees).
struct Z {
    const char* sym;
    int a = 0;
    double r = 0;
    int b = 0;
    double theta = 0;
    int c = 0;
    double phi = 0;
};

inline P3 Sub(P3 p, P3 q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
inline P3 Cross(P3 p, P3 q) { return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x}; }
inline P3 Unit(P3 p)
{
    const double n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return {p.x / n, p.y / n, p.z / n};
}

inline std::vector<P3> FromZ(const std::vector<Z>& atoms)
{
    const double rad = 3.14159265358979 / 180.0;
    std::vector<P3> p;
    for (size_t k = 0; k < atoms.size(); ++k) {
        const Z& z = atoms[k];
        if (k == 0) {
            p.push_back({0, 0, 0});
            continue;
        }
        const P3 C = p[static_cast<size_t>(z.a - 1)];
        if (z.b == 0) {
            p.push_back({C.x + z.r, C.y, C.z});
            continue;
        }
        const P3 B = p[static_cast<size_t>(z.b - 1)];
        P3 A = (z.c == 0) ? P3{B.x + 0.3, B.y + 1.0, B.z + 0.1} : p[static_cast<size_t>(z.c - 1)];
        const P3 bc = Unit(Sub(C, B));
        const P3 n = Unit(Cross(Sub(B, A), bc));
        const P3 m = Cross(n, bc);
        const double th = z.theta * rad, ph = z.phi * rad;
        const double dx = -z.r * std::cos(th), dy = z.r * std::sin(th) * std::cos(ph), dz = z.r * std::sin(th) * std::sin(ph);
        p.push_back({C.x + dx * bc.x + dy * m.x + dz * n.x, C.y + dx * bc.y + dy * m.y + dz * n.y,
                     C.z + dx * bc.z + dy * m.z + dz * n.z});
    }
    return p;
}

// Base is ::testing::Test, or the harness fixture for tests that answer prompts and write logs.
template <class Base>
class BondingFixtureT : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        qb::InitGlobals();
        qb::DimAtomArrays(1024);
        ClearAtoms();
        qb::ChargeDepth = 0;
        qb::MetalAdjMode = 0;
        qb::NbCutoffAdd = 0;
        DerivedTables();
        ElemTable();
        qb::FixHLengths = 0;
    }

public:
    // No atoms, and nothing derived from earlier ones (resizing keeps what earlier tests left in
    // the per-atom tables), so that a test can put a second structure after its first.
    static void ClearAtoms()
    {
        qb::Ligand.Fill(0);
        qb::Ligand(0, 0) = qb::MaxLig;
        qb::AtomSym.Fill(QString());
        qb::AtomType.Fill(0);
        qb::AtomRad.Fill(0.0);
        qb::PiStatus.Fill(0);
        qb::PiSymbol.Fill(0);
        qb::ENegFlag.Fill(0);
        qb::AromRingSize.Fill(0);
        qb::CumulAtoms.Fill(0);
        qb::PlusAtoms.Fill(0);
        qb::NonBondAtoms.Fill(0);
        qb::NumAtoms = qb::LastAtomA = qb::LastAtomB = qb::NumMols = 0;
        qb::FirstAtomB = 1;
        qb::BondTol = qb::DefBondTol;
    }

    // What the atom data reader derives: energy unit, tolerances and the length factor tables.
    static void DerivedTables()
    {
        const double b = qb::BondStepBase;
        qb::EngUnitFactor = 1.0;
        qb::EngUnitText = QStringLiteral(" kcal/mol");
        qb::BondTol = qb::DefBondTol;
        qb::BondRaiseAdj = 0.0;
        qb::StretchFrac = 0.0715954;
        qb::CovRadAdj = qb::CovRadAdjScan = 0.19220307;
        qb::EngScale = qb::EngScaleBase = 25.0001;
        const double fac[10] = {1, std::pow(b, 4), std::pow(b, 7), std::pow(b, 10), std::pow(b, 14),
                                std::pow(b, -4), std::pow(b, 3), std::pow(b, 6), 1.249 / 1.532, 0};
        for (int k = 1; k <= 10; ++k) {
            qb::BondLenFac(k) = fac[k - 1];
            qb::CCRefLen(k) = 1.532 * fac[k - 1];
        }
        const double pf[5] = {1, b, 1.442 / 1.532, 1, 1};
        for (int k = 1; k <= 5; ++k)
            qb::PiLenFac(k) = pf[k - 1];
        qb::WeakBondOrder = 0.214306;
        qb::UnitToAng = qb::AngToUnit = 1.0;
        qb::DelocDetect = qb::DelocMode::Nay;
        qb::XtalData = 0;
        qb::DelTooClose = 0;
        qb::DelUnbonded = 0;
        qb::AutoAdjBonds = 1;
    }

    static void ElemTable()
    {
        const auto& rows = ElemRows();
        const int n = static_cast<int>(rows.size());
        qb::ElemSym.ReDim(0, n);
        qb::ElemData.ReDim(0, 4, 0, n);
        for (int k = 1; k <= n; ++k) {
            const ElemRow& r = rows[static_cast<size_t>(k - 1)];
            qb::ElemSym(k) = QString::fromLatin1(r.sym);
            qb::ElemData(1, k) = r.radius;
            qb::ElemData(2, k) = r.eneg;
            qb::ElemData(3, k) = r.weight;
            qb::ElemData(4, k) = r.type;
        }
        qb::ElemData(0, 0) = n;
    }

    // Type and radii of an atom from the test table by its symbol (type 0 and radius 0 when the
    // symbol has no row).
    static void Params(int a)
    {
        qb::AtomType(a) = 0;
        for (int r = 0; r <= 4; ++r)
            qb::AtomRad(r, a) = 0;
        for (const ElemRow& r : ElemRows()) {
            if (qb::AtomSym(a) == QString::fromLatin1(r.sym)) {
                qb::AtomType(a) = r.type;
                qb::AtomRad(0, a) = qb::AtomRad(1, a) = r.radius;
                qb::AtomRad(2, a) = 1.0;
                return;
            }
        }
    }

    // Appends an atom to the model (molecule A unless `molB`).
    int Put(const QString& sym, P3 p, bool molB = false)
    {
        const int a = ++qb::NumAtoms;
        qb::AtomSym(a) = sym;
        qb::AtomX(a) = p.x;
        qb::AtomY(a) = p.y;
        qb::AtomZ(a) = p.z;
        qb::PiStatus(a) = 0;
        qb::PiSymbol(a) = 0;
        Params(a);
        if (molB) {
            qb::LastAtomB = a;
            qb::NumMols = 2;
        } else {
            qb::LastAtomA = a;
            qb::FirstAtomB = a + 1;
            if (qb::NumMols == 0)
                qb::NumMols = 1;
        }
        return a;
    }
    int Put(const char* sym, double x, double y, double z, bool molB = false)
    {
        return Put(QString::fromLatin1(sym), P3{x, y, z}, molB);
    }

    // Internal coordinates put in ascending type order (stable), as the scan's ordering leaves them.
    void PutSorted(const std::vector<Z>& atoms)
    {
        const auto pos = FromZ(atoms);
        std::vector<std::pair<QString, P3>> out;
        for (size_t k = 0; k < atoms.size(); ++k)
            out.emplace_back(QString::fromLatin1(atoms[k].sym), pos[k]);
        const auto typeOf = [](const QString& s) {
            for (const ElemRow& r : ElemRows())
                if (s == QString::fromLatin1(r.sym))
                    return r.type;
            return 0;
        };
        std::stable_sort(out.begin(), out.end(),
                         [&](const auto& x, const auto& y) { return typeOf(x.first) < typeOf(y.first); });
        for (const auto& [sym, p] : out)
            Put(sym, p);
    }
    void PutAll(const std::vector<std::pair<const char*, P3>>& atoms)
    {
        for (const auto& [sym, p] : atoms)
            Put(QString::fromLatin1(sym), p);
    }

    void Molecule(const std::vector<Z>& atoms)
    {
        const auto pos = FromZ(atoms);
        for (size_t k = 0; k < atoms.size(); ++k)
            Put(QString::fromLatin1(atoms[k].sym), pos[k]);
    }

    // One scan, then the pi status passes and the geometry codes, as the analysis runs them.
    static void Perceive()
    {
        int count = 1;
        qb::ConnectByDist(0, count);
        qb::SetPiStat(0);
        qb::SetPiStat(-1);
        qb::SetGeomCodes(0);
    }

    static std::vector<int> Row(int a)
    {
        std::vector<int> r;
        for (int s = 1; s <= qb::MaxLig && qb::Ligand(a, s) != 0; ++s)
            r.push_back(qb::Ligand(a, s));
        return r;
    }
};

using BondingFixture = BondingFixtureT<::testing::Test>;

} // namespace bondtest
