#pragma once
// Whole-analysis fixture: the bonding tests' atom table and geometries (C 0.766, N 0.704,
// O 0.664, H 0.330 Angstrom ...), a temporary drive root with the program's logs folder, and the
// structure named like a loaded file so the analysis log lands at C:\qelbrix\logs\<STEM>-DAT.log.
#include "bonding/BondingFixture.h"
#include "harness/QelbrixFixture.h"

#include "analysis/Analyse.h"
#include "analysis/DataAlerts.h"
#include "analysis/Measure.h"
#include "analysis/PartialBonds.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"

namespace antest {

using bondtest::P3;
using bondtest::Z;

class AnalysisFixture : public bondtest::BondingFixtureT<QelbrixFixture> {
protected:
    void SetUp() override
    {
        BondingFixtureT<QelbrixFixture>::SetUp();
        MakeFolder(QStringLiteral("C:\\qelbrix\\logs"));
        qb::ProgDrive = QStringLiteral("C:");
        qb::LogBase.clear();
        qb::AlertMsg.clear();
        qb::AlertMsg2.clear();
        qb::DataAlert.clear();
        qb::NumDataAlerts = 0;
        qb::OneElecMode = 0;
        qb::BeginnerMode = qb::Nay;
        qb::StopReq = qb::StopRequest::Nay;
        Name(QStringLiteral("mol"));
    }

    // The structure's file name as the loader leaves it (lower case, in the data folder).
    static void Name(const QString& stem)
    {
        qb::MolFile(1) = QStringLiteral("c:\\qelbrix\\data\\") + stem + QStringLiteral(".sxs");
        qb::LogBase.clear();
    }
    static QString LogPath(const QString& stem)
    {
        return QStringLiteral("C:\\qelbrix\\logs\\") + stem.toUpper() + QStringLiteral("-DAT.log");
    }
    static QStringList LogLines(const QString& stem)
    {
        return Exists(LogPath(stem)) ? ReadLines(LogPath(stem)) : QStringList();
    }

    static void Analyse() { qb::AnalyseStr(qb::NumAtoms); }

    static double Dist(int i, int j) { return qb::AtomDist(i, j); }

    int Count(const QString& sym) const
    {
        int n = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            if (qb::AtomSym(a) == sym) ++n;
        return n;
    }
};

// Geometries, as internal coordinates.
inline std::vector<Z> Methane(double firstH)
{
    return {{"C"},
            {"H", 1, firstH},
            {"H", 1, 1.09, 2, 109.47},
            {"H", 1, 1.09, 2, 109.47, 3, 120},
            {"H", 1, 1.09, 2, 109.47, 3, -120}};
}

// Ethane with the C-C bond drawn at `cc` (staggered hydrogens).
inline std::vector<Z> Ethane(double cc)
{
    return {{"C"},
            {"C", 1, cc},
            {"H", 1, 1.09, 2, 109.5},
            {"H", 1, 1.09, 2, 109.5, 3, 120},
            {"H", 1, 1.09, 2, 109.5, 3, -120},
            {"H", 2, 1.09, 1, 109.5, 3, 180},
            {"H", 2, 1.09, 1, 109.5, 3, 60},
            {"H", 2, 1.09, 1, 109.5, 3, -60}};
}

// Ethylene (C-H 1.08 A, H-C-C 121 degrees, planar) with the C-C bond drawn at `cc`.
inline std::vector<Z> Ethylene(double cc)
{
    return {{"C"},
            {"C", 1, cc},
            {"H", 1, 1.08, 2, 121},
            {"H", 1, 1.08, 2, 121, 3, 180},
            {"H", 2, 1.08, 1, 121, 3, 0},
            {"H", 2, 1.08, 1, 121, 3, 180}};
}

// Ethanol C1-C2-O3(-H), optionally with the two lone pairs of the oxygen.
inline std::vector<Z> Ethanol(bool lonePairs)
{
    std::vector<Z> z = {{"C"},
                        {"C", 1, 1.53},
                        {"O", 2, 1.43, 1, 109.5},
                        {"H", 3, 0.96, 2, 109.5, 1, 180},
                        {"H", 1, 1.09, 2, 109.5, 3, 60},
                        {"H", 1, 1.09, 2, 109.5, 3, 180},
                        {"H", 1, 1.09, 2, 109.5, 3, -60},
                        {"H", 2, 1.09, 1, 109.5, 3, 120},
                        {"H", 2, 1.09, 1, 109.5, 3, -120}};
    if (lonePairs) {
        z.push_back({"lp", 3, 0.88, 2, 109.5, 1, 60});
        z.push_back({"lp", 3, 0.88, 2, 109.5, 1, -60});
    }
    return z;
}

// Acetic acid with both oxygens' lone pairs: C=O 1.21 A, C-OH 1.36 A.
inline std::vector<Z> AceticAcid()
{
    return {{"C"},
            {"C", 1, 1.51},
            {"O", 2, 1.21, 1, 124},
            {"O", 2, 1.36, 1, 111, 3, 180},
            {"H", 4, 0.97, 2, 107, 3, 0},
            {"H", 1, 1.09, 2, 109.5, 3, 0},
            {"H", 1, 1.09, 2, 109.5, 3, 120},
            {"H", 1, 1.09, 2, 109.5, 3, -120},
            {"lp", 3, 0.88, 2, 120, 1, 0},
            {"lp", 3, 0.88, 2, 120, 1, 180},
            {"lp", 4, 0.88, 2, 109.5, 5, 120},
            {"lp", 4, 0.88, 2, 109.5, 5, -120}};
}

// Dimethyl sulfoxide without lone pairs: S=O 1.50 A, S-C 1.80 A.
inline std::vector<Z> Dmso()
{
    return {{"S"},
            {"O", 1, 1.50},
            {"C", 1, 1.80, 2, 106},
            {"C", 1, 1.80, 2, 106, 3, 100},
            {"H", 3, 1.09, 1, 109.5, 2, 180},
            {"H", 3, 1.09, 1, 109.5, 2, 60},
            {"H", 3, 1.09, 1, 109.5, 2, -60},
            {"H", 4, 1.09, 1, 109.5, 2, 180},
            {"H", 4, 1.09, 1, 109.5, 2, 60},
            {"H", 4, 1.09, 1, 109.5, 2, -60}};
}

// Cyclopropane, C-C 1.51 A in the xy plane, two H per carbon above and below it; carbons first.
inline std::vector<std::pair<const char*, P3>> Cyclopropane()
{
    const double pi = 3.14159265358979;
    const double R = 1.51 / std::sqrt(3.0);
    std::vector<std::pair<const char*, P3>> out;
    for (int k = 0; k < 3; ++k) out.push_back({"C", P3{R * std::cos(2 * pi * k / 3), R * std::sin(2 * pi * k / 3), 0}});
    for (int k = 0; k < 3; ++k) {
        const double t = 2 * pi * k / 3;
        for (double z : {0.9, -0.9}) out.push_back({"H", P3{(R + 0.55) * std::cos(t), (R + 0.55) * std::sin(t), z}});
    }
    return out;
}

// A regular ring of n carbons of side `side` in the xy plane, each with one H pointing outwards.
inline std::vector<std::pair<const char*, P3>> FlatRingCH(int n, double side, double ch)
{
    const double pi = 3.14159265358979;
    const double R = side / (2 * std::sin(pi / n));
    std::vector<std::pair<const char*, P3>> out;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * pi * k / n;
        out.push_back({"C", P3{R * std::cos(t), R * std::sin(t), 0}});
    }
    for (int k = 0; k < n; ++k) {
        const double t = 2 * pi * k / n;
        out.push_back({"H", P3{(R + ch) * std::cos(t), (R + ch) * std::sin(t), 0}});
    }
    return out;
}

} // namespace antest
