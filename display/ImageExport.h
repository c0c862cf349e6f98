#pragma once
// The model picture as an image: on the clipboard and in BMP or JPEG files beside the structure
// (with copies in the data tree), in normal or inverted colours; and the energy chart's copy,
// print or save.
#include <QImage>
#include <QString>

class QWidget;

namespace qb {

// Command "ClpBd". mode "Normal", "Inverse", or empty to ask; emptied on return.
void CopyPrintImage(QString& mode);
void CopyPrintImage(const QString& mode);
// Converts a BMP file to JPEG (quality 75 + JpgQualAdj) and deletes the BMP once the JPEG is written.
void SaveAsJPG(QString& bmpPath, QString& jpgPath);
// Copies an image file into P\data or P\xray (by the structure's extension) and P\graphics.
void CopyImageFiles(QString& imagePath, QString& structureExt);
// Copy, print or save the energy chart.
void CopyPrintChart(QString& structureName);

// Image file name (without extension) for a structure file: the dots of the file name become "_".
QString ImageStem(const QString& structurePath);
// JPEG quality of the present setting, 0..100.
int JpegQuality();

// The chart window registers its chart here; null while no chart is shown.
void SetChartWidget(QWidget* chart);
QWidget* ChartWidget();

} // namespace qb
