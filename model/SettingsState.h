#pragma once
// The settings: the display settings file's values, the tolerances and the option letters.
// Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"

#include <QString>

namespace qb {

struct SettingsState {
    int WinSizeLevel = 3;
    int ViewHalfW = 32;
    int ViewHalfH = 24;
    int PicHalfW = 32;
    int PicHalfH = 24;
    int ScaleUnitW = 4;
    int ScaleUnitH = 3;
    int ZoomFactor = 1;
    int AutoAdjBonds = 1;
    int PicGreyBack = 0;
    int MouseGesture = 1;
    int NewStrImage = 1;
    int LocStorOpt = 0;
    double SliceThick = -3.0;
    double VdwBound = DefVdwBound;
    double CovRadAdjTol = 0.03;
    double DispRadAdj = 0.0;
    double BondTol = 0.0;
    double BondTolSet = 0.0;
    double BondRaiseAdj = 0.0;
    double AnnealFactor = 2.0;
    double AtomRadScale = 0.0;
    int DelUnbondedSet = 0;
    int DelTooCloseSet = 0;
    int DelUnbonded = 0;
    int DelTooClose = 0;
    int ShowCmdCue = 0;
    int JpgQualAdj = 0;
    int NumSel = 0;
    QString MolLogDesc;
    QString ExplorerNoPath = NayStr;
    QString AudioOn = NayStr;
    QString AudioCode = QStringLiteral("p");
    QString ShowCharges = YeaStr;
    QString BeginnerMode = YeaStr;
    QString AutoTempFile = YeaStr;
    QString DelocDetect = NayStr;
    QString DelocDetectDef = NayStr;
    QString ShowHydrogens = YeaStr;
    QString HideSymbols;
    QString StartMoveWin = YeaStr;
    QString CovRadMode = NayStr;
    QString ColourStyle = YeaStr;
    QString BondPattern = QStringLiteral("tc");
    QString ShowSymbols = NayStr;
    QString AutoSize = YeaStr;
    QString ShowNumbers = NayStr;
    int BondPatternNum = 2;
};

SettingsState& SettingsSt();

} // namespace qb
