#pragma once
// The single redisplay entry: every change of the model ends with ReDisplay. It re-centres the
// structure, fits the picture scale when a fit is due, and redraws the whole model in Picture1.
#include <QString>

namespace plat {
class PictureBox;
}

namespace qb {

// molName: in/out; callers need not set it. Comes back as the name of the molecule drawn last.
void ReDisplay(QString& molName);
void ReDisplay();
// Clears Picture1 and draws the model (atoms, bonds, labels, overlays).
void DrawStructure(QString& molName);

// The picture the model is drawn in. The main window registers its Picture1 here; until it does
// (tests, batch runs) an off-screen picture of the level-3 size stands in.
plat::PictureBox& MainPicture();
void SetMainPicture(plat::PictureBox* picture);

// Number of completed DrawStructure passes (tests count redraws with it).
long DrawCount();

} // namespace qb
