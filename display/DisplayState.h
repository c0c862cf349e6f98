#pragma once
// The display's state: bond and highlight colours, line widths, the fit and zoom settings, the
// main picture and the redraw's guards. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"

#include "platform/PictureBox.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace qb {

struct DisplayState {
    int BondColDefault = 0;
    int BondColWeakPi = 0;
    int BondColAlert = 0;
    int BondColTSOdd = 0;
    int BondColTSEven = 0;
    int BondColFraction = 0;
    int BondColHighOrder = 0;
    int HighlightColour = 0;
    double GreyCircleColour = 0;
    double MultiBondGap = 0;
    double SavedRadScale = 0;
    double BondStartScale = 0;
    int LineWidthAdj = 0;
    QString ZoomSetting = QStringLiteral("Zoom");
    QPointer<QWidget> gChart;
    QPointer<plat::PictureBox> gMainPicture;
    long gDrawCount = 0;
    std::vector<int> gLastOrder;
    bool gBusy = false;
    bool gAgain = false;
    int AutoFitMode = 0;
    double MolAXMax = 0;
    double MolBHalfWidth = 0;
};

DisplayState& DisplaySt();

} // namespace qb
