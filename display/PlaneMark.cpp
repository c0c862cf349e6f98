/*
 * Draws a vertical line in the main picture from -PicHalfH to PicHalfH.
 */
#include "display/PlaneMark.h"

#include "display/Redisplay.h"
#include "model/SettingsState.h"
#include "platform/PictureBox.h"

namespace qb {

void DrawVerticalLine(double x, int colour) { MainPicture().line(x, -PicHalfH, x, PicHalfH, colour); }

} // namespace qb
