#include "display/Redisplay.h"

#include "platform/PictureBox.h"

#include <QPointer>

namespace qb {

namespace {
QPointer<plat::PictureBox> gMainPicture;
long gDrawCount = 0;
} // namespace

plat::PictureBox& MainPicture()
{
    if (gMainPicture) return *gMainPicture;
    static plat::PictureBox* offscreen = nullptr;
    if (!offscreen) {
        offscreen = new plat::PictureBox();
        offscreen->setPictureSize(867, 553);
    }
    return *offscreen;
}

void SetMainPicture(plat::PictureBox* picture) { gMainPicture = picture; }

long DrawCount() { return gDrawCount; }

void DrawStructure(QString&) { ++gDrawCount; }

void ReDisplay(QString& molName) { DrawStructure(molName); }

void ReDisplay()
{
    QString name;
    ReDisplay(name);
}

} // namespace qb
