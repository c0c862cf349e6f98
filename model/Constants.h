/*
 * Supplies the fixed texts, symbol sets, angles, tolerances and factors that the modeller's code
 * compares with and computes from. The symbol sets are plain strings searched by InSet, so the
 * order of their characters and their separators decide what matches. Several constants are built
 * from earlier ones, such as PlanarCSym from PiMark, and must stay below them, since these
 * variables are initialised in the order they are declared.
 */
#pragma once
// The modeller's named constants: texts, element sets and numbers that never change at run time.
#include <QChar>
#include <QString>

#include <array>
#include <cmath>

namespace qb {

// ---------------------------------------------------------------------------------------------
// Named string constants
// ---------------------------------------------------------------------------------------------
inline const QString YeaStr = QStringLiteral("YEA");
// DelocText and DelocFromText spell YEA, NAY and AUTO as literals of their own, so a change to
// these texts has to be made there as well.
inline const QString NayStr = QStringLiteral("NAY");
inline const QString YesStr = QStringLiteral("Yes");
inline const QString NoStr = QStringLiteral("No");
inline const QString StopStr = QStringLiteral("Stop");
inline const QString ExitStr = QStringLiteral("Exit");
inline const QString SelectStr = QStringLiteral("Select");
inline const QString ViewStr = QStringLiteral("View");
inline const QString OKStr = QStringLiteral("OK");
inline const QString OKQueryStr = QStringLiteral("OK?");
inline const QString ContinueStr = QStringLiteral("CONTINUE");
inline const QString AutoStr = QStringLiteral("AUTO");
inline const QString ClearMode = QStringLiteral("Clear");
inline const QString SaveMode = QStringLiteral("Save");
inline const QString ReLoadMode = QStringLiteral("ReLoad");
inline const QString WaitMode = QStringLiteral("WAIT");
inline const QString LoopMode = QStringLiteral("loop");
inline const QString AsvMode = QStringLiteral("ASV");
inline const QString SvaMode = QStringLiteral("SVA");
// The automatic docking drive's command code: the drive pushes it, the dock panel and the bond
// length change read it.
inline const QString DockAutoCode = QStringLiteral("DOCKA");
inline const QString EmptyStr;
inline const QString CrLf = QStringLiteral("\r\n");
inline const QString TildeStr = QStringLiteral("~");
inline const QString AllFilesStr = QStringLiteral("*.*");
inline const QString SemicolonStr = QStringLiteral(";");
inline const QString PlusStr = QStringLiteral("+");
inline const QString MinusStr = QStringLiteral("-");
inline const QString DashStr = QStringLiteral("-");
inline const QString DotStr = QStringLiteral(".");
inline const QString StarStr = QStringLiteral("*");
// ReadAtomDataFile and HoldsAtomRecord test for this character with their own literal, so changing
// it here does not change them.
inline const QString DelocMark = QStringLiteral("#");
inline const QString PairSepStr = QStringLiteral("_+_");
inline const QString SpDashSpStr = QStringLiteral(" ") + DashStr + QStringLiteral(" ");
inline const QString Blank4Str = QStringLiteral("    ");
// The degree sign (planar-sp3 mark) and the middle dot are single Latin-1 characters.
inline const QString PiMark = QString(QChar(176));
inline const QString MidDotStr = QStringLiteral(" ") + QString(QChar(183));
inline const QString PleaseWaitStr = QStringLiteral("Please Wait");
inline const QString WorkingStr = QStringLiteral("Working...");
inline const QString StrainLabel = QStringLiteral("Strain Energy ->");
inline const QString ClickOKStr = QStringLiteral("Click {OK}");
inline const QString SelectTheStr = QStringLiteral("Select the ");
inline const QString IdentifyTheStr = QStringLiteral("Identify the ");
inline const QString WhatIsTheStr = QStringLiteral("What is the ");
inline const QString ClickEnterStr = QStringLiteral("Left- or Right-Click on, or enter the number of, ");
inline const QString MsgMustElaborate = QStringLiteral("Structures must be fully elaborated before using this routine.");
inline const QString MsgOneLogical = QStringLiteral("There can only be one logical structure in memory.");
inline const QString MsgReorient = QStringLiteral("Move the molecule into a better orientation?");
inline const QString DefEnvCodes = QStringLiteral(" -SLCHMnQTwvdZp- ");
inline const QString ProgName = QStringLiteral("Corvane");
// Starts with a backslash and ends without one: LoadAtomData puts the drive before it and a
// backslash with the file name after it.
inline const QString ProgFolder = QStringLiteral("\\qelbrix");
// The foreign structure formats' extensions, the one list of them: the modeller converts them
// through the companion, a structure's deletion takes such a file only when the user names it, and
// the converter takes them as its input. Their order is the modeller's order of look-up.
inline constexpr std::array<const char*, 20> ForeignExtNames = {"cif", "cix", "csd", "cmf", "pdb", "ent", "inp",
                                                                "xcx", "xyz", "alc", "m3d", "mol", "mol2", "sch",
                                                                "sdf", "mop", "mm2", "mm3", "mm4", "mmx"};
// The list as one text, the words separated by a blank.
inline const QString ForeignExts = [] {
    QString all;
    for (const char* e : ForeignExtNames) {
        // The blank goes in before each word but the first, giving "cif cix csd" and so on with
        // none at either end.
        if (!all.isEmpty()) all += QLatin1Char(' ');
        all += QLatin1String(e);
    }
    return all;
}();
// The extension (without its dot, in any case) is one of the list's.
inline bool IsForeignExt(const QString& ext)
{
    // Whole names are compared, so "MOL2" matches while "mo" or ".mol" does not.
    for (const char* e : ForeignExtNames)
        if (ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Element and symbol sets (membership is a substring test).
inline bool InSet(const QString& sym, const QString& set) { return set.contains(sym); }
inline const QString ElemSymbolC = QStringLiteral("C");
inline const QString ElemSymbolH = QStringLiteral("H");
inline const QString ElemSymbolN = QStringLiteral("N");
inline const QString ElemSymbolO = QStringLiteral("O");
inline const QString ElemSymbolS = QStringLiteral("S");
inline const QString ElemSymbolP = QStringLiteral("P");
inline const QString ElemSymbolF = QStringLiteral("F");
inline const QString ElemSymbolB = QStringLiteral("B");
inline const QString LonePairSym = QStringLiteral("lp");
inline const QString LoneElecSym = QStringLiteral("le");
inline const QString PlanarCSym = QStringLiteral("C") + PiMark;
// Reads as H, D, le and lp run together. InSet finds any substring, so an empty symbol would count
// as a member of every set.
inline const QString TermSyms = QStringLiteral("HDlelp");
inline const QString LoneSyms = QStringLiteral("lelp");
// The star closes each symbol: searched as "C*", carbon is not found, whereas a bare "C" would
// match inside "Cl*".
inline const QString HalogenSyms = QStringLiteral("Cl*Br*I*");
inline const QString HypervalSymsStart = QStringLiteral("P*S*Se*Ge*As*Sb*");
inline const QString IodSulfSyms = QStringLiteral("IS");
inline const QString Group13Syms = QStringLiteral("BAlGaInTl");
// Oxygen stands without a star, so "O" is found but "O*" is not; sulfur and selenium appear both
// starred and with PiMark.
inline const QString ChalcoSyms = QStringLiteral("OS*Se*S") + PiMark + QStringLiteral("Se") + PiMark;
inline const QString HighSpinSyms = QStringLiteral("MnFeCoNi");
inline const QString PlanarCBSyms = PlanarCSym + QStringLiteral("B");
// Holds "C" and "S" with PiMark, and "N" and "O" bare; "N" with PiMark is not found, since "O"
// follows the N directly.
inline const QString PlusMarkSyms = PlanarCSym + QStringLiteral("NOS") + PiMark;

// ---------------------------------------------------------------------------------------------
// Numeric constants
// ---------------------------------------------------------------------------------------------
inline constexpr int LastHeavyType = 36;
inline constexpr int LastHLpType = 40;
inline constexpr int FirstMetalType = 45;
inline constexpr int LigSlotCap = 16;
inline constexpr int MinLigSlots = 6;
inline constexpr int MaxRingPath = 21;
inline constexpr int Sp3ListDim = 30;
inline constexpr int NonBondDim = 101;
inline constexpr int NbrViewDim = 101;
inline constexpr int MaxRecent = 50;
inline constexpr int AxisMovesSet = 30;
inline constexpr int BondForceDiv = 6;
inline constexpr int WinGap = 5;
// These are ints, so dividing one by another truncates: Deg90 / Deg180 is 0.
inline constexpr int Deg60 = 60, Deg90 = 90, Deg180 = 180, Deg270 = 270, Deg360 = 360;
inline constexpr double TetAngle = 109.47122;
inline constexpr double TrigAngle = 120.0;
// DegreeFactor divides PiConst by this for the Modeller style, so its value also sets how sin, cos
// and tan read degrees.
inline constexpr double LinAngle = 180.0;
inline constexpr double PlanarAngle = 117.0;
inline constexpr double PlanarDihed = 20.0;
// The evaluator writes 3.14159265359 for "pi" in an expression, so this value reaches only the
// Modeller style's degree conversion there.
inline constexpr double PiConst = 3.14159265358979;
inline const double DegToRad = PiConst / 180.0;
inline const double Sqrt2 = std::sqrt(2.0);
inline const double Sqrt3 = std::sqrt(3.0);
// Written with floating-point operands, as 1 / 2 in ints would give 0.
inline const double Half = 1.0 / 2.0;
inline const double Third = 1.0 / 3.0;
inline const double Quarter = 1.0 / 4.0;
inline const double ThreeQuarters = 3.0 / 4.0;
inline constexpr double TolE4 = 1e-4, TolE5 = 1e-5, TolE6 = 1e-6, TolE8 = 1e-8;
inline constexpr double NoEnergyYet = 4606201.986;
inline constexpr double RoundNudge = 0.055;
inline constexpr double BondForceK = 86.0;
inline constexpr double OriginX = 0.02, OriginY = -0.02, OriginZ = -0.02;
inline constexpr double MarkX = 1.0, MarkY = 1.0;
inline constexpr double DefVdwBound = 0.5022;
// Two lone pseudo-atoms meet (the lone-pair term acts between them) nearer than their two working
// radii and this gap.
inline constexpr double LoneLoneGap = 2.191;
// Upper end, itself allowed, of what SetDerivedConstants accepts; lying just above 0.03, it lets a
// setting of 0.03 through.
inline constexpr double MaxBondTol = 0.03001;
// Must stay above 0 and within MaxBondTol, or SetDerivedConstants would put in a value that it
// rejects itself on the next call.
inline constexpr double DefBondTol = 0.015001;
inline constexpr double BondRaiseFrac = 0.3001;
inline constexpr double InitBigStep = 0.03333;
// SetDerivedConstants raises this to powers from -4 to 14 for the bond length factors; a negative
// power lengthens, as b to the -4 is about 1.151.
inline constexpr double BondStepBase = 0.96545037;
inline constexpr double RadFacMetal = 0.96545037;
// Lies 1e-8 below RadFacMetal, so an exact comparison tells the two apart.
inline constexpr double RadFacMetalSet = 0.96545036;
// Equals BondStepBase squared, rounded to eight decimals.
inline constexpr double RadFacNonMetal = 0.93209442;
inline const double RadFacNonMetalSet = 0.93209442 - 1e-8;
inline constexpr int MaxEngAtoms = 2048;
inline constexpr int MaxAtomCap = 20481;
inline constexpr int StartAtomCapacity = 1024;

} // namespace qb
