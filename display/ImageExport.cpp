/*
 * Puts the model picture or the energy chart on the clipboard and into image files. CopyPrintImage
 * copies the picture off screen, writes a BMP beside the structure, lets SaveAsJPG replace it
 * unless ImageAsBMP is 1, and hands the file that is left to CopyImageFiles for the data tree.
 * CopyPrintChart grabs the registered chart window and works from the clipboard after that, for
 * the print as for the file. Both write the BMP first, and an image that cannot be written raises
 * error 75.
 */
#include "display/ImageExport.h"
#include "dialogue/Ask.h"
#include "display/DisplayState.h"

#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "model/FileTools.h"
#include "dialogue/IOBoxControls.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/Prompt.h"
#include "display/Redisplay.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/RtError.h"

#include <QLineEdit>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace qb {

namespace {

QString ProgPath() { return ProgDrive + ProgFolder; }

// Deletes one file when it is there; a failure to delete is a file error of the caller.
void RemoveIfPresent(const QString& path)
{
    if (plat::FileExists(path)) plat::Kill(path);
}

void SaveOrRaise(bool ok, const QString& source)
{
    // A picture that could not be written is a file error, not a silent success.
    if (!ok) plat::RaiseRt(75, source);
}

} // namespace

// An adjustment of 10 gives 85; 40 would give 115 and is held at 100, -80 would give -5 and is
// held at 0.
int JpegQuality() { return std::clamp(75 + JpgQualAdj, 0, 100); }

// The extension's dot is replaced too: "C:\my.lib\a.log" gives "C:\my.lib\a_log", so a.log and
// a.out in one folder get separate images.
QString ImageStem(const QString& structurePath)
{
    // Only the file name's dots: a folder name with a dot must not send the image elsewhere.
    const int slash = structurePath.lastIndexOf(QLatin1Char('\\'));
    QString name = structurePath.mid(slash + 1);
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return structurePath.left(slash + 1) + name;
}

// gChart is a QPointer, so it turns null by itself when the chart widget is destroyed, and
// ChartWidget then reports no chart.
void SetChartWidget(QWidget* chart) { DisplaySt().gChart = chart; }

QWidget* ChartWidget() { return DisplaySt().gChart; }

void SaveAsJPG(QString& bmpPath, QString& jpgPath)
{
    // A missing file or one that is no BMP gives a null image, and the error comes before any file
    // is deleted.
    const QImage img(plat::HostPath(bmpPath), "BMP");
    SaveOrRaise(!img.isNull(), QStringLiteral("SaveAsJPG"));
    RemoveIfPresent(jpgPath);
    SaveOrRaise(plat::SaveImageJpeg(img, plat::HostPath(jpgPath), JpegQuality()), QStringLiteral("SaveAsJPG"));
    // Last, so that a failed JPEG write leaves the BMP in place.
    RemoveIfPresent(bmpPath);
}

void CopyImageFiles(QString& imagePath, QString& structureExt)
{
    if (imagePath.isEmpty()) return;
    const QString ext = structureExt.toLower();
    const QString kind = ImageAsBMP == 1 ? QStringLiteral("BMP") : QStringLiteral("JPG");
    const QString fileName = imagePath.mid(imagePath.lastIndexOf(QLatin1Char('\\')));
    auto copyTo = [&](const QString& folder) {
        QString target = ProgPath() + folder + fileName;
        // Swaps the last three characters for the kind, so "a_log.jpg" becomes "a_log.JPG"; this
        // needs a three-letter extension.
        target = target.left(target.size() - 3) + kind;
        // CopyFileOver leaves a file named twice (letter case aside) untouched.
        if (target.compare(imagePath, Qt::CaseInsensitive) != 0) CopyFileOver(imagePath, target);
    };
    // The empty extension is ruled out first, since contains() is true for an empty string.
    if (!ext.isEmpty() && QStringLiteral("ixssxstxs").contains(ext))
        copyTo(QStringLiteral("\\data"));
    else if (!ext.isEmpty() && QStringLiteral("dxsxxs").contains(ext))
        copyTo(QStringLiteral("\\xray"));
    // ImageStem keeps the extension in the name, so the picture of "a.rxs" arrives as "a_rxs.jpg"
    // and is left out here.
    const QString lower = imagePath.toLower();
    if (!lower.contains(QLatin1String("rxs")) && !lower.contains(QLatin1String("_temp"))) copyTo(QStringLiteral("\\graphics"));
}

void CopyPrintImage(QString& mode)
{
    if (NumAtoms == 0) {
        NumMols = 0;
        StrLoaded = 0;
        CurMol = 0;
        return;
    }
    const QString structure = MolFile.InBounds(CurMol) ? MolFile(CurMol) : QString();
    if (structure.isEmpty()) return;
    UpdateCmdStack(1, QStringLiteral("ClpBd"));
    // Declared after the push, so the early returns above pop nothing, while an error raised
    // further down still takes the command off.
    struct PopOnExit {
        ~PopOnExit() { UpdateCmdStack(0, QStringLiteral("")); }
    } pop;

    plat::PictureBox& pic = MainPicture();
    if (mode.isEmpty()) {
        mode = Ask({.line1 = QStringLiteral("Copy the image in Normal or Inverted colors. Select a format."),
             .line2 = QStringLiteral("JPG/BMP files are also stored in the current working directory."),
             .answers = {QStringLiteral("Normal"), QStringLiteral("Inverse")}}).choice;
    }
    // The off-screen copy: the picture's own image, never the screen, so overlapping windows are
    // never captured.
    plat::PictureBox picture2;
    picture2.setScalePixels();
    picture2.copyFrom(pic, mode == QLatin1String("Inverse") ? plat::NotSrcCopy : plat::SrcCopy);
    const QImage copy = picture2.image();
    plat::SetClipboardImage(copy);

    const QString stem = ImageStem(structure);
    QString bmp = stem + QStringLiteral(".bmp");
    QString jpg = stem + QStringLiteral(".jpg");
    // Both formats go, so an image written under the other ImageAsBMP setting does not stay behind
    // beside the new one.
    RemoveIfPresent(bmp);
    RemoveIfPresent(jpg);
    SaveOrRaise(plat::SaveImageBmp(copy, plat::HostPath(bmp)), QStringLiteral("CopyPrintImage"));
    QString result = bmp;
    if (ImageAsBMP != 1) {
        SaveAsJPG(bmp, jpg);
        result = jpg;
    }
    QString ext = structure.right(3);
    CopyImageFiles(result, ext);

    if (BeginnerMode == Yea) {
        Ask({.line1 = QStringLiteral("The model's image is now in the clipboard in") + QLatin1Char(' ') + mode + QLatin1Char(' ') +
                    QStringLiteral("colours."),
             .line2 = QStringLiteral("The ") + (ImageAsBMP == 1 ? QStringLiteral(".BMP") : QStringLiteral(".JPG")) +
                    QStringLiteral(" file is in the current working directory and in \\Graphics."),
             .mode = -1,
             .wait = 0});
    }
    mode.clear();
}

void CopyPrintImage(const QString& mode)
{
    // The other overload empties its argument, so it gets a copy.
    QString m = mode;
    CopyPrintImage(m);
}

void CopyPrintChart(QString& structureName)
{
    // Only the chart window asks, and only while it shows its chart: with none there is nothing
    // to copy, print or save.
    QWidget* shown = ChartWidget();
    if (!shown) return;
    // The name without its folder and extension (a dot in a folder name does not cut it short).
    QString base = structureName.mid(structureName.lastIndexOf(QLatin1Char('\\')) + 1);
    // Only the last dot cuts: "run.2.log" gives "run.2"; a name whose only dot comes first stays
    // whole.
    if (const int dot = base.lastIndexOf(QLatin1Char('.')); dot > 0) base = base.left(dot);
    const QString chartName = base + QStringLiteral("_DihedEngChart");
    const QString choice = Ask({.line1 = QStringLiteral("Copy/Print the chart to the Graphics folder as a JPG file?"),
         .line2 = QStringLiteral("The JPG file name can be modified in the I/O Box."),
         .answers = {QStringLiteral("Copy"), QStringLiteral("Print"), QStringLiteral("No")},
         .hint = chartName,
         .mode = 1}).choice;
    if (choice == QLatin1String("Copy")) IOAnswer = chartName;
    if (choice == QLatin1String("No")) return;
    const QImage chart = shown->grab().toImage();
    plat::SetClipboardImage(chart);
    WaitForUser(QStringLiteral("NAY"), 10);
    if (auto* box = qobject_cast<QLineEdit*>(IOWidget(IOCtl::Text2))) box->setText(QStringLiteral("Working..."));
    if (choice == QLatin1String("Print")) {
        plat::PrintImage(plat::ClipboardImage());
        return;
    }
    // Without a name no file is written, but the chart is already on the clipboard.
    if (IOAnswer.isEmpty()) return;
    QString bmp = ProgPath() + QStringLiteral("\\Graphics\\") + IOAnswer + QStringLiteral(".BMP");
    SaveOrRaise(plat::SaveImageBmp(plat::ClipboardImage(), plat::HostPath(bmp)), QStringLiteral("CopyPrintChart"));
    if (ImageAsBMP != 1) {
        QString jpg = bmp.left(bmp.size() - 4) + QStringLiteral(".jpg");
        SaveAsJPG(bmp, jpg);
    }
}

} // namespace qb
