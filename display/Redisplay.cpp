/*
 * Draws the model by painting from back to front, so nearer atoms cover farther ones.
 * DrawStructure and ReDisplay run through Coalesced, which lets one drawing run at a time and
 * folds requests that arrive meanwhile into a repeat. ReDisplayOnce centres the coordinates and
 * may refit the zoom; DrawStructureOnce then prepares its tables, runs DrawPass for each molecule,
 * and lays the marks on top. The display state shared between calls holds the busy flags, the draw
 * count, the last drawing order and the time of the last picture.
 */
#include "display/Redisplay.h"
#include "display/DisplayState.h"

#include "analysis/BondWindows.h"
#include "analysis/DataAlerts.h"
#include "analysis/Measure.h"
#include "analysis/PartialBonds.h"
#include "analysis/Connectivity.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/DisplaySettings.h"
#include "display/Position.h"
#include "display/Scale.h"
#include "platform/Clock.h"
#include "platform/PictureBox.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace qb {

namespace {

// Clears the busy flag even when a drawing ends by an exception; left set, every later redraw
// would be noted and never carried out.
struct BusyScope {
    BusyScope() { DisplaySt().gBusy = true; }
    ~BusyScope() { DisplaySt().gBusy = false; }
};

int R(double v) { return static_cast<int>(std::nearbyint(v)); }

// A tournament over positions: every node holds the greatest value below it and its position,
// the first position on ties (neither value greater). A position the exchange sort has placed
// drops out, so the root names the greatest of the positions still to place. Nodes are compared
// without branches: the values are in no order a predictor could learn.
class Tournament {
public:
    // The tree lives in flat arrays: node 1 is the root, node i has children 2i and 2i + 1, and
    // the leaves start at size_, the first power of two not below n. For five values size_ is 8
    // and position 3 sits in leaf 11, under nodes 5, 2 and 1. Spare leaves stay marked as dropped.
    explicit Tournament(const std::vector<double>& v) : n_(static_cast<int>(v.size()))
    {
        while (size_ < n_) size_ <<= 1;
        value_.assign(2 * static_cast<size_t>(size_), kNone);
        pos_.assign(2 * static_cast<size_t>(size_), kDropped);
        for (int i = 0; i < n_; ++i) {
            value_[size_ + i] = v[i];
            pos_[size_ + i] = i;
        }
        for (int i = size_ - 1; i >= 1; --i) pull(i);
    }
    double value(int pos) const { return value_[size_ + pos]; }
    // The value at pos becomes smaller or equal: every node that names pos is made anew.
    void lower(int pos, double value)
    {
        value_[size_ + pos] = value;
        for (int i = (pos + size_) >> 1; i >= 1; i >>= 1) pull(i);
    }
    // A node that does not name pos keeps its winner when pos leaves, and so do the nodes above.
    void drop(int pos)
    {
        value_[size_ + pos] = kNone;
        pos_[size_ + pos] = kDropped;
        for (int i = (pos + size_) >> 1; i >= 1 && pos_[i] == pos; i >>= 1) pull(i);
    }
    int top() const { return pos_[1]; }
    double topValue() const { return value_[1]; }

private:
    // A dropped entry loses to every live one: below or equal to any value, and last on ties.
    static constexpr double kNone = -std::numeric_limits<double>::infinity();
    static constexpr int kDropped = std::numeric_limits<int>::max();
    void pull(int i)
    {
        const int l = 2 * i, r = l + 1;
        const double vl = value_[l], vr = value_[r];
        // The bitwise operators evaluate both sides and so need no jump. The right child wins if
        // it is greater, or if it is not smaller and has the earlier position.
        const bool right = (vr > vl) | (!(vl > vr) & (pos_[r] < pos_[l]));
        const int w = right ? r : l;
        value_[i] = value_[w];
        pos_[i] = pos_[w];
    }
    int n_, size_ = 1;
    std::vector<double> value_;
    std::vector<int> pos_;
};

// Working data of one drawing, built anew in DrawStructureOnce and handed down to the passes, so
// nothing in it survives to the next redraw.
struct DrawState {
    plat::PictureBox* pic = nullptr;
    bool minm = false;
    int farW = 1, nearW = 1;
    double layerDepth = 0;
    bool labels = false;
    bool layerView = false;
    int molIndex = 1; // 1 A, 2 B
    // Set when an atom's turn in the depth order is over. A later atom skips partners marked here,
    // so a bond is drawn at most once, from its farther end.
    std::vector<char> drawn;
    // Alerts still to be met at each atom, counted down as its bonds are drawn; at 0 the pair set
    // need not be searched.
    std::vector<int> alertLeft;
    std::unordered_set<long long> alertPairs;
    // partial-bond list of the molecule being drawn: count and instruction sum per atom
    bool tsInUse = false;
    std::unordered_map<int, std::pair<int, int>> tsEnds;
    // Bonds inside an aromatic ring: the pair's key and the ring's record (its first atom's place
    // in AromIdx), whose centre the dashed inner line leans towards.
    std::unordered_map<long long, long> ringBonds;
};

long long PairKey(int a, int b)
{
    if (a > b) std::swap(a, b);
    // The smaller number fills the upper 32 bits and the larger the lower, so (7, 3) and (3, 7)
    // give one key. The unsigned cast keeps a sign from spreading into the upper half.
    return (static_cast<long long>(a) << 32) | static_cast<unsigned>(b);
}

bool Hidden(int i) { return !HideSymbols.isEmpty() && SymbolHidden(HideSymbols, AtomSym(i)); }

void PrepareAlerts(DrawState& s)
{
    s.alertLeft.assign(static_cast<size_t>(NumAtoms) + 2, 0);
    s.alertPairs.clear();
    if (AlertPair.size() == 0) return;
    // The list ends at the first pair whose first atom is 0. A pair is counted at both ends
    // because either may come first in the depth order, but once if both ends are the same atom.
    for (long k = AlertPair.LBound(1); k <= AlertPair.UBound(1); ++k) {
        const int a = AlertPair(k, 1);
        if (a == 0) break;
        const int b = AlertPair(k, 2);
        if (a >= 1 && a <= NumAtoms) ++s.alertLeft[a];
        if (b >= 1 && b <= NumAtoms && b != a) ++s.alertLeft[b];
        s.alertPairs.insert(PairKey(a, b));
    }
}

// The ring records of AromIdx: -n, the n ring atoms, the ring's code; the list ends at the first
// entry that is no size marker.
void PrepareRingBonds(DrawState& s)
{
    s.ringBonds.clear();
    long k = 1;
    while (k <= AromIdx.UBound() && AromIdx(k) < 0 && AromIdx(k) >= -20) {
        const long n = -AromIdx(k);
        if (k + n > AromIdx.UBound()) break;
        // Every pair in the ring is entered, 15 for six atoms, though DrawBond looks up bonded
        // ones alone. emplace keeps the first record of a pair, so a bond shared by two rings
        // leans towards the ring listed first.
        for (long a = k + 1; a <= k + n; ++a)
            for (long b = a + 1; b <= k + n; ++b) s.ringBonds.emplace(PairKey(AromIdx(a), AromIdx(b)), k);
        // Marker, atoms and code take n + 2 entries: after a ring of six starting at 1, the next
        // marker is at 9.
        k += n + 2;
    }
}

// The dashed line just inside an aromatic ring's bond, over its middle part, towards the ring's
// centre as the picture shows it; none when the ring is seen edge-on.
void DrawRingInnerLine(plat::PictureBox& pic, long record, double xi, double yi, double xj, double yj, double spacing, int colour)
{
    const long n = -AromIdx(record);
    double cx = 0, cy = 0;
    for (long k = record + 1; k <= record + n; ++k) {
        cx += AtomX(AromIdx(k));
        cy += AtomY(AromIdx(k));
    }
    cx /= static_cast<double>(n);
    cy /= static_cast<double>(n);
    const double mx = (xi + xj) / 2, my = (yi + yj) / 2;
    const double bx = xj - xi, by = yj - yi, len = std::hypot(bx, by);
    if (len < 1e-9) return;
    // The unit normal of the bond that points at the centre.
    double nx = -by / len, ny = bx / len;
    // Signed distance of the ring's centre from the bond's line. For a bond from (0, 0) to (1, 0)
    // the normal is (0, 1); a centre at (0.5, -0.87) gives -0.87, so the normal is turned to (0,
    // -1).
    const double towards = nx * (cx - mx) + ny * (cy - my);
    if (std::abs(towards) < spacing) return;
    if (towards < 0) {
        nx = -nx;
        ny = -ny;
    }
    const double ox = 2 * spacing * nx, oy = 2 * spacing * ny;
    const int keepWidth = pic.drawWidth(), keepStyle = pic.drawStyle();
    pic.setDrawWidth(1);
    pic.setDrawStyle(plat::PenDash);
    pic.line(xi + 0.2 * bx + ox, yi + 0.2 * by + oy, xi + 0.8 * bx + ox, yi + 0.8 * by + oy, colour);
    pic.setDrawWidth(keepWidth);
    pic.setDrawStyle(keepStyle);
}

// Sums the list per atom so that DrawBond can add up the two ends of a bond. Ends valued 1 and 2,
// each listed once, give a count of 2 and a sum of 3, which ClassifyBond treats as odd. The list
// ends at its first 0.
void PreparePartialBonds(DrawState& s, int m)
{
    s.tsEnds.clear();
    s.tsInUse = TSBond.size() > 0 && TSBond.InBounds(m, 0, 0) && TSBond(m, 0, 0) == 1;
    if (!s.tsInUse) return;
    const long last = std::min<long>(NumBondEnds, TSBond.UBound(2));
    for (long e = 1; e <= last; ++e) {
        const int a = TSBond(m, e, 0);
        if (a == 0) break;
        auto& entry = s.tsEnds[a];
        ++entry.first;
        entry.second += TSBond(m, e, 1);
    }
}

// The bond order query changes the measurement detail and, under the "AUTO" rule, the bond
// tolerance state; a redraw must not change what a pending report will say.
void QuietBondOrder(int i, int j, double& frac, int& order)
{
    const double keepDetail = MeasDetail(0);
    const int keepTolState = BondTolState;
    double d = 0, reflen = 0;
    frac = 0;
    order = 0;
    BondOrdFromDist(i, j, d, reflen, frac, order);
    MeasDetail(0) = keepDetail;
    MarkMeasDetail();
    BondTolState = keepTolState;
}

// Draws the bond from i, the atom whose turn it is, to j, which has not had its turn. The order is
// worked out from the present distance, and ClassifyBond turns it into colour, lines and spacing.
void DrawBond(DrawState& s, int i, int j, double meanDepth, bool& stopSlots)
{
    plat::PictureBox& pic = *s.pic;
    double f = 0;
    int n = 0;
    QuietBondOrder(i, j, f, n);

    int tsFound = 0, tsSum = 0;
    if (s.tsInUse) {
        for (int a : {i, j}) {
            auto it = s.tsEnds.find(a);
            if (it != s.tsEnds.end()) {
                tsFound += it->second.first;
                tsSum += it->second.second;
            }
        }
    }
    const bool alert = s.alertLeft[i] > 0 && s.alertPairs.count(PairKey(i, j)) > 0;
    if (alert) --s.alertLeft[i];
    const BondLook look = ClassifyBond(i, j, n, f, s.minm, s.tsInUse, tsFound, tsSum, alert);
    const int colour = look.colour;
    // A bond inside an aromatic ring is one line with a dashed inner line, whatever order its
    // length gives it, so every bond of the ring looks the same.
    const auto ring = s.ringBonds.find(PairKey(i, j));
    const bool aromatic = ring != s.ringBonds.end() && !look.partial;
    const int lines = aromatic ? 1 : look.lines;
    const double spacing = look.spacing;
    const bool partial = look.partial;

    const double xi = AtomX(i), yi = AtomY(i), zi = AtomZ(i);
    const double xj = AtomX(j), yj = AtomY(j), zj = AtomZ(j);
    double midDepth = (zi + zj) / 2;
    RoundTo(midDepth, 1);
    const double dx = xi - xj, dy = yi - yj;

    // The test looks at atom i alone, so its remaining bonds would fail as well; stopSlots tells
    // the caller to give up on them.
    if (s.layerView && (zi < s.layerDepth || zi > 0)) {
        stopSlots = true;
        return;
    }
    // Greater z is farther away, so a bond whose middle lies behind the mean depth gets the far
    // width.
    const int width = midDepth > meanDepth ? s.farW : s.nearW;
    const double p = std::abs(dx) + std::abs(dy);

    // One and three lines include the centre line; a double bond is made of the two side lines
    // alone.
    if (lines != 2) {
        if (partial) {
            pic.setDrawWidth(1);
            pic.setDrawStyle(plat::PenDash);
            pic.line(xi, yi, xj, yj, colour);
            pic.setDrawStyle(plat::PenSolid);
        } else {
            DrawBondSegs(xi, yi, zi, xj, yj, zj, width, n >= 4 ? BondColHighOrder : colour);
            if (aromatic) DrawRingInnerLine(pic, ring->second, xi, yi, xj, yj, ModelCCLen / 12 + MultiBondGap, colour);
        }
    }
    if (lines >= 2) {
        if (p <= 0.05) {
            pic.setDrawWidth(s.nearW);
        } else if (p <= 0.2) {
            // Seen almost end-on, the bond is too short in the picture to be trimmed at the discs,
            // so its side lines run from centre to centre, set apart in y.
            for (double sgn : {1.0, -1.0})
                DrawBondSegs(xi, yi + sgn * spacing, zi, xj, yj + sgn * spacing, zj, s.nearW, colour);
        } else {
            // Only the side lines start at the rims of the discs; the angle is found for them
            // alone, as most bonds are single.
            const double ri = BondStartScale * DispRad(i), rj = BondStartScale * DispRad(j);
            // dx and dy run from j to i, and the sign choices below move both ends inwards. With i
            // at (2, 0), j at (0, 0) and both ri and rj 0.3, the lines run from x = 1.7 to x =
            // 0.3. A dx of 0 is caught here to avoid dividing by it.
            const double a = dx == 0 ? PiConst / 2 : std::atan(dy / dx);
            const double cx = std::abs(std::cos(a)), sy = std::abs(std::sin(a));
            const double x1 = xi + (dx > 0 ? -cx * ri : cx * ri);
            const double x2 = xj + (dx > 0 ? cx * rj : -cx * rj);
            const double y1 = yi + (dy > 0 ? -sy * ri : sy * ri);
            const double y2 = yj + (dy > 0 ? sy * rj : -sy * rj);
            // A steep bond has its side lines shifted in x, a flatter one in y; a shift along the
            // bond's own direction would lay them on top of each other.
            const bool shiftX = std::abs(dx) < std::abs(dy);
            for (double sgn : {1.0, -1.0}) {
                const double ox = shiftX ? sgn * spacing : 0, oy = shiftX ? 0 : sgn * spacing;
                DrawBondSegs(x1 + ox, y1 + oy, zi, x2 + ox, y2 + oy, zj, width, colour);
            }
        }
    }
}

void SetMoleculeStyle(int m, QString& molName, bool& covalent)
{
    molName = MolName(m);
    MainPicture().setDrawMode(MolDrawStyle(2, m) == QLatin1String("O") ? plat::DrawCopyPen : plat::DrawMergePen);
    covalent = MolDrawStyle(1, m) == QLatin1String("V");
}

// Paints one molecule, farthest atom first. In the ordinary style an atom's turn runs: disc,
// charge ring, bonds to atoms not yet drawn, smaller disc, label. Nearer atoms then cover what
// lies behind them.
void DrawPass(DrawState& s, int m, bool covalent)
{
    plat::PictureBox& pic = *s.pic;
    pic.setForeColor(plat::PaletteColour(15));
    const int first = m == 1 ? 1 : FirstAtomB;
    const int last = m == 1 ? (NumMols == 1 ? NumAtoms : LastAtomA) : LastAtomB;
    if (last < first) return;
    std::vector<double> z;
    z.reserve(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i) z.push_back(AtomZ(i));
    const std::vector<int> order = DepthOrder(z);

    if (covalent) {
        // Style V paints plain discs at the AngToUnit scale, with no bonds, charge rings or
        // labels. The radius scale is shared state, so it goes back to SavedRadScale before
        // returning.
        AtomRadScale = AngToUnit;
        for (int idx : order) {
            const int i = first + idx;
            if (Hidden(i)) continue;
            if (s.layerView && (AtomZ(i) < s.layerDepth || AtomZ(i) > 0)) continue;
            DisplaySt().gLastOrder.push_back(i);
            int colour = 0;
            SetAtomColour(1, i, colour);
            pic.setFillColor(colour);
            DrawAtomCircle(i, 0, colour);
        }
        AtomRadScale = SavedRadScale;
        return;
    }

    double sumZ = 0;
    for (double v : z) sumZ += v;
    // Rounded to one decimal, as DrawBond rounds the middle of a bond before comparing the two: a
    // mean of 0.234 becomes 0.2.
    const double meanDepth = R(sumZ / static_cast<double>(z.size()) * 10) / 10.0;
    s.molIndex = m;
    PreparePartialBonds(s, m);

    // Neighbourhood view: only the listed atoms (elements 0..n), all n + 1 of them.
    std::unordered_set<int> nbr;
    const bool nbrView = NbrViewAtoms(0) != 0;
    if (nbrView) {
        // The last cell of the list holds n; the clamp keeps the loop off that cell and turns a
        // negative count into 0.
        const int count = std::clamp(NbrViewAtoms(NbrViewDim), 0, NbrViewDim - 1);
        for (int k = 0; k <= count; ++k)
            if (NbrViewAtoms(k) > 0) nbr.insert(NbrViewAtoms(k));
    }

    for (int idx : order) {
        const int i = first + idx;
        // Skipped atoms are not marked as drawn, so the listed ones still show their bonds towards
        // them.
        if (nbrView && !nbr.count(i)) continue;
        DisplaySt().gLastOrder.push_back(i);
        const bool hidden = Hidden(i);
        const double x = AtomX(i), y = AtomY(i), zi = AtomZ(i);
        // The layer runs from layerDepth up to 0, so it is empty unless layerDepth is negative.
        const bool inLayer = !s.layerView || (s.layerDepth < zi && zi < 0);
        const bool corner = (x <= -ViewHalfW && y <= -ViewHalfH) || (x >= ViewHalfW && y >= ViewHalfH);
        const bool visible = inLayer && !corner;
        int colour = 0;
        if (visible) {
            SetAtomColour(1, i, colour);
            if (!hidden) {
                pic.setFillColor(colour);
                DrawAtomCircle(i, 0, colour);
            }
        }
        if (!hidden) {
            // The charge ring needs an unfilled outline, while the discs that follow need the
            // solid fill, hence the saving and restoring.
            const int keepWidth = pic.drawWidth(), keepStyle = pic.drawStyle();
            const int keepFillStyle = pic.fillStyle(), keepFill = pic.fillColor();
            pic.setDrawWidth(ZoomFactor < 10 ? 3 : 2);
            pic.setDrawStyle(plat::PenSolid);
            pic.setFillStyle(plat::FillTransparent);
            pic.setFillColor(0);
            if (ShowCharges == Yea && NumAtoms <= MaxEngAtoms) {
                const double q = PartCharge(i);
                const int ring = q > 0 ? plat::RGB(16, 255, 41) : (q < 0 ? plat::RGB(255, 255, 0) : plat::PaletteColour(15));
                DrawAtomCircle(i, 0.015, ring);
            }
            pic.setDrawWidth(keepWidth);
            pic.setDrawStyle(keepStyle);
            pic.setFillStyle(keepFillStyle);
            pic.setFillColor(keepFill);
        }
        for (int slot = 1; slot <= MaxLig; ++slot) {
            const int j = Ligand(i, slot);
            if (j == 0 || j == i) break;
            if (j < 0 || j > NumAtoms || s.drawn[j]) continue;
            bool stop = false;
            DrawBond(s, i, j, meanDepth, stop);
            if (stop) break;
        }
        if (visible) {
            if (!hidden) {
                const double keepScale = AtomRadScale;
                // Bond lines that start at the atom's centre have just crossed its disc; a second
                // disc of half the radius covers their ends.
                AtomRadScale = keepScale / 2;
                DrawAtomCircle(i, 0, colour);
                AtomRadScale = keepScale;
            }
            if (s.labels) {
                pic.setCurrentX(x + 0.02);
                pic.setCurrentY(y - 0.02);
                pic.setForeColor(plat::PaletteColour(14));
                if (ShowNumbers == Yea) {
                    pic.print(LngStr(i));
                } else if (ShowSymbols == Yea && !hidden) {
                    const QString& sym = AtomSym(i);
                    pic.print(sym == QLatin1String("lp") ? QStringLiteral(":")
                                                         : (sym == QLatin1String("le") ? QStringLiteral(".") : sym));
                }
            }
        }
        // Set even for a hidden atom or one outside the layer, so a bond refused from its farther
        // end is not drawn from the nearer one either.
        s.drawn[i] = 1;
    }
}

// SetAtomColour replaces the code by a colour in place, so colour is loaded again before the
// second ring. Entries of 0 or less are skipped, not taken as the end of the list.
void MarkCircles(const VbArray<int>& list, int from, int to, int code, double increment, bool twice = false)
{
    for (int k = from; k <= to; ++k) {
        const int a = list(k);
        if (a <= 0) continue;
        int colour = code;
        SetAtomColour(1, 0, colour);
        DrawAtomCircle(a, increment, colour);
        if (twice) {
            colour = code;
            SetAtomColour(1, 0, colour);
            DrawAtomCircle(a, 0.2, colour);
        }
    }
}

// Runs after the passes so that no atom covers a mark, with a transparent fill so that the rings
// do not blot out the atoms under them.
void DrawOverlays(DrawState& s)
{
    plat::PictureBox& pic = *s.pic;
    pic.setDrawWidth(1);
    pic.setDrawStyle(plat::PenSolid);
    pic.setFillStyle(plat::FillTransparent);
    pic.setFillColor(0);
    AtomRadScale = SavedRadScale;
    if (MarkDihed == Yea && DihedAtoms(1) > 0) MarkCircles(DihedAtoms, 1, DihedAtoms(5) > 0 ? 5 : 4, 34, 0.165);
    if (DockAtoms(4) > 0) MarkCircles(DockAtoms, 1, 4, 35, 0.165);
    if (SubStrMode.size() > 1 && SubStrMode != QLatin1String("AUTO") && SubStrMatch(1) > 0)
        MarkCircles(SubStrMatch, 1, 4, 72, 0, true);
    if (ClashAtoms.size() > 0) {
        // The last cell of ClashAtoms holds the count, and the loop limit stops short of that cell
        // however large the count is.
        const int count = ClashAtoms(ClashAtoms.UBound());
        if (count > 1) {
            for (int k = 1; k <= std::min<int>(count, ClashAtoms.UBound() - 1); ++k) {
                const int a = ClashAtoms(k);
                if (a <= 0 || a > NumAtoms) continue;
                int colour = 0;
                SetAtomColour(1, a, colour);
                int arc = -2 - colour;
                DrawAtomCircle(a, (VdwBound + DispRad(a)) * 0.6, arc);
            }
        }
    }
    if (MarkAtoms(1) > 0) {
        MarkCircles(MarkAtoms, 1, 4, 73, 0.165);
        if (MarkAtoms(0) == 1) {
            pic.setDrawStyle(plat::PenDot);
            for (int k = 1; k <= 3 && MarkAtoms(k + 1) != 0; ++k) {
                const int a = MarkAtoms(k), b = MarkAtoms(k + 1);
                pic.line(AtomX(a), AtomY(a), AtomX(b), AtomY(b));
            }
            pic.setDrawStyle(plat::PenSolid);
        }
    }
}

void DrawNotice(plat::PictureBox& pic, const QString& reason)
{
    pic.clear();
    pic.setForeColor(plat::PaletteColour(14));
    // Top left, a little in from the corner.
    const QPointF at = pic.toUser(8, 8);
    pic.setCurrentX(at.x());
    pic.setCurrentY(at.y());
    pic.print(QStringLiteral("This structure cannot be drawn."));
    pic.setCurrentX(at.x());
    // Only x is set again, so this relies on the first print having moved the position down to the
    // next line.
    pic.print(reason);
    pic.refresh();
}

void DrawStructureOnce(QString& molName)
{
    // Returns before the picture is cleared, so with fewer than two atoms it keeps what it showed.
    if (NumAtoms < 2) return;
    if (CurCmd == QLatin1String("MINMRB") && ShowMinDraw == Nay) return;
    QString& notice = DisplaySt().drawNotice;
    notice.clear();
    if (!ExtentDrawable(notice)) {
        DrawNotice(MainPicture(), notice);
        ++DisplaySt().gDrawCount;
        QCoreApplication::processEvents();
        return;
    }
    DrawState s;
    s.pic = &MainPicture();
    plat::PictureBox& pic = *s.pic;
    s.minm = CurCmd.contains(QLatin1String("MINM"));
    if (BondColDefault == 0) InitDrawColours(plat::RGB(255, 255, 153));
    // The size level and the radius scale may have changed since the last drawing.
    RefreshDrawScales();
    BondLineWidths(NumAtoms, ZoomFactor, s.farW, s.nearW);
    // Hiding hydrogens goes through the general list of hidden symbols, and only when that list is
    // empty. The blank after the H is required by SymbolHidden.
    if (HideSymbols.isEmpty() && ShowHydrogens == Nay) HideSymbols = QStringLiteral("H ");
    s.layerDepth = ModelCCLen * SliceThick;
    s.layerView = LayerView.IsYea();
    DisplaySt().gLastOrder.clear();

    pic.clear();
    s.labels = ShowNumbers == Yea || ShowSymbols == Yea;
    pic.setFillStyle(plat::FillSolid);
    pic.setDrawWidth(s.nearW);
    s.drawn.assign(static_cast<size_t>(NumAtoms) + 2, 0);
    PrepareAlerts(s);
    PrepareRingBonds(s);

    // The molecule that owns the farthest atom is painted first. Molecules are painted whole, one
    // after the other, not interleaved by depth.
    int farthest = 1;
    for (int i = 2; i <= NumAtoms; ++i)
        if (AtomZ(i) > AtomZ(farthest)) farthest = i;
    int m = (NumMols == 2 && farthest >= FirstAtomB) ? 2 : 1;
    bool covalent = false;
    SetMoleculeStyle(m, molName, covalent);
    for (int pass = 1; pass <= std::max(1, std::min(NumMols, 2)); ++pass) {
        DrawPass(s, m, covalent);
        if (NumMols == 2 && pass == 1) {
            m = 3 - m;
            SetMoleculeStyle(m, molName, covalent);
        }
    }
    DrawOverlays(s);
    pic.refresh();
    pic.setForeColor(plat::PaletteColour(14));
    ++DisplaySt().gDrawCount;
    MarkShown(DisplaySt().pictureShownAt);
    // Lets pending events run. A redraw asked for by one of them meets the busy flag and is left
    // for Coalesced to repeat afterwards.
    QCoreApplication::processEvents();
}

// The redisplay may fit the picture scale to the structure (never during a minimisation, nor
// while the user holds the zoom).
bool FitAllowed()
{
    return AutoSize == Yea && !CurCmd.contains(QLatin1String("MINM")) && DispMode(0) != QLatin1String("NoZoom");
}

// Centres, fits if allowed, then draws. In AutoFitMode 0 a fit already made, shown by AutoFitDone
// above 0, is kept; in mode 1 or higher AutoFitDone is zeroed, so each allowed redraw fits again.
// Mode 1 becomes 2 on the way.
void ReDisplayOnce(QString& molName)
{
    if (NumAtoms == 0) return;
    const bool fitAllowed = FitAllowed();
    AutoCentre(molName);
    if (fitAllowed) {
        if (CurCmd.isEmpty() && AutoFitMode == 0 && AutoFitDone > 0) {
            DrawStructureOnce(molName);
            return;
        }
        if (AutoFitMode == 1) AutoFitMode = 2;
        if (AutoFitMode >= 1) AutoFitDone = 0;
        if (AutoFitDone == 0) {
            const int before = ZoomFactor;
            AutoFitLoop();
            AutoFitDone = ZoomFactor;
            // The settings file is written only when the fit found a new factor.
            if (!CurCmd.contains(QLatin1String("RC")) && ZoomFactor != before) SetDisplayOption(QStringLiteral("Save"));
        }
    }
    DrawStructureOnce(molName);
}

// A call that arrives while a drawing runs sets gAgain and returns at once, without drawing or
// filling in a molecule name. Any number of such calls cost one repeat, which runs the outer
// call's body. gAgain is cleared before the body, so a request made during it is not lost.
template <typename F>
void Coalesced(F&& body)
{
    if (DisplaySt().gBusy) {
        DisplaySt().gAgain = true;
        return;
    }
    BusyScope busy;
    do {
        DisplaySt().gAgain = false;
        body();
    } while (DisplaySt().gAgain);
}

} // namespace

// Looks for a picture in three steps: the one set explicitly, the main window's through the hook,
// then an offscreen one made on first use and kept. The offscreen size is integer division, 866 by
// 553.
plat::PictureBox& MainPicture()
{
    if (DisplaySt().gMainPicture) return *DisplaySt().gMainPicture;
    if (HooksSt().MainWindowPicture)
        if (plat::PictureBox* picture = HooksSt().MainWindowPicture()) return *picture;
    auto& offscreen = DisplaySt().offscreenPicture;
    if (!offscreen) {
        offscreen.reset(new plat::PictureBox());
        offscreen->setPictureSize(13000 / 15, 8300 / 15);
    }
    return *offscreen;
}

void SetMainPicture(plat::PictureBox* picture) { DisplaySt().gMainPicture = picture; }

long DrawCount() { return DisplaySt().gDrawCount; }

const QString& LastDrawNotice() { return DisplaySt().drawNotice; }

// Refers to the live list, which the next drawing empties and refills; a caller that needs it
// longer must copy it.
const std::vector<int>& LastDrawOrder() { return DisplaySt().gLastOrder; }

bool SymbolHidden(const QString& hideList, const QString& sym)
{
    // Asked once per atom of every drawing: the symbol is sought in place, each match checked
    // for the blank after it, rather than a needle built per atom.
    const QStringView list(hideList);
    const qsizetype len = sym.size();
    // The blank marks the end of an entry: with the list "He " the symbol H is found at 0 but
    // followed by e, so it is not hidden.
    for (qsizetype at = list.indexOf(sym); at >= 0; at = list.indexOf(sym, at + 1))
        if (at + len < list.size() && list[at + len] == QLatin1Char(' ')) return true;
    return false;
}

// The rules run in order and later ones overwrite the colour, so an alert outranks the rest. More
// than one line needs both atoms at PiStatus 2 or more. For a double bond the weak colour applies
// below 1.6: f = 1.5 gets it and f = 1.7 does not, and during a minimisation neither does.
BondLook ClassifyBond(int i, int j, int n, double f, bool minm, bool tsInUse, int tsFound, int tsSum, bool alert)
{
    BondLook look;
    look.colour = BondColDefault;
    if (PiStatus(i) >= 2 && PiStatus(j) >= 2) {
        if ((n == 2 || n == 3) && f < n - 0.4 && !minm)
            look.colour = BondColWeakPi;
        else if (n >= 4)
            look.colour = BondColHighOrder;
        if (n == 2) {
            look.lines = 2;
            look.spacing = ModelCCLen / 12 + MultiBondGap;
        } else if (n >= 3) {
            look.lines = 3;
            look.spacing = ModelCCLen / 8 + MultiBondGap;
        }
    }
    if (n == 1 && !LoneSyms.contains(AtomSym(i)) && !LoneSyms.contains(AtomSym(j))) {
        // While the partial-bond list is in use, the fractional colour is not given, even to bonds
        // that list does not cover. A count of 2 is needed before the sum is read.
        if (tsInUse) {
            if (tsFound == 2 && f < 0.5) {
                look.partial = true;
                look.colour = tsSum == 0 ? BondColDefault : (tsSum % 2 == 0 ? BondColTSEven : BondColTSOdd);
            }
        } else if (f > 0.5 && f < 0.814) {
            look.colour = BondColFraction;
        }
    }
    if (alert) look.colour = BondColAlert;
    return look;
}

// With LineWidthAdj 0, 400 atoms at zoom 4 give far = 5 - 2 = 3 and zoomPart = 7 - 2 = 5, so near
// is 8. At zoom 14 zoomPart falls to 0, far is zeroed too, and both widths end at the minimum of
// 1.
void BondLineWidths(int numAtoms, int zoomFactor, int& farWidth, int& nearWidth)
{
    int far = std::max(0, 5 - R(numAtoms / 200.0)) - LineWidthAdj;
    int zoomPart = 7 - R((zoomFactor + 0.2) / 2);
    if (zoomPart < 1) {
        zoomPart = 0;
        far = 0;
    }
    int nearW = zoomPart + far - LineWidthAdj;
    farWidth = std::max(far, 1);
    nearWidth = std::max(nearW, 1);
}

// Returns positions from greatest z to smallest, by an exchange sort whose search for the maximum
// is done by the tournament, in n log n time. For {1, 3, 2} the order goes from 0, 1, 2 to 1, 0, 2
// and then to 1, 2, 0.
std::vector<int> DepthOrder(const std::vector<double>& z)
{
    const int n = static_cast<int>(z.size());
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[i] = i;
    if (n < 2) return order;
    Tournament tree(z);
    for (int p = 0; p < n - 1; ++p) {
        const double zp = tree.value(p);
        tree.drop(p);
        const int q = tree.top();
        // Strictly greater, so equal depths are not exchanged. Only q needs the new value, since p
        // has been dropped and is not read again.
        if (tree.topValue() > zp) {
            tree.lower(q, zp);
            std::swap(order[p], order[q]);
        }
    }
    return order;
}

// The same exchange sort with a plain scan for the maximum, in quadratic time. It takes the first
// of equal maxima, as the tournament does, so the two give the same order, ties included.
std::vector<int> DepthOrderPlain(const std::vector<double>& zIn)
{
    std::vector<double> z = zIn;
    const int n = static_cast<int>(z.size());
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[i] = i;
    for (int p = 0; p < n - 1; ++p) {
        int q = p + 1;
        for (int k = p + 2; k < n; ++k)
            if (z[k] > z[q]) q = k;
        if (z[q] > z[p]) {
            std::swap(z[p], z[q]);
            std::swap(order[p], order[q]);
        }
    }
    return order;
}

// Draws the coordinates as they stand, without the centring and fitting of ReDisplay.
void DrawStructure(QString& molName)
{
    Coalesced([&] { DrawStructureOnce(molName); });
}

void ReDisplay(QString& molName)
{
    Coalesced([&] { ReDisplayOnce(molName); });
}

void ReDisplay()
{
    QString name;
    ReDisplay(name);
}

bool ShowingDue(std::uint32_t shownAt, int intervalMs)
{
    // A time of 0 means not shown yet and is due at once. The unsigned difference survives the
    // clock's wrap: shown at 4294967290 and asked at 10 gives 16 ms. A negative interval counts as
    // 0.
    return shownAt == 0 || plat::timeGetTime() - shownAt >= static_cast<std::uint32_t>(std::max(0, intervalMs));
}

// Stores at least 1, because ShowingDue reads 0 as not shown yet.
void MarkShown(std::uint32_t& shownAt) { shownAt = std::max<std::uint32_t>(1, plat::timeGetTime()); }

std::uint32_t& PanelShownAt() { return DisplaySt().panelShownAt; }

void ReDisplayPaced(int intervalMs)
{
    QString name;
    // Only the drawing is skipped: the re-centring moves the coordinates, and a fit changes the
    // scale, so both happen whenever the plain redisplay would do them.
    if (NumAtoms > 0 && !DisplaySt().gBusy && !FitAllowed() && !ShowingDue(DisplaySt().pictureShownAt, intervalMs)) {
        // Reached when the last picture is too recent: with an interval of 40 and a drawing 25 ms
        // ago, the atoms are centred but not painted. While a drawing runs, the call goes to
        // ReDisplay instead, which notes the request and leaves the coordinates alone.
        AutoCentre(name);
        return;
    }
    ReDisplay(name);
}

} // namespace qb
