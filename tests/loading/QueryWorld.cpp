/*
 * Builds planar aromatic molecules as atom lists and feeds them to the modeller. Heteroaromatic
 * rings go through internal coordinates, the benzenoid ones through lists of hexagon centres, and
 * a fused pair of arbitrary ring sizes through its own trigonometry. QueryWorld then writes such a
 * list to a structure file, loads it by menu and runs a menu item against a script of answers. The
 * script is set up before the item is triggered, and the prompts it met are returned afterwards.
 */
#include "loading/QueryWorld.h"

#include "bench/Flake.h"

#include "analysis/Charges.h"
#include "app/QbForm1.h"
#include "model/Globals.h"

#include <QAction>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>

namespace loadtest {

std::vector<AtomLine> FromInternal(const std::vector<bondtest::Z>& z)
{
    const std::vector<bondtest::P3> p = bondtest::FromZ(z);
    std::vector<AtomLine> out;
    for (size_t k = 0; k < z.size(); ++k) out.push_back({p[k].x, p[k].y, p[k].z, z[k].sym});
    return out;
}

std::vector<AtomLine> FiveRing(const char* hetero, double r12, double r23, double r34, double a1, double a2, double a3,
                               const char* hydrogen)
{
    // Rows name earlier atoms by 1-based number: partner and length, then angle, then dihedral.
    // Dihedral 0 folds the ring shut in one plane and 180 turns a hydrogen outwards. The bond from
    // the fifth atom back to the hetero atom is never stated; it follows from the other lengths,
    // a2 and a3, while a1 only places the hetero atom's own substituent. A hydrogen at 180 - a/2
    // halves the outer angle: 107.7 gives 126.15 on either side.
    std::vector<bondtest::Z> z = {{hetero},
                                  {"C", 1, r12},
                                  {"C", 2, r23, 1, a2},
                                  {"C", 3, r34, 2, a3, 1, 0},
                                  {"C", 4, r23, 3, a3, 2, 0},
                                  {"H", 2, 1.08, 1, 180 - a2 / 2, 3, 180},
                                  {"H", 3, 1.08, 2, 180 - a3 / 2, 4, 180},
                                  {"H", 4, 1.08, 3, 180 - a3 / 2, 5, 180},
                                  {"H", 5, 1.08, 4, 180 - a2 / 2, 1, 180}};
    // The hydrogen, or the lone pair of a ring oxygen or sulfur, in the ring plane outwards.
    if (hydrogen) z.push_back({hydrogen, 1, std::string_view(hydrogen) == "lp" ? 0.95 : 1.01, 2, 180 - a1 / 2, 3, 180});
    return FromInternal(z);
}

// The angles of a flat pentagon add up to 540, here 109.8 + 2 x 107.7 + 2 x 107.4, so change them
// together or the ring no longer closes properly.
std::vector<AtomLine> Pyrrole() { return FiveRing("N", 1.370, 1.382, 1.417, 109.8, 107.7, 107.4, "H"); }
std::vector<AtomLine> Furan() { return FiveRing("O", 1.362, 1.361, 1.431, 106.6, 110.6, 106.1, nullptr); }
std::vector<AtomLine> Thiophene() { return FiveRing("S", 1.714, 1.370, 1.423, 92.2, 111.5, 112.4, nullptr); }

std::vector<AtomLine> Pyridine()
{
    // The angle at nitrogen is left to the closure: 720 - 2 x 123.8 - 2 x 118.5 - 118.6 = 116.8
    // degrees.
    const double a2 = 123.8, a3 = 118.5, a4 = 118.6;
    return FromInternal({{"N"},
                         {"C", 1, 1.338},
                         {"C", 2, 1.394, 1, a2},
                         {"C", 3, 1.392, 2, a3, 1, 0},
                         {"C", 4, 1.392, 3, a4, 2, 0},
                         {"C", 5, 1.394, 4, a3, 3, 0},
                         {"H", 2, 1.08, 1, 180 - a2 / 2, 6, 180},
                         {"H", 3, 1.08, 2, 180 - a3 / 2, 1, 180},
                         {"H", 4, 1.08, 3, 180 - a4 / 2, 2, 180},
                         {"H", 5, 1.08, 4, 180 - a3 / 2, 3, 180},
                         {"H", 6, 1.08, 5, 180 - a2 / 2, 4, 180}});
}

namespace {

std::vector<AtomLine> Lines(const std::vector<benchflake::Atom>& atoms)
{
    std::vector<AtomLine> out;
    for (const benchflake::Atom& a : atoms) out.push_back({a.x, a.y, a.z, a.sym});
    return out;
}

} // namespace

std::vector<AtomLine> Naphthalene()
{
    // Centres of hexagons sharing an edge lie side x sqrt(3) apart, about 2.425 A.
    const double w = 1.40 * std::sqrt(3.0);
    return Lines(benchflake::Hexagons({{0, 0}, {w, 0}}));
}

std::vector<AtomLine> Anthracene()
{
    const double w = 1.40 * std::sqrt(3.0);
    return Lines(benchflake::Hexagons({{0, 0}, {w, 0}, {2 * w, 0}}));
}

std::vector<AtomLine> Phenanthrene()
{
    const double w = 1.40 * std::sqrt(3.0);
    // The third centre is half a step across and 2.10 A up from the second, again 2.425 A away,
    // but 4.20 A from the first, so it fuses to the middle ring only.
    return Lines(benchflake::Hexagons({{0, 0}, {w, 0}, {1.5 * w, 1.5 * 1.40}}));
}

std::vector<AtomLine> Pyrene()
{
    const double w = 1.40 * std::sqrt(3.0);
    return Lines(benchflake::Hexagons({{0, 0}, {w, 0}, {0.5 * w, 1.5 * 1.40}, {1.5 * w, 1.5 * 1.40}}));
}

std::vector<AtomLine> FusedPair(int left, int right, const char* hetero)
{
    const double s = 1.40, pi = 3.14159265358979;
    struct V {
        double x, y;
        const char* sym;
    };
    std::vector<V> heavy;
    for (const auto& [n, dir] : {std::pair{left, -1.0}, std::pair{right, 1.0}}) {
        // The ring's centre lies off the shared edge (x = 0, y = +-s/2); its atoms go round from
        // the upper fusion atom away from it.
        const double a = s / (2 * std::tan(pi / n)), r = s / (2 * std::sin(pi / n));
        // Angle from the ring's centre to the upper fusion atom: 30 degrees for a left hexagon,
        // 150 for a right one. Stepping by -dir then leads both rings away from the shared edge,
        // reaching the lower fusion atom last.
        const double t0 = std::atan2(s / 2, -dir * a);
        for (int k = 0; k < n; ++k) {
            const double t = t0 - dir * k * 2 * pi / n;
            const double x = dir * a + r * std::cos(t), y = r * std::sin(t);
            // The right ring meets both fusion atoms again; the tolerance absorbs rounding, and
            // sizes 6 and 5 leave 9 heavy atoms.
            const bool known = std::any_of(heavy.begin(), heavy.end(),
                                           [&](const V& v) { return std::hypot(v.x - x, v.y - y) < 0.1; });
            if (!known) heavy.push_back({x, y, hetero && dir < 0 && k == 1 ? hetero : "C"});
        }
    }
    std::vector<AtomLine> out;
    for (const V& v : heavy) out.push_back({v.x, v.y, 0, v.sym});
    for (const V& v : heavy) {
        double sx = 0, sy = 0;
        int n = 0;
        for (const V& u : heavy)
            if (const double d = std::hypot(u.x - v.x, u.y - v.y); d > 0.1 && d < 1.5) {
                sx += u.x - v.x;
                sy += u.y - v.y;
                ++n;
            }
        // Fusion atoms have three neighbours and get no hydrogen.
        if (n != 2) continue;
        // The sum of the two bond vectors points into the ring, so its reverse, scaled to h,
        // points straight out.
        const double len = std::hypot(sx, sy), h = std::string_view(v.sym) == "C" ? 1.08 : 1.01;
        out.push_back({v.x - h * sx / len, v.y - h * sy / len, 0, "H"});
    }
    return out;
}

std::vector<AtomLine> Flake(int rings) { return Lines(benchflake::Flake(rings)); }

std::vector<int> AtomsOf(const QString& sym)
{
    std::vector<int> r;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        QString s = qb::AtomSym(a);
        if (qb::StripPiMark(s) == sym) r.push_back(a);
    }
    return r;
}

void QueryWorld::Load(const QString& stem, const std::vector<AtomLine>& atoms)
{
    const QString path = QStringLiteral("C:\\work\\") + stem + QStringLiteral(".sxs");
    WriteStructure(path, atoms, stem);
    LoadByMenu(path);
}

QStringList QueryWorld::Run(const char* item, const QStringList& answers)
{
    // Shared with the queued steps, which each hold a reference to the list.
    auto seen = std::make_shared<QStringList>();
    for (const QString& a : answers) {
        // Queued ahead of its answer, so the labels are read while the prompt still stands. A
        // second line without the cue is kept whole.
        Do([seen] { *seen << Label1() + QStringLiteral(" | ") + Label2().section(QStringLiteral("  Click {OK}"), 0, 0); });
        if (a.isEmpty()) OK();
        else if (a == QLatin1String("#1")) Choose(1);
        else if (a == QLatin1String("#2")) Choose(2);
        else Answer(a);
    }
    qb::Form1()->MenuItem(QString::fromLatin1(item))->trigger();
    Settle();
    return *seen;
}

} // namespace loadtest
