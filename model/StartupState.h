#pragma once
// The start-up's state: drives, program folders, the counters of runs and starts, the logo.
// Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"
#include "model/YesNo.h"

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
    YesNo SoundStarted = Nay;
    YesNo FirstActivate = Nay;
    QString DispChange;
    QString LastChkDate;
    QString StrName;
    QString LogBase;
    int StartCount = 0;
    int StartArg = 0;
    int RunCount = 0;
    int RefreshDataFile = 0;
    int UpdAvail = 0;
    YesNo WebOk = Nay;
};

StartupState& StartupSt();

// The start-up state under the names the modeller's code uses.
inline QString& ProgDrive = StartupSt().ProgDrive;
inline QString& CurDrive = StartupSt().CurDrive;
inline QString& HomeDrive = StartupSt().HomeDrive;
inline QString& TempDir = StartupSt().TempDir;
inline QString& WebCacheDir = StartupSt().WebCacheDir;
inline QString& WavesDir = StartupSt().WavesDir;
inline QString& SoundPlayer = StartupSt().SoundPlayer;
inline YesNo& SoundStarted = StartupSt().SoundStarted;
inline YesNo& FirstActivate = StartupSt().FirstActivate;
inline QString& DispChange = StartupSt().DispChange;
inline QString& LastChkDate = StartupSt().LastChkDate;
inline QString& StrName = StartupSt().StrName;
inline QString& LogBase = StartupSt().LogBase;
inline int& StartCount = StartupSt().StartCount;
inline int& StartArg = StartupSt().StartArg;
inline int& RunCount = StartupSt().RunCount;
inline int& RefreshDataFile = StartupSt().RefreshDataFile;
inline int& UpdAvail = StartupSt().UpdAvail;
inline YesNo& WebOk = StartupSt().WebOk;

} // namespace qb
