#pragma once
// The picture's zoom: a whole factor k gives the centred scale +-4k by +-3k model units (one
// pixel factor for both axes, so nothing is stretched); the measurement of a molecule's box
// against it, the automatic fit that the redisplay runs, and the manual size commands.
#include "display/DisplayState.h"
#include <QString>

namespace qb {

// Result of the last StrExtents: 0 fits, 1 reaches beyond the picture, 2 small.
inline int& AutoFitMode = DisplaySt().AutoFitMode;
// Greatest X of A's box (margin included); B's box centre X minus its minimum X (0 with one molecule).
inline double& MolAXMax = DisplaySt().MolAXMax;
inline double& MolBHalfWidth = DisplaySt().MolBHalfWidth;

// The fit steps factors from 1 to this; a larger structure gets its factor at once.
inline constexpr int MaxZoomFactor = 26;

// k = +-1 steps (the factor reached is written back), |k| >= 2 sets the factor, 0 gives 8.
void SetPicScale(int& k);
void SetPicScale(const int& k);
// The present zoom factor read back from PicHalfW.
int CurrentZoomFactor();
// Applies PicHalfW/PicHalfH to the picture.
void ApplyPicScale();

// Bounding box of the molecule named ("A", "B", "A_+_B") with a 0.5 margin; zMax before zMin.
// keep 0 also stores the box centre in the molecule's centre point; keep is 0 on return.
void StrExtents(QString& name, double& xMin, double& xMax, double& yMin, double& yMax, double& zMax,
                double& zMin, int& keep);
// Same, for callers that only need the side effects (AutoFitMode, centre point, MolAXMax ...).
void StrExtents(const QString& name, int keep);

// The smallest factor (2 at least, MaxTypedZoomFactor at most) whose picture holds the whole box
// of the molecule named, margin included; the scale and AutoFitMode are left as they are.
int FactorHolding(const QString& name);

// The automatic fit: from factor 8 down while the structure fits, up while it does not; leaves
// ZoomFactor at the factor found. Ends at factor 1 at the least; a structure that does not fit at
// MaxZoomFactor gets the factor that holds it whole (FactorHolding).
void AutoFitLoop();

// The largest factor, either way, that a typed answer or a given size may set: beyond it the
// picture's scale (4 and 3 model units per factor, whole numbers) would overflow, and a structure
// would be far below one pixel anyway.
inline constexpr int MaxTypedZoomFactor = 10000;
// A typed or given size factor, rounded; false, k untouched, when the text asks for a factor
// beyond MaxTypedZoomFactor (text that is no number reads as 0, as a typed answer always has).
bool SizeFactorOf(const QString& text, int& k);

// One manual size step ("AutoSZ", "Larger", "Smaller", or a typed factor in k).
void StepStrSize(int& k, QString& choice);
// The menu command "Change Structure Size" (code "SZ").
void AdjustStrSize();

// The largest extent (model units, either axis) the picture draws. A structure whose atoms lie
// farther apart, or with a coordinate that is not a finite number, cannot be drawn: the drawing
// says so (notice, when given, gets the reason), and the structure is not re-centred either,
// since moving atoms by such a distance would wipe out their own geometry.
constexpr double MaxDrawableExtent = 1e6;
bool ExtentDrawable(QString& notice);
bool ExtentDrawable();

} // namespace qb
