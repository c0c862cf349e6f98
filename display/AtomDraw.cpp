/*
 * Draws the atoms and bonds of the model on MainPicture. SetAtomColour turns a type code or
 * palette index into the fore colour, DrawAtomCircle draws a ring or a three-quarter arc, and
 * DrawBondSegs draws a bond whose width can show its depth. Palette and scales live in the shared
 * display state: InitDrawColours fills them and calls RefreshDrawScales, which must run again
 * after AtomRadScale or WinSizeLevel changes, because the scales are copies. Type colours are
 * worked out on first use and kept in TypeColour.
 */
#include "display/AtomDraw.h"
#include "display/DisplayState.h"

#include "model/Globals.h"
#include "model/SettingsState.h"
#include "dialogue/DialogueState.h"
#include "display/Redisplay.h"
#include "platform/PictureBox.h"

#include <algorithm>
#include <cmath>

namespace qb {


using plat::RGB;

void RefreshDrawScales()
{
    // The adjustment falls as the level rises: up to 3 gives 2, 4 to 6 gives 1, 7 and above gives
    // 0.
    LineWidthAdj = WinSizeLevel <= 3 ? 2 : (WinSizeLevel <= 6 ? 1 : 0);
    SavedRadScale = AtomRadScale;
    BondStartScale = AtomRadScale * 0.652174;
}

void InitDrawColours(int defaultColour)
{
    BondColDefault = defaultColour;
    BondColWeakPi = RGB(205, 175, 149);
    BondColAlert = RGB(255, 0, 127);
    BondColTSOdd = RGB(225, 69, 0);
    BondColTSEven = RGB(124, 252, 0);
    BondColFraction = RGB(153, 191, 114);
    BondColHighOrder = RGB(255, 154, 70);
    HighlightColour = RGB(192, 192, 192);
    GreyCircleColour = RGB(219, 219, 219);
    MultiBondGap = 0.05;
    RefreshDrawScales();
}

int TypeCodeColour(int t)
{
    switch (t) {
    case 2: return RGB(72, 72, 72);
    case 3: return RGB(188, 143, 143);
    case 4: return RGB(255, 105, 180);
    case 5: return RGB(204, 204, 0);
    case 6: return RGB(255, 160, 122);
    case 7: return RGB(255, 20, 147);
    case 9: return RGB(153, 153, 0);
    case 10: return RGB(244, 164, 96);
    case 11: return RGB(250, 128, 114);
    case 13: return RGB(255, 160, 122);
    case 14: return RGB(127, 255, 0);
    case 15: return RGB(186, 85, 211);
    case 16: return RGB(0, 255, 0);
    case 17: return RGB(210, 105, 30);
    case 18: return RGB(46, 139, 87);
    case 19: return RGB(255, 192, 203);
    case 20: return RGB(128, 142, 35);
    case 21: return RGB(85, 107, 47);
    case 22: return RGB(199, 219, 219);
    case 23: return RGB(132, 255, 0);
    case 24: return RGB(192, 128, 128);
    case 25: return RGB(203, 109, 217);
    case 26: return RGB(169, 156, 163);
    case 37: return RGB(0, 255, 188);
    case 38: return RGB(0, 255, 127);
    case 39: return RGB(128, 0, 0);
    case 40: return RGB(229, 183, 236);
    case 41: return RGB(205, 133, 63);
    case 42: return RGB(184, 134, 11);
    case 43: return RGB(255, 255, 0);
    case 44: return RGB(238, 232, 170);
    default: break;
    }
    // RGB() clamps every component to 0..255: for type codes above 135 the red part of the
    // metal range would otherwise turn negative and corrupt the packed value.
    if (t >= 27 && t <= 33) return RGB(287 - 4 * t, 136, 4 * t + 25);
    if (t >= 34 && t <= 36) return RGB(527 - 8 * t, 20, 8 * t - 252);
    // Codes outside the table and the two ranges above end here: 50 gives (170, 170, 120). Codes
    // 1, 8 and 12 would too, so AtomTypeColour settles them before it asks.
    return RGB(270 - 2 * t, 170, 2 * t + 20);
}

namespace {

int AtomTypeColour(int atom, int t)
{
    // With atom 0, or an index outside the arrays, both flags are false and the type gets its
    // plain shade.
    const bool pi = atom > 0 && PiStatus.InBounds(atom) && PiStatus(atom) >= 2;
    const bool plus = atom > 0 && PiSymbol.InBounds(atom) && PiSymbol(atom) == 1;
    // The shade of types 1, 8 and 12 depends on the atom too, so they return before the cache,
    // which holds a single colour per type.
    if (t == 1) return pi ? RGB(40, 40, 40) : RGB(56, 56, 56);
    if (t == 8) return (!pi && !plus) ? RGB(255, 0, 255) : RGB(255, 125, 255);
    if (t == 12) return (!pi && !plus) ? RGB(0, 0, 255) : RGB(125, 125, 255);
    if (t < 0) return TypeCodeColour(t);
    // The cache holds every type of the atom data and the overlay codes up to 73.
    if (t > TypeColour.UBound()) {
        // The lower bound is kept so that colours already cached stay at their own index; an empty
        // array has none to ask for and starts at 0.
        const long lb = TypeColour.size() > 0 ? TypeColour.LBound() : 0;
        TypeColour.ReDimPreserve(lb, std::max(t, 73));
    }
    // 0 marks an entry not yet worked out.
    if (TypeColour(t) == 0) TypeColour(t) = TypeCodeColour(t);
    return TypeColour(t);
}

bool DrawingSuppressed() { return CurCmd == QLatin1String("MINMRB") && ShowMinDraw == Nay; }

} // namespace

void SetAtomColour(int mode, int atom, int& colour)
{
    plat::PictureBox& pic = MainPicture();
    if (mode == 0) {
        pic.setForeColor(plat::PaletteColour(colour));
    } else if (mode == 1) {
        // A given atom overrides the incoming colour; with atom 0 the incoming value is read as a
        // type code. Either way the packed colour replaces it, so the same variable can't be
        // passed again as a type code.
        const int t = atom != 0 ? AtomType(atom) : colour;
        colour = AtomTypeColour(atom, t);
        pic.setForeColor(colour);
    }
}

void SetAtomColour(int mode, int atom, const int& colour)
{
    int c = colour;
    SetAtomColour(mode, atom, c);
}

void DrawAtomCircle(int atom, double increment, int& colour)
{
    if (DrawingSuppressed() || atom <= 0) return;
    plat::PictureBox& pic = MainPicture();
    double r;
    if (atom == CentrePt(1) || atom == CentrePt(2) || atom == CentrePt(3)) {
        // At a centre point the increment is the whole radius, whatever the atom's own size.
        r = increment;
    } else {
        // The comparison is exact, so the wider base is reached only by passing the literal 0.015.
        // With a scaled radius of 0.3 that gives 0.03 + 0.3 + 0.015 = 0.345.
        const double base = increment == 0.015 ? 0.03 : 0.005;
        double r0 = AtomRadScale * DispRad(atom);
        if (LpLeDominant != 0 && LoneSyms.contains(AtomSym(atom))) r0 += 1.0955;
        r = base + r0 + increment;
    }
    const double x = AtomX(atom), y = AtomY(atom);
    if (colour == -1) {
        pic.circle(x, y, r, static_cast<int>(GreyCircleColour));
    } else if (colour >= 0) {
        pic.circle(x, y, r, colour);
    } else {
        // Undoes the arc code: -2 becomes 0 and -257 becomes 255. The caller's variable now holds
        // a plain colour, so a second call with it draws a full circle.
        colour = -2 - colour;
        double start = 0, end = 0;
        const int p = Ligand(atom, 1);
        // An atom with no partner has no side to leave open: the whole circle is drawn.
        if (Ligand(atom, 2) == 0 && p != 0) {
            const double pi = PiConst;
            // The arc runs from start round to end and leaves a quarter turn open, centred on the
            // direction of the partner. The two near-axis cases use fixed angles, and the first
            // also keeps dy / dx from dividing by zero.
            const double dx = AtomX(atom) - AtomX(p), dy = AtomY(atom) - AtomY(p);
            if (std::abs(dx) < 0.1) {
                if (AtomY(atom) > AtomY(p)) {
                    start = 1.75 * pi;
                    end = 1.25 * pi;
                } else {
                    start = 0.75 * pi;
                    end = 0.25 * pi;
                }
            } else if (std::abs(dy) < 0.1) {
                if (AtomX(atom) >= AtomX(p)) {
                    start = 1.25 * pi;
                    end = 0.75 * pi;
                } else {
                    start = 0.25 * pi;
                    end = 1.75 * pi;
                }
            } else {
                // a is the direction from the atom to its partner. For an atom at (1, 1) and a
                // partner at (0, 0), atan gives pi/4 and a is 1.25 pi, so the arc starts at 1.5 pi
                // and ends at pi.
                double a = std::atan(dy / dx) + (dx > 0 ? pi : 2 * pi);
                start = a + pi / 4;
                end = a - pi / 4;
                // With dx negative, a can reach almost 2.5 pi, so both ends may need bringing back
                // below a full turn; neither can be negative.
                if (start > 2 * pi) start -= 2 * pi;
                if (end > 2 * pi) end -= 2 * pi;
            }
        }
        pic.arc(x, y, r, colour, start, end);
    }
    if (pic.fillColor() >= 1) {
        // The fill colour is not put back, so it stays at HighlightColour for whatever is drawn
        // next.
        pic.setFillColor(HighlightColour);
        pic.circle(x, y, 0.15 * r, HighlightColour);
    }
}

void DrawAtomCircle(int atom, double increment, const int& colour)
{
    int c = colour;
    DrawAtomCircle(atom, increment, c);
}

// The nudge lifts exact halves: width 1 at 0.5 gives 0.555 and rounds to 1, where a bare 0.5 would
// round to 0.
int TaperWidth(int width, double f) { return static_cast<int>(std::nearbyint(width * f + RoundNudge)); }

void DrawBondSegs(double x1, double y1, double z1, double x2, double y2, double z2, int width, int colour)
{
    plat::PictureBox& pic = MainPicture();
    const double dz = z1 - z2;
    const int pattern = BondPatternNum;
    if (pattern < 0 || pattern > 2) return;
    if (pattern == 0) {
        pic.setDrawWidth(width);
        pic.line(x1, y1, x2, y2, colour);
        return;
    }
    // Ends at nearly equal depth have no nearer side, so the whole bond gets the half width.
    if (std::abs(dz) <= 0.05) {
        pic.setDrawWidth(TaperWidth(width, 0.5));
        pic.line(x1, y1, x2, y2, colour);
        return;
    }
    // N: the nearer end (smaller z), F: the farther one.
    double nx = x1, ny = y1, fx = x2, fy = y2;
    if (z2 < z1) {
        std::swap(nx, fx);
        std::swap(ny, fy);
    }
    if (pattern == 1) {
        const double mx = (nx + fx) / 2, my = (ny + fy) / 2;
        pic.setDrawWidth(width);
        pic.line(nx, ny, mx, my, colour);
        pic.setDrawWidth(TaperWidth(width, 0.5));
        pic.line(mx, my, fx, fy, colour);
        return;
    }
    // Thirds from the nearer end: a width of 4 is drawn as 4, 3 and 2. The last piece ends at the
    // exact far point rather than at a sum of steps.
    const double dx = (fx - nx) / 3, dy = (fy - ny) / 3;
    pic.setDrawWidth(width);
    pic.line(nx, ny, nx + dx, ny + dy, colour);
    pic.setDrawWidth(TaperWidth(width, 0.75));
    pic.line(nx + dx, ny + dy, nx + 2 * dx, ny + 2 * dy, colour);
    pic.setDrawWidth(TaperWidth(width, 0.5));
    pic.line(nx + 2 * dx, ny + 2 * dy, fx, fy, colour);
}

} // namespace qb
