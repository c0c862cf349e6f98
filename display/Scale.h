#pragma once
// The picture's zoom: a whole factor k gives the centred scale +-4k by +-3k model units (one
// pixel factor for both axes, so nothing is stretched); the measurement of a molecule's box
// against it (model/Placement.h: StrExtents), the automatic fit that the redisplay runs, and the
// manual size commands.
#include "display/DisplayState.h"
#include "model/Placement.h"

#include <QString>

namespace qb {

// The fit steps factors from 1 to this; a larger structure gets its factor at once.
inline constexpr int MaxZoomFactor = 26;

// k = +-1 steps (the factor reached is written back), |k| >= 2 sets the factor, 0 gives 8.
void SetPicScale(int& k);
void SetPicScale(const int& k);
// The present zoom factor read back from PicHalfW.
int CurrentZoomFactor();
// Applies PicHalfW/PicHalfH to the picture.
void ApplyPicScale();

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

} // namespace qb
