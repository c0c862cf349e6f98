// The picture of a newly loaded structure, saved beside it as JPEG or BMP at the picture's size
// (level 3: 13000 x 8300 twips, 867 x 553 pixels), with its copy in the graphics folder.
#include "loading/LoadingWorld.h"

#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "app/QbForm1.h"
#include "platform/PictureBox.h"

#include <QImage>
#include <QImageReader>

using namespace loadtest;

namespace {

class LoadedPictureTest : public LoadingWorld {
protected:
    static QString Graphics(const QString& name) { return qb::ProgDrive + qb::ProgFolder + "\\graphics\\" + name; }
    // Pixels clearly brighter than the black background: the drawn model.
    static int DrawnPixels(const QImage& img)
    {
        int lit = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) lit += qGray(img.pixel(x, y)) > 60;
        return lit;
    }
};

TEST_F(LoadedPictureTest, JpegAndBmpBesideTheLoadedStructures)
{
    ASSERT_EQ(qb::WinSizeLevel, 3);
    ASSERT_EQ(qb::Form1()->Picture1->size(), QSize(867, 553));
    qb::ImageAsBMP = 0;
    WriteStructure("C:\\work\\benzene.sxs", Benzene(), "benzene");
    LoadByMenu("C:\\work\\benzene.sxs");
    ASSERT_EQ(qb::NumAtoms, 12);
    QImageReader jpeg(Host("C:\\work\\benzene_sxs.jpg"));
    EXPECT_EQ(jpeg.format(), "jpeg");
    EXPECT_EQ(jpeg.size(), QSize(867, 553));
    EXPECT_GT(DrawnPixels(jpeg.read()), 100);
    EXPECT_FALSE(Exists("C:\\work\\benzene_sxs.bmp"));
    EXPECT_EQ(QImageReader(Host(Graphics("benzene_sxs.JPG"))).size(), QSize(867, 553));

    qb::ImageAsBMP = 1;
    WriteStructure("C:\\work\\water.sxs", Water(), "water");
    LoadByMenu("C:\\work\\water.sxs");
    ASSERT_EQ(qb::NumMols, 2);
    // Two molecules in memory: the picture is the pair's, named after the pair.
    ASSERT_EQ(qb::MolFile(qb::CurMol), QStringLiteral("c:\\work\\benzene_+_water.sxs"));
    const QImage bmp(Host("C:\\work\\benzene_+_water_sxs.bmp"), "BMP");
    ASSERT_EQ(bmp.size(), QSize(867, 553));
    EXPECT_FALSE(Exists("C:\\work\\benzene_+_water_sxs.jpg"));
    EXPECT_EQ(QImageReader(Host(Graphics("benzene_+_water_sxs.BMP"))).size(), QSize(867, 553));
    // A BMP keeps every pixel: it is the picture that went to the clipboard.
    const QImage clip = plat::ClipboardImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), clip);
    EXPECT_GT(DrawnPixels(bmp), 100);
}

TEST_F(LoadedPictureTest, AnExistingPictureIsKept)
{
    WriteStructure("C:\\work\\benzene.sxs", Benzene(), "benzene");
    WriteLines("C:\\work\\benzene_sxs.jpg", {"the user's own picture"});
    LoadByMenu("C:\\work\\benzene.sxs");
    ASSERT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(ReadLines("C:\\work\\benzene_sxs.jpg"), QStringList{"the user's own picture"});
    EXPECT_FALSE(Exists(Graphics("benzene_sxs.JPG")));
}

} // namespace
