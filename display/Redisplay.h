#pragma once
// The single redisplay entry: every change of the model ends with ReDisplay. It re-centres the
// structure, fits the picture scale when a fit is due, and redraws the whole model in Picture1.
// Redraws are not re-entrant: one asked for while another runs (a mouse move during the yield at
// the end of a drawing) is done once more after the running one.
#include <QString>

#include <cstdint>
#include <vector>

namespace plat {
class PictureBox;
}

namespace qb {

// molName: in/out; callers need not set it. Comes back as the name of the molecule drawn last.
void ReDisplay(QString& molName);
void ReDisplay();
// A run the user watches (a minimisation, a drive) shows its steps no faster than the eye follows
// them: a step's picture or energies are shown only when the last showing is this old.
inline constexpr int EyePaceMs = 100;
// ReDisplay paced for the eye: the structure is re-centred at every call, exactly as ReDisplay
// does, so the coordinates stay those of a redraw at every step; it is drawn when the last
// drawing is at least intervalMs old by the clock, or when a fit may be due.
void ReDisplayPaced(int intervalMs);
// Whether a view last shown at shownAt (the clock's milliseconds, 0: never) is due again after
// intervalMs; MarkShown records a showing.
bool ShowingDue(std::uint32_t shownAt, int intervalMs);
void MarkShown(std::uint32_t& shownAt);
// The energy panel's showings in a run the user watches.
std::uint32_t& PanelShownAt();
// Clears Picture1 and draws the model (atoms, bonds, labels, overlays).
void DrawStructure(QString& molName);

// The picture the model is drawn in. The main window registers its Picture1 here; until it does
// (tests, batch runs) an off-screen picture of the level-3 size stands in.
plat::PictureBox& MainPicture();
void SetMainPicture(plat::PictureBox* picture);

// Number of completed drawings (tests count redraws with it).
long DrawCount();
// The atoms in the order their circles were visited by the last drawing (all passes).
const std::vector<int>& LastDrawOrder();
// The notice the last drawing wrote in the picture in place of a structure whose extent it
// cannot draw (empty when it drew the model).
const QString& LastDrawNotice();
// Bond line widths (far, near) for an atom count and zoom factor.
void BondLineWidths(int numAtoms, int zoomFactor, int& farWidth, int& nearWidth);

// How a bond i-j of order n and fractional order f is drawn: colour, 1-3 lines, side-line
// spacing, dashed partial bond. tsFound/tsSum: the entries of the molecule's partial-bond list
// naming i or j and their instruction sum (when the list is in use); alert: (i, j) is an alert
// pair and i has an alert occurrence left.
struct BondLook {
    int colour = 0;
    int lines = 1;
    double spacing = 0;
    bool partial = false;
};
BondLook ClassifyBond(int i, int j, int n, double f, bool minm, bool tsInUse, int tsFound, int tsSum, bool alert);

// Whether an atom of symbol `sym` is hidden by the list of hidden symbols, each followed by a
// blank ("H Cl "): the list holds sym followed by a blank.
bool SymbolHidden(const QString& hideList, const QString& sym);

// Back-to-front order of depth values: the order of the exchange sort that, for each position,
// swaps in the first later position holding the greatest value when that value is strictly
// greater. DepthOrder reproduces its exchanges exactly in O(n log n); DepthOrderPlain is the
// sort itself. Both return indices into z.
std::vector<int> DepthOrder(const std::vector<double>& z);
std::vector<int> DepthOrderPlain(const std::vector<double>& z);

} // namespace qb
