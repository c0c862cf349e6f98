/*
 * Loads the atom data table at start-up and derives from the settings the energy scales and
 * reference bond lengths that go with it. LoadAtomData drives the sequence: the energy unit is
 * settled first because SetDerivedConstants multiplies by its factor, then the file is read into
 * ElemSym and ElemData, and last the planar symbols collected on the way extend HypervalSyms.
 * Results go to shared globals, and ReadAtomDataFile reports failure as text, which LoadAtomData
 * turns into the program's end.
 */
#include "model/AtomData.h"

#include "model/FileCheck.h"
#include "model/FileTools.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "model/Rounding.h"

#include "platform/Files.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include <cstdlib>

namespace qb {

namespace {
constexpr double kKJPerKcal = 4.184083;
constexpr double kRefCC = 1.532;
} // namespace

QString AtomDataMissingMessage()
{
    return QStringLiteral("The critical file QLBDATA.DAT is not in the \\Qelbrix directory.") + CrLf +
           QStringLiteral("Locate, then copy this file to the \\Qelbrix directory.") + CrLf + CrLf +
           QStringLiteral("It is not possible to continue.");
}

void SettleEnergyUnit()
{
    // The factor acts as a switch: 1 or less selects kcal/mol and anything above 1 becomes
    // 4.184083, so a repeated call leaves the result unchanged.
    if (EngUnitFactor <= 1.0) {
        EngUnitFactor = 1.0;
        EngUnitText = QStringLiteral(" kcal/mol");
    } else {
        EngUnitFactor = kKJPerKcal;
        EngUnitText = QStringLiteral(" kJ/mol");
    }
}

void SetDerivedConstants()
{
    // A tolerance outside 0 to MaxBondTol is replaced by the default in both variables; an
    // accepted one leaves BondTolSet as it was.
    if (BondTol <= 0.0 || BondTol > MaxBondTol) {
        BondTol = DefBondTol;
        BondTolSet = DefBondTol;
    }
    StretchFrac = 0.0715954;
    CovRadAdjScan = 0.19220307;
    CovRadAdj = 0.19220307;
    if (BondRaiseAdj < -0.05 || BondRaiseAdj > 0.05) BondRaiseAdj = 0.0;
    // With kcal/mol this gives 25.0001 and ContactK 1000.004; with kJ/mol EngScale is about
    // 104.6025.
    EngScale = EngUnitFactor * 25.0001;
    EngScaleBase = EngScale;
    ContactK = 40.0 * EngScale;

    const double b = BondStepBase;
    // Entry k - 1 here becomes BondLenFac(k): slot 2 holds b to the 4th, about 0.8688, which makes
    // CCRefLen(2) about 1.331, and slot 9 yields 1.249.
    const double fac[9] = {1.0, std::pow(b, 4), std::pow(b, 7), std::pow(b, 10), std::pow(b, 14),
                           std::pow(b, -4), std::pow(b, 3), std::pow(b, 6), 1.249 / kRefCC};
    if (!BondLenFac.InBounds(10)) BondLenFac.ReDim(1, 10);
    if (!CCRefLen.InBounds(10)) CCRefLen.ReDim(1, 10);
    if (!PiLenFac.InBounds(5)) PiLenFac.ReDim(1, 5);
    for (int k = 1; k <= 9; ++k) BondLenFac(k) = fac[k - 1];
    BondLenFac(10) = 0.0;
    PiLenFac(1) = 1.0;
    PiLenFac(2) = b;
    PiLenFac(3) = 1.442 / kRefCC;
    PiLenFac(4) = 1.0;
    PiLenFac(5) = 1.0;

    // Fills in only an unset (zero) value and needs BondLenFac(6) from the loop above: that factor
    // is about 1.1510, so the result is 1 - 0.1510 / 0.1922, about 0.214.
    if (WeakBondOrder == 0.0)
        WeakBondOrder = RoundedTo(1.0 - (kRefCC * BondLenFac(6) - kRefCC) / (CovRadAdjScan * kRefCC), 6);

    for (int k = 1; k <= 10; ++k) CCRefLen(k) = kRefCC * BondLenFac(k);
    ModelCCLen = CCRefLen(1);
    DefCCLen = CCRefLen(1);
}

QString ReadAtomDataFile(const QString& path)
{
    QStringList lines;
    try {
        lines = plat::ReadAllLines(path);
    } catch (const plat::RtError& e) {
        return e.description();
    }
    if (lines.isEmpty()) return QStringLiteral("it is empty");
    const QString first = lines.at(0).section(QLatin1Char(','), 0, 0);
    double nRead = 0;
    // A count beyond the number range ("1e999") holds no count, as text that is no number.
    if (!plat::TryVal(first, nRead)) nRead = 0;
    // The bound of 1e6 keeps the cast within int; rounding goes to the even neighbour, so 0.5
    // gives 0 and is refused below.
    const int n = nRead > 0 && nRead < 1e6 ? static_cast<int>(plat::RoundHalfEven(nRead)) : 0;
    if (n < 1) return QStringLiteral("its first line holds no entry count");
    if (lines.size() - 1 < n)
        return QStringLiteral("it lists %1 entries but holds %2").arg(n).arg(lines.size() - 1);

    ElemSym.ReDim(0, n);
    ElemData.ReDim(0, 4, 0, n);
    TypeColour.ReDim(0, n);
    PlanarTypes.clear();
    for (int k = 1; k <= n; ++k) {
        const QStringList fields = lines.at(k).split(QLatin1Char(','));
        QString sym = fields.value(0);
        sym.remove(QLatin1Char('"'));
        sym = plat::Trim(sym);
        if (sym.contains(QLatin1Char('#'))) {
            // "C#" turns into C with PiMark and stays out of PlanarTypes, while "N#" is turned
            // likewise and added.
            sym = sym.left(sym.size() - 1) + PiMark;
            if (sym != PlanarCSym) PlanarTypes += sym;
        }
        ElemSym(k) = sym;
        // A missing field counts as 0, as a field that does not read as a number does.
        for (int f = 1; f <= 4; ++f) {
            double v = 0;
            if (!plat::TryVal(fields.value(f), v))
                return QStringLiteral("entry %1 holds a number beyond the number range").arg(k);
            ElemData(f, k) = v;
        }
    }
    // Stored only after each entry has been read, as AtomDataRow takes this cell as the number of
    // rows to search.
    ElemData(0, 0) = n;
    return QString();
}

int AtomDataRow(const QString& sym)
{
    if (ElemData.size() == 0) return 0;
    const int count = std::min<int>(static_cast<int>(ElemData(0, 0)), static_cast<int>(ElemSym.UBound()));
    for (int k = 1; k <= count; ++k)
        if (ElemSym(k) == sym) return k;
    return 0;
}

namespace {
// The atom data is read after the hooks table is laid, and the program cannot go on without it:
// the application's ending shows the message and never returns.
[[noreturn]] void EndForAtomData(const QString& message)
{
    HooksSt().EndWithMessage(message);
    // Keeps the promise of [[noreturn]] should the call above come back.
    std::abort();
}
} // namespace

void LoadAtomData()
{
    SettleEnergyUnit();

    QString path = ProgDrive + ProgFolder + QStringLiteral("\\qlbdata*.dat");
    QString found;
    int readOnly = 0;
    ChkFileExists(path, found, readOnly);
    if (found != YeaStr) {
        EndForAtomData(AtomDataMissingMessage());
    }

    SetDerivedConstants();

    // A damaged file is reported once and ends the program: reading it again after a restart
    // would fail the same way.
    const QString problem = ReadAtomDataFile(path);
    if (!problem.isEmpty()) {
        EndForAtomData(QStringLiteral("The critical file ") + path + QStringLiteral(" cannot be read: ") + problem +
                       QStringLiteral(".") + CrLf +
                       QStringLiteral("Locate, then copy a sound copy of this file to the \\Qelbrix directory.") + CrLf +
                       CrLf + QStringLiteral("It is not possible to continue."));
    }

    HypervalSyms = HypervalSyms + PlanarTypes;
    SetScaleRatios();
}

} // namespace qb
