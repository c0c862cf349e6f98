#pragma once
// The start-up's state: drives, program folders, the counters of runs and starts, the logo.
// Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"

#include <QString>

namespace qb {

struct StartupState {
    QString ProgDrive;
    QString CurDrive;
    QString HomeDrive;
    QString TempDir;
    QString WebCacheDir;
    QString WavesDir;
    QString SoundPlayer;
    QString SoundStarted = NayStr;
    QString FirstActivate = NayStr;
    QString DispChange;
    QString LastChkDate;
    QString StrName;
    QString LogBase;
    int StartCount = 0;
    int StartArg = 0;
    int RunCount = 0;
    int RefreshDataFile = 0;
    int UpdAvail = 0;
    QString WebOk = NayStr;
};

StartupState& StartupSt();

} // namespace qb
