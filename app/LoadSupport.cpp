/*
 * Gives the loading and reporting code plain functions for the main window's texts, buttons and
 * picture. Text calls pass through the I/O box control helpers, while title and repaint calls look
 * up the main form each time and do nothing when there is none. The picture functions measure a
 * molecule before placing it, because placement relies on fresh extents. Closing windows works by
 * form name over Qt's top-level widgets.
 */
#include "app/LoadSupport.h"

#include "model/Globals.h"
#include "dialogue/IOBoxControls.h"
#include "app/QbForm1.h"
#include "app/ShutDown.h"
#include "display/DisplaySettings.h"
#include "display/ImageExport.h"
#include "app/FileHelpers.h"
#include "display/Position.h"
#include "display/Redisplay.h"
#include "display/Scale.h"
#include "environment/Environment.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/Text.h"

#include <QApplication>


namespace qb {

QString Label1Caption() { return CtlText(IOCtl::Label1); }
void SetLabel1(const QString& text) { SetCtlText(IOCtl::Label1, text); }
QString Label2Caption() { return CtlText(IOCtl::Label2); }
void SetLabel2(const QString& text) { SetCtlText(IOCtl::Label2, text); }
void SetLabel6(const QString& text) { SetCtlText(IOCtl::Label6, text); }
QString Text2Text() { return CtlText(IOCtl::Text2); }
void SetText2(const QString& text) { SetCtlText(IOCtl::Text2, text); }

void SetMainCaption(const QString& text)
{
    if (QbForm1* f = Form1()) f->setWindowTitle(text);
}

QString MainCaption()
{
    QbForm1* f = Form1();
    return f ? f->windowTitle() : QString();
}

// Visibility and enabling follow the same flag, so a hidden button cannot be triggered either.
void SetCommand1(const QString& caption, bool visible)
{
    SetCtlText(IOCtl::Command1, caption);
    SetCtlVisible(IOCtl::Command1, visible);
    SetCtlEnabled(IOCtl::Command1, visible);
}

QString Command1Caption() { return CtlText(IOCtl::Command1); }
void SetCommand2Caption(const QString& caption) { SetCtlText(IOCtl::Command2, caption); }

void RefreshMainWindow()
{
    if (QbForm1* f = Form1()) f->repaint();
}

void CloseSideWindows() { UnloadSideForms(); }

namespace {

// Closes the open program windows whose form name passes the test.
template <typename Test>
void CloseWindowsWhere(Test test)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        const QString name = w->objectName();
        // The prefix test keeps windows not named as program forms out of reach, and hidden forms
        // are skipped too.
        if (w->isWindow() && w->isVisible() && name.startsWith(QLatin1String("Qb")) && test(name)) w->close();
    }
}

} // namespace

void CloseEveryWindow()
{
    CloseWindowsWhere([](const QString& name) { return name != QLatin1String("QbForm1"); });
}

void CloseWindow(const QString& formName)
{
    CloseWindowsWhere([&](const QString& name) { return name == formName; });
}

// ---- picture preparation ----
namespace {

// Any name other than those of molecules 2 and 3 falls back to centre 1.
int CentreAnchor(const QString& name)
{
    const int k = name == MolName(2) ? 2 : name == MolName(3) ? 3 : 1;
    return CentrePt(k) + 1;
}

} // namespace

void PicScaleReset() { SetPicScale(0); }

void StoreScaleReference() { SetScaleRatios(); }

void PlaceMol(const QString& name, int mode)
{
    StrExtents(name, 0);
    PosMol(name, mode, CentreAnchor(name));
}

void PlaceSingleMolecule() { PlaceMol(MolName(1), 4); }

// Equal extents give false, and any index other than 2 measures molecule A.
bool XExtentLarger(int index)
{
    QString name = index == 2 ? MolName(2) : MolName(1);
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMax = 0, zMin = 0;
    int keep = 1;
    StrExtents(name, xMin, xMax, yMin, yMax, zMax, zMin, keep);
    return (xMax - xMin) > (yMax - yMin);
}

void ExportPictureWhenMissing(const QString& strFile)
{
    if (strFile.isEmpty()) return;
    // A file with the same stem and any extension counts as an existing picture, so nothing is
    // written over it.
    if (!plat::DirList(ImageStem(strFile) + QStringLiteral(".*")).isEmpty()) return;
    CopyPrintImage(QStringLiteral("Normal"));
}

void WriteMolLogRecord() { WriteMolLog(0); }
void SaveDisplaySettings() { SetDisplayOption(SaveMode); }
void PlaySound(const QString& event) { PlayEventSound(event); }

} // namespace qb
