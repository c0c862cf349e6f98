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
    // The data folder below CurDrive ("\..." without a final backslash), and the temporary copies
    // of A, B and the pair that the log names are built with.
    QString CurFolder;
    VbArray<QString> TempCopyName{0, 3};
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
// The program's own folder, where its data and settings files live.
inline QString ProgRoot() { return ProgDrive + ProgFolder; }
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
inline QString& CurFolder = StartupSt().CurFolder; // data folder below CurDrive: "\..." without a final backslash
inline VbArray<QString>& TempCopyName = StartupSt().TempCopyName; // (0 To 3): temporary copy of A, B, the pair
inline int& StartCount = StartupSt().StartCount;
inline int& StartArg = StartupSt().StartArg;
inline int& RunCount = StartupSt().RunCount;
inline int& RefreshDataFile = StartupSt().RefreshDataFile;
inline int& UpdAvail = StartupSt().UpdAvail;
inline YesNo& WebOk = StartupSt().WebOk;

} // namespace qb
