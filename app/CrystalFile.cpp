// Crystal coordinate files and the fractional to Cartesian conversion.
#include "app/CrystalFile.h"
#include "dialogue/Ask.h"
#include "app/Erase.h"

#include "model/FileCheck.h"
#include "app/FileDialogue.h"
#include "app/FileHelpers.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "app/StructureFile.h"
#include "model/AtomRecord.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"
#include "model/PathNames.h"

#include <QRegularExpression>

#include <functional>

#include <vector>


namespace qb {

QString RFactorFromField(const QString& field)
{
    const QString f = field.trimmed();
    // "^" from typed data, "+" from the companion's converters, or nothing: no R factor.
    if (f.isEmpty() || f == QLatin1String("+") || f.contains(QLatin1Char('^'))) return QStringLiteral("+");
    if (f.contains(QLatin1String("R_Factor")) || f.contains(QLatin1String("Resolution_High")))
        return f;
    return QStringLiteral("R_Factor = ") + f;
}

QString RFactorFromTyped(const QString& answer)
{
    QString t = plat::UCase(plat::Trim(answer));
    if (t.isEmpty()) return QStringLiteral("+");
    // The value is what follows the key's "=", or the whole answer when there is none; a value
    // that is not a number ("NONE") means no R factor. A value of 0 ("R_H = 2.0" ends in 0) is
    // still a value.
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    const QString value = plat::Trim(eq >= 0 ? t.mid(eq + 1) : t);
    if (!plat::IsNumeric(value)) return QStringLiteral("+");
    if (eq < 0) return t;
    // The short keys are spelled out; a key typed in full keeps its usual spelling.
    // Every key is written in one of the two spellings the structure reader looks for, so the
    // value is found again when the structure is reloaded: a resolution under "Resolution_High",
    // any R factor (R_F, R_FACTOR_GT, R_FACTOR_OBS, R) under "R_Factor".
    const QString key = plat::Trim(t.left(eq));
    const bool resolution = key.startsWith(QLatin1String("R_H")) || key.startsWith(QLatin1String("RES"));
    return (resolution ? QStringLiteral("Resolution_High") : QStringLiteral("R_Factor")) +
           QStringLiteral(" = ") + value;
}

QString CrystalTitle(const QString& title, const QString& srcExt)
{
    QString t = title;
    if (!t.contains(QLatin1Char('.'))) t += srcExt;
    // Only a title too short to name anything is padded ("x." becomes "x.**"; "x.y" stays).
    if (t.size() < 3)
        while (t.size() < 4) t += QLatin1Char('*');
    return t;
}

namespace {

struct FracAtom {
    double fx = 0, fy = 0, fz = 0;
    QString sym;
};

// A question of the typed entry, "What is the " & text in line 2, and the answer the caller can
// use. An empty answer comes back as it is (the caller's default
// applies); one that `usable` refuses is named in line 1 with `refusal` and the question is asked
// again, rather than read as something else behind the user's back. `usable` may normalise the
// answer it accepts.
QString AskUntilUsable(const QString& text, const QString& hint, const QString& refusal,
                       const std::function<bool(QString&)>& usable)
{
    QString refused;
    for (;;) {
        QString answer = plat::Trim(Ask({.line1 = refused.isEmpty() ? QString() : refused + refusal,
                                          .line2 = WhatIsTheStr + text,
                                          .hint = hint,
                                          .mode = 1})
                                         .typed);
        if (answer.isEmpty()) return answer;
        refused = answer;
        if (usable(answer)) return answer;
    }
}

// A typed number; an empty answer is 0. "1O" or "10 A" is refused, not read as 1 or 10.
double AskValue(const QString& text, const QString& hint = QString())
{
    double value = 0;
    AskUntilUsable(text, hint, QStringLiteral(" - is not a number. Enter the value again."),
                   [&value](QString& answer) {
                       if (!plat::IsNumeric(answer)) return false;
                       try {
                           value = plat::Val(answer);
                           return true;
                       } catch (const plat::RtError&) {
                           return false;  // beyond the number range
                       }
                   });
    return value;
}

// A typed element symbol, normalised ("br" gives "Br"); empty when the answer was empty. A symbol
// the atom data does not hold is refused rather than turned into carbon.
QString AskElement(const QString& text)
{
    return AskUntilUsable(text, QString(), QStringLiteral(" - is not an element symbol. Enter the symbol again."),
                          [](QString& answer) {
                              int idx = -1;
                              ElementIndex(answer, idx);
                              return idx > 0;
                          });
}

// An information prompt with two answers; true when the first one was chosen.
bool AskChoice(const QString& line1, const QString& line2, const QString& first, const QString& second)
{
    return Ask({.line1 = line1,
         .line2 = line2,
         .answers = {first, second},
         .hint = QString()}).choice == first;
}

bool AskYesNo(const QString& line1, const QString& line2 = QString())
{
    return AskChoice(line1, line2, YesStr, NoStr);
}

void Inform(const QString& line1, const QString& line2, const QString& hint = QString())
{
    Ask({.line1 = line1,
         .line2 = line2,
         .hint = hint});
}

void SeriousError(const QString& why)
{
    Inform(QStringLiteral("A SERIOUS ERROR HAS OCCURRED!"), why);
}

QString XrayFolder() { return ProgDrive + ProgFolder + QStringLiteral("\\xray\\"); }

bool InXrayFolders(const QString& path)
{
    return plat::LCase(path).contains(plat::LCase(ProgFolder + QStringLiteral("\\xray")));
}

// The stored crystal file: cell, title, R-factor text and fractional atoms. A damaged file raises
// error 62 naming it, before anything is used.
bool ReadCrystalFile(const QString& path, UnitCell& cell, QString& title, QString& rText,
                     std::vector<FracAtom>& atoms)
{
    const CleanedFile cleanedFile(path);
    const QString& readPath = cleanedFile.ReadPath();
    try {
        plat::OpenFile f(readPath, plat::OpenMode::Input);
        plat::Input(f.No(), cell.a, cell.b, cell.c, title);
        plat::Input(f.No(), cell.alpha, cell.beta, cell.gamma, rText);
        while (!plat::Eof(f)) {
            FracAtom a;
            plat::Input(f.No(), a.fx, a.fy, a.fz, a.sym);
            atoms.push_back(a);
        }
    } catch (const plat::RtError& e) {
        if (e.number() == 53 || e.number() == 76 || e.number() == 75) throw;
        plat::RaiseRt(62, QStringLiteral("XrayCoords"), BadFormatMsg(path));
    }
    return true;
}

// The atoms at their Cartesian coordinates, as molecule A of a structure of their own.
Structure CartesianStructure(const UnitCell& cell, const std::vector<FracAtom>& atoms)
{
    Structure s;
    const int n = static_cast<int>(atoms.size());
    s.SizeAtomTables(n, LigSlotCap);
    for (int i = 1; i <= n; ++i) {
        const FracAtom& f = atoms[static_cast<std::size_t>(i - 1)];
        AtomRecord a;
        FracToCart(cell, f.fx, f.fy, f.fz, a.x, a.y, a.z);
        a.sym = f.sym;
        PutAtom(s, i, a);
    }
    s.NumAtoms = n;
    s.NumMols = n > 0 ? 1 : 0;
    s.A = {1, n};
    s.B = {n + 1, 0};
    return s;
}

// Typed entry of a new crystal data set. Returns false when nothing is to be loaded.
bool TypeCrystalData(QString& strName, UnitCell& cell, QString& title, std::vector<FracAtom>& atoms)
{
    Ask({.line1 = WhatIsTheStr + QStringLiteral("new atomic coordinate datafile's name?"),
         .line2 = QStringLiteral("Do not specify a drive/directory or file extension."),
         .hint = QString(),
         .mode = 1});
    QString name = plat::Trim(IOAnswer);
    if (name.isEmpty()) name = QStringLiteral("TempXrayInputFile");
    name = plat::LCase(name);
    if (name.contains(QLatin1Char('.'))) name = name.left(name.indexOf(QLatin1Char('.')));
    // A typed name is a bare file name: folder parts would put the files elsewhere, and the
    // characters a file name cannot hold would make the files impossible to write.
    if (name.contains(QLatin1Char('\\'))) name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    name.remove(QRegularExpression(QStringLiteral("[/:*?\"<>|]")));
    if (name.isEmpty()) name = QStringLiteral("tempxrayinputfile");

    Inform(QStringLiteral("Unit cell axis lengths must be in Angstroms, NOT pm."),
           QStringLiteral("Unit cell axis angles must be in degrees, NOT radians."),
           QStringLiteral("Get the fractional coordinate multiplier from the experimental data."));

    Ask({.line1 = WhatIsTheStr +
                QStringLiteral("study's R Factor, R_Factor, R_Factor_gt, R_Factor_obs, or Resolution_High"),
         .line2 = QStringLiteral(
        "For PDB files enter R_H = value, for CIF/CIX files enter R_F = value.  Observe the format."),
         .hint = QString(),
         .mode = 1});
    RFactorText = RFactorFromTyped(IOAnswer);

    cell.a = AskValue(QStringLiteral("length of the X-axis - A"));
    cell.b = AskValue(QStringLiteral("length of the Y-axis - B"));
    cell.c = AskValue(QStringLiteral("length of the Z-axis - C"));
    if (cell.a * cell.b * cell.c == 0) {
        SeriousError(QStringLiteral("A unit cell axis lengths was set to Zero."));
        return false;
    }
    cell.alpha = AskValue(QStringLiteral("Axis angle Alpha?"), QStringLiteral("90"));
    if (cell.alpha == 0) cell.alpha = 90;
    cell.beta = AskValue(QStringLiteral("Axis angle Beta?"), QStringLiteral("90"));
    if (cell.beta == 0) cell.beta = 90;
    cell.gamma = AskValue(QStringLiteral("Axis angle Gamma?"), QStringLiteral("90"));
    if (cell.gamma == 0) cell.gamma = 90;
    QString why;
    if (!CellIsValid(cell, &why)) {
        SeriousError(why);
        return false;
    }
    double multiplier = AskValue(QStringLiteral("Fractional Coordinate Multiplier?"), QStringLiteral("10000"));
    if (multiplier == 0) multiplier = 1;
    const double scale = 1.0 / multiplier;

    for (int n = 1;; ++n) {
        const QString sym = AskElement(QStringLiteral("type, e.g Br, of Atom") + plat::Str(n));
        if (sym.isEmpty() || n > MaxAtomCap) break;
        FracAtom a;
        a.sym = sym;
        a.fx = AskValue(QStringLiteral("atom's X Coordinate")) * scale;
        a.fy = AskValue(QStringLiteral("atom's Y Coordinate")) * scale;
        a.fz = AskValue(QStringLiteral("atom's Z Coordinate")) * scale;
        const QString shown = QStringLiteral("Atom") + plat::Str(n) + QStringLiteral(" - ") + sym +
                              NumToStr(a.fx) + NumToStr(a.fy) + NumToStr(a.fz);
        if (AskYesNo(shown, QStringLiteral("Is the data OK?"))) atoms.push_back(a);
        else --n;  // the same atom again
    }
    // A list whose first symbol is empty holds no atoms.
    if (atoms.empty()) return false;

    const QString folder = CurFolder.isEmpty() ? ProgFolder + QStringLiteral("\\data") : CurFolder;
    const QString drive = CurFolder.isEmpty() || CurDrive.isEmpty() ? ProgramFolderDrive() : CurDrive;
    const QString crystal = drive + folder + QStringLiteral("\\") + name + QStringLiteral(".xcc");
    title = name + QStringLiteral(".xcc");
    bool write = true;
    if (plat::FileExists(crystal))
        write = ConfirmDataLoss(QStringLiteral("That structure data file already exists, over-write it?"));
    if (write) {
        SetCtlText(IOCtl::Label1, QStringLiteral("Writing literature coords -") + QStringLiteral(" ") + crystal);
        plat::OpenFile out(crystal, plat::OpenMode::Replace);
        plat::Write(out, {cell.a, cell.b, cell.c, RecordSafeText(title)});
        plat::Write(out, {cell.alpha, cell.beta, cell.gamma, RecordSafeText(RFactorText)});
        for (const FracAtom& a : atoms) plat::Write(out, {a.fx, a.fy, a.fz, RecordSafeText(a.sym)});
        out.Close();
        if (!InXrayFolders(crystal) && LogoExt.isEmpty()) {
            XCopyFile(crystal, XrayFolder() + QStringLiteral("xlcxcc\\"));
            XCopyFile(crystal, XrayFolder());
        }
    }
    RFactorText = RFactorFromField(RFactorText);
    strName = drive + folder + QStringLiteral("\\") + name;
    return true;
}

} // namespace

Structure ReadCrystalStructure(const QString& path, QString& rField, QString& refusal)
{
    UnitCell cell;
    QString title;
    std::vector<FracAtom> atoms;
    rField.clear();
    refusal.clear();
    ReadCrystalFile(path, cell, title, rField, atoms);
    if (!CellIsValid(cell, &refusal)) return Structure{};
    Structure s = CartesianStructure(cell, atoms);
    s.Mols.MolTitle(1) = title;
    s.Mols.MolFile(1) = path;
    return s;
}

void XrayCoords(int& counter, QString& ext, QString& path)
{
    XrayHLpOnly = 0;
    const int firstNew = counter + 1;
    const QString lext = plat::LCase(ext);
    bool stored = lext == QLatin1String(".xlc") || lext == QLatin1String(".xcc");
    if (!stored) {
        stored = AskChoice(QStringLiteral("Use the atomic coordinate data stored in a xcc/xlc data file, or"),
                           QStringLiteral("Manually enter NEW atomic coordinate data from a text source."),
                           QStringLiteral("Stored"), QStringLiteral("New"));
        path.clear();
    }

    QString title;
    QString strName;
    Structure read;
    if (stored) {
        SetCtlText(IOCtl::Label1, QStringLiteral("Loading - ") + MolFile(CurMol));
        strName = plat::LCase(path);
        const int dot = ExtDotPos(strName);
        if (dot > 0) strName = strName.left(dot - 1);
        QString crystal = strName + lext;
        QString found;
        int readOnly = 0;
        ChkFileExists(crystal, found, readOnly);
        // The crystal file is only read, so a read-only one is as good as any.
        if (found != YeaStr) return;
        QString rText, why;
        read = ReadCrystalStructure(crystal, rText, why);
        if (!why.isEmpty()) {
            SeriousError(why);
            return;
        }
        RFactorText = RFactorFromField(rText);
        title = CrystalTitle(read.Mols.MolTitle(1), ReadSrcExt);
        if (!InXrayFolders(crystal) && LogoExt.isEmpty()) {
            XCopyFile(crystal, XrayFolder() + QStringLiteral("xlcxcc\\"));
            XCopyFile(crystal, XrayFolder());
        }
    } else {
        UnitCell cell;
        std::vector<FracAtom> atoms;
        if (!TypeCrystalData(strName, cell, title, atoms)) return;
        read = CartesianStructure(cell, atoms);
    }
    if (read.NumAtoms == 0) return;
    if (!EnsureAtomRoom(counter + read.NumAtoms + 1)) return;

    const int lastNew = InstallStructure(read, counter);
    ModelCCLen = CCRefLen(1);
    SetScaleRatios();

    const QString xxs = strName + QStringLiteral(".xxs");
    bool write = true;
    if (plat::FileExists(xxs))
        write = ConfirmDataLoss(QStringLiteral("That structure data file already exists, over-write it?"));
    if (write) {
        plat::OpenFile out(xxs, plat::OpenMode::Replace);
        int serial = 0;
        for (int i = firstNew; i <= lastNew; ++i) {
            plat::Write(out, {RoundedTo(AtomX(i), 6) + 0.0, RoundedTo(AtomY(i), 6) + 0.0,
                              RoundedTo(AtomZ(i), 6) + 0.0, RecordSafeText(AtomSym(i)), ++serial});
        }
        plat::Write(out, {0, 0, 0, QStringLiteral("#") + RecordSafeText(title), serial + 1});
        if (!RFactorText.isEmpty() && RFactorText != QLatin1String("+"))
            plat::Print(out, {RFactorText});
        out.Close();
    }
    const QString xrayCopy = XrayFolder() + xxs.mid(xxs.lastIndexOf(QLatin1Char('\\')) + 1);
    const QString lowerXray = plat::LCase(XrayFolder());
    const bool directlyInXray = plat::LCase(xxs).startsWith(lowerXray) &&
                                !xxs.mid(lowerXray.size()).contains(QLatin1Char('\\'));
    if (!(!write && directlyInXray) && LogoExt.isEmpty() && !SameFile(xrayCopy, xxs))
        CopyFileOver(xxs, xrayCopy);

    counter = lastNew;
    // The crystal file that was read is kept: it is the user's data.
    MolFile(CurMol) = xxs;
    path = xxs;
}

} // namespace qb
