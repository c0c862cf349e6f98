#pragma once
// What a test reads off the main window: prompt lines, answer labels, the I/O BOX text and the
// picture. All of them are empty when no main window is loaded.
#include <QImage>
#include <QString>
#include <QStringList>

namespace qtest {

// Prompt line 1 (also the status line) and prompt line 2.
QString PromptLine(int line);
// Captions of the three answer labels, in order.
QStringList AnswerLabels();
QString IOBoxText();
QImage PictureImage();
// From now on the pixel readers below read the picture as it was last painted on the screen (as
// the user sees it), not the image the drawing has reached.
void WatchShownPicture();
// How many pixels of the picture within `radius` user units of (x, y) hold the packed colour (or
// a smoothed blend of it, each channel within 110).
int PixelsNear(double x, double y, double radius, int colour);
// The share (0 to 1) of the picture's pixels within `radius` user units of (x, y) that are not
// the picture's background: a drawn atom covers its disc, a line through it only a strip.
double CoveredNear(double x, double y, double radius);
// How many pixels of the pick mark's colour lie on or inside the ring a pick draws around `atom`.
int PickMarkPixels(int atom);
// Pixels per user unit of the picture (0 without a main window).
double PicturePixelsPerUnit();

} // namespace qtest
