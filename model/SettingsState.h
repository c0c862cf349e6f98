/*
 * Keeps the settings in one plain struct and gives all its members but MolLogMol a second, shorter
 * name: an inline reference at namespace scope bound to the same storage. Code may use either name
 * and meets the same value, and a write through either is a bare store with no check or notice.
 * The references are bound once, while static objects are initialised, so the struct has to stay
 * at one address as long as they are used. Putting the start values back therefore means assigning
 * into the existing object, not making another.
 */
#pragma once
// The settings: the display settings file's values, the tolerances and the option letters.
// Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/DelocMode.h"
#include "model/YesNo.h"
#include "model/Tables.h"

#include <QString>

namespace qb {

struct SettingsState {
    int WinSizeLevel = 3;
    // The start sizes agree in shape: 32 by 24 is 8 times the 4 by 3 of ScaleUnitW and ScaleUnitH.
    // Nothing here ties these members together, so changing one leaves the others as they were.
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
    // BondTol and BondTolSet are separate storage, as are DelUnbonded and DelTooClose and their
    // Set partners: writing one of a pair does not carry over to the other.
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
    // The molecule whose file the last load read (1 A, 2 B, 3 a pair file; 0 none): the idle
    // keyword question is about that file, even while the current molecule is the pair.
    int MolLogMol = 0;
    YesNo ExplorerNoPath = Nay;
    YesNo AudioOn = Nay;
    QString AudioCode = QStringLiteral("p");
    YesNo ShowCharges = Yea;
    YesNo BeginnerMode = Yea;
    YesNo AutoTempFile = Yea;
    // Qualified, because plain Nay in this struct is the YesNo value.
    DelocMode DelocDetect = DelocMode::Nay;
    DelocMode DelocDetectDef = DelocMode::Nay;
    YesNo ShowHydrogens = Yea;
    QString HideSymbols;
    YesNo StartMoveWin = Yea;
    YesNo CovRadMode = Nay;
    YesNo ColourStyle = Yea;
    QString BondPattern = QStringLiteral("tc");
    YesNo ShowSymbols = Nay;
    YesNo AutoSize = Yea;
    YesNo ShowNumbers = Nay;
    int BondPatternNum = 2;
};

// Runs for each reference below during static initialisation, possibly before main, so it must not
// depend on anything main sets up.
SettingsState& SettingsSt();

// Display settings (the display settings file holds them between runs).
inline int& WinSizeLevel = SettingsSt().WinSizeLevel;
inline int& ViewHalfW = SettingsSt().ViewHalfW;
inline int& ViewHalfH = SettingsSt().ViewHalfH;
inline int& PicHalfW = SettingsSt().PicHalfW;
inline int& PicHalfH = SettingsSt().PicHalfH;
inline int& ScaleUnitW = SettingsSt().ScaleUnitW;
inline int& ScaleUnitH = SettingsSt().ScaleUnitH;
inline int& ZoomFactor = SettingsSt().ZoomFactor;
inline int& AutoAdjBonds = SettingsSt().AutoAdjBonds;
inline int& PicGreyBack = SettingsSt().PicGreyBack;
inline int& MouseGesture = SettingsSt().MouseGesture;
inline int& NewStrImage = SettingsSt().NewStrImage;
inline int& LocStorOpt = SettingsSt().LocStorOpt;
inline double& SliceThick = SettingsSt().SliceThick;
inline double& VdwBound = SettingsSt().VdwBound;
inline double& CovRadAdjTol = SettingsSt().CovRadAdjTol;
inline double& DispRadAdj = SettingsSt().DispRadAdj;
inline double& BondTol = SettingsSt().BondTol;
inline double& BondTolSet = SettingsSt().BondTolSet;
inline double& BondRaiseAdj = SettingsSt().BondRaiseAdj;
inline double& AnnealFactor = SettingsSt().AnnealFactor;
inline double& AtomRadScale = SettingsSt().AtomRadScale;
inline int& DelUnbondedSet = SettingsSt().DelUnbondedSet;
inline int& DelTooCloseSet = SettingsSt().DelTooCloseSet;
inline int& DelUnbonded = SettingsSt().DelUnbonded;
inline int& DelTooClose = SettingsSt().DelTooClose;
inline int& ShowCmdCue = SettingsSt().ShowCmdCue;
inline int& JpgQualAdj = SettingsSt().JpgQualAdj;
inline int& NumSel = SettingsSt().NumSel;
// MolLogMol, its neighbour in the struct, has no short name here and is reached through
// SettingsSt().
inline QString& MolLogDesc = SettingsSt().MolLogDesc;
inline YesNo& ExplorerNoPath = SettingsSt().ExplorerNoPath;

// Option flags (one letter each in the option-letter string).
inline YesNo& AudioOn = SettingsSt().AudioOn;
inline QString& AudioCode = SettingsSt().AudioCode;
inline YesNo& ShowCharges = SettingsSt().ShowCharges;
inline YesNo& BeginnerMode = SettingsSt().BeginnerMode;
inline YesNo& AutoTempFile = SettingsSt().AutoTempFile;
inline DelocMode& DelocDetect = SettingsSt().DelocDetect;
inline DelocMode& DelocDetectDef = SettingsSt().DelocDetectDef;
inline YesNo& ShowHydrogens = SettingsSt().ShowHydrogens;
inline QString& HideSymbols = SettingsSt().HideSymbols;
inline YesNo& StartMoveWin = SettingsSt().StartMoveWin;
inline YesNo& CovRadMode = SettingsSt().CovRadMode;
inline YesNo& ColourStyle = SettingsSt().ColourStyle;
inline QString& BondPattern = SettingsSt().BondPattern;
inline YesNo& ShowSymbols = SettingsSt().ShowSymbols;
inline YesNo& AutoSize = SettingsSt().AutoSize;
inline YesNo& ShowNumbers = SettingsSt().ShowNumbers;
// A new setting needs its member above and, for a short name, a reference here of exactly the
// member's type.
inline int& BondPatternNum = SettingsSt().BondPatternNum;

} // namespace qb
