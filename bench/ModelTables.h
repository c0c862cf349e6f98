#pragma once
// Filling the model tables as the atom data reader and the structure reader leave them, for the
// benchmarks that feed the analysis and the force field without a file: the element rows, and
// the atoms of molecule A with symbols and coordinates only, nothing derived.
#include "model/AtomData.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <QString>

#include <iterator>

namespace benchtables {

// rows: any list whose items have sym, r (radius), en (electronegativity), w (weight) and type.
template <class Rows>
void ElementTable(const Rows& rows)
{
    qb::EngUnitFactor = 1.0;
    qb::BondTol = qb::DefBondTol;
    qb::SetDerivedConstants();
    const int n = static_cast<int>(std::size(rows));
    qb::ElemSym.ReDim(0, n);
    qb::ElemData.ReDim(0, 4, 0, n);
    int k = 0;
    for (const auto& r : rows) {
        ++k;
        qb::ElemSym(k) = QString::fromLatin1(r.sym);
        qb::ElemData(1, k) = r.r;
        qb::ElemData(2, k) = r.en;
        qb::ElemData(3, k) = r.w;
        qb::ElemData(4, k) = r.type;
    }
    qb::ElemData(0, 0) = n;
}

// Fresh tables holding the given element rows, for an analysis that asks and tells nothing.
template <class Rows>
void FreshQuietTables(const Rows& rows)
{
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    ElementTable(rows);
    qb::BeginnerMode = qb::Nay;
    qb::QuietAnalysis = qb::Yea;
}

// n atoms as molecule A; place(i, sym, x, y, z) fills atom i's symbol and coordinates.
template <class Place>
void PlaceAtoms(int n, Place place)
{
    if (qb::MaxAtoms < n + 16) qb::DimAtomArrays(n + 16);
    for (int i = 1; i <= n; ++i) {
        place(i, qb::AtomSym(i), qb::AtomX(i), qb::AtomY(i), qb::AtomZ(i));
        qb::AtomType(i) = 0;
        qb::PiStatus(i) = 0;
        qb::PiSymbol(i) = 0;
        for (int r = 0; r <= 4; ++r) qb::AtomRad(r, i) = 0;
    }
    qb::NumAtoms = qb::LastAtomA = n;
    qb::FirstAtomB = n + 1;
    qb::LastAtomB = 0;
    qb::NumMols = 1;
    qb::CurMol = 1;
    qb::StrLoaded = 1;
}

// A list of atoms with sym and p[3] as molecule A.
template <class Atoms>
void PlaceAtomList(const Atoms& all)
{
    PlaceAtoms(static_cast<int>(all.size()), [&](int i, QString& sym, double& x, double& y, double& z) {
        const auto& a = all[static_cast<size_t>(i - 1)];
        sym = QString::fromLatin1(a.sym);
        x = a.p[0];
        y = a.p[1];
        z = a.p[2];
    });
}

} // namespace benchtables
