/*
 * Answers questions about the loaded structure: pairs of atoms just too far apart to bond, formula
 * and weight, the room needed for rotation, and a coordinate listing. Apart from the bond search,
 * the reports let SelectMolAB fix an atom range and give up when first is below 1. Results go to
 * the user through Ask, and the bond search and the listing can append to files named from
 * LogBase. The volume report turns the real coordinates while it measures, so it has to save and
 * restore them.
 */
#include "ui/QueryReports.h"

#include "analysis/BondWindows.h"
#include "analysis/Charges.h"
#include "analysis/Connectivity.h"
#include "analysis/Formula.h"
#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/Redisplay.h"
#include "display/Rotate.h"
#include "display/Scale.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "platform/Files.h"
#include "platform/PictureBox.h"
#include "platform/RtError.h"
#include "platform/Text.h"
#include "model/StartupState.h"
#include "ui/MovementPanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qb {

namespace {

// Hydrogens and the "lp" and "le" entries are left out of the search at either end of a pair.
bool NoBondEnd(int a)
{
    const QString& s = AtomSym(a);
    return s == QLatin1String("H") || s == QLatin1String("lp") || s == QLatin1String("le");
}

// Items of one record, each starting at its column (1-based) where it is given one; an item that
// reaches past the next column pushes the rest along rather than being cut.
struct Placed {
    plat::WriteItem item;
    int column = 0;
};
// The comma goes straight after an item and counts towards the padding of the next one. Column 7
// pads the line to 6 characters so that the item starts at the 7th; column 0 adds no padding.
QString PlacedRecord(const std::vector<Placed>& items)
{
    QString line;
    for (size_t k = 0; k < items.size(); ++k) {
        if (line.size() < items[k].column - 1) line = line.leftJustified(items[k].column - 1);
        line += items[k].item.Encoded();
        if (k + 1 < items.size()) line += QLatin1Char(',');
    }
    return line;
}

// Strips the mark from a copy, so the atom's stored symbol stays as it is.
QString SymNum(int a)
{
    QString s = AtomSym(a);
    return StripPiMark(s) + QLatin1Char('-') + LngStr(a);
}

} // namespace

// The pair is padded to 25 characters to line up the distances: "C-3 <--> N-17" has 13 and gets 12
// spaces. A longer pair is not cut.
QString MissingBondText(int i, int j, double d, double lo)
{
    const QString pair = AtomSym(i) + QLatin1Char('-') + LngStr(i) + QStringLiteral(" <--> ") + AtomSym(j) +
                         QLatin1Char('-') + LngStr(j);
    return pair.leftJustified(25) + QStringLiteral(" Current distance:") + NumToStr(RoundedTo(d, 4)) +
           QStringLiteral(" Angstroms Bonding would begin at:") + NumToStr(RoundedTo(lo, 4)) + QStringLiteral(" Angstroms");
}

void MisBndDist()
{
    if (NumAtoms < 1) return;
    int mark = 73;
    SetAtomColour(1, 0, mark);
    // Read once, so every pair in this run is treated alike.
    const bool logging = QueryAutoLog == Yea;
    plat::PictureBox& pic = MainPicture();
    int found = 0;
    for (int i = 1; i <= NumAtoms; ++i) {
        if (NoBondEnd(i)) continue;
        // Starting at i + 1 visits each pair once and never pairs an atom with itself.
        for (int j = i + 1; j <= NumAtoms; ++j) {
            if (NoBondEnd(j)) continue;
            double d = 0, ref = 0, frac = 0;
            int order = 0;
            BondOrdFromDist(i, j, d, ref, frac, order);
            if (order >= 1) continue;
            const double rs = AtomRad(1, i) + AtomRad(1, j);
            // The window is the radius sum times two neighbouring negative powers of BondStepBase,
            // and is open only for a base between 0 and 1. As an illustration, a base of 0.9 and a
            // sum of 1.5 would give about 2.54 to 2.82. Both ends are exclusive, and the negated
            // test below also rejects a distance that is not a number.
            const double lo = std::pow(BondStepBase, -5) * rs, hi = std::pow(BondStepBase, -6) * rs;
            if (!(lo < d && d < hi)) continue;
            ++found;
            pic.setDrawStyle(plat::PenSolid);
            DrawAtomCircle(i, 0.145, mark);
            DrawAtomCircle(j, 0.145, mark);
            pic.setDrawStyle(plat::PenDot);
            pic.line(AtomX(i), AtomY(i), AtomX(j), AtomY(j), mark);
            pic.setDrawStyle(plat::PenSolid);
            pic.setForeColor(plat::PaletteColour(14));
            const QString line1 = MissingBondText(i, j, d, lo);
            if (logging) {
                // Written before the question is asked, so the pair is logged whatever the user
                // answers.
                plat::OpenFile log(LogBase + QStringLiteral("-DAT.log"), plat::OpenMode::Append);
                plat::Write(log, {line1});
            }
            // An empty box: the text another report left there (the volume's note) is no part of
            // this question.
            const Reply r = Ask({.line1 = line1, .line2 = MsgReorient, .answers = {QStringLiteral("No"), QStringLiteral("Yes")},
                                 .hint = QString()});
            // The pair is handed to the movement panel through the shared MarkAtoms, cleared
            // before and after so that no other marks mix in or linger. The panel is modal, so the
            // scan resumes only once it closes; pairs already passed are not examined again.
            if (r.choice == QLatin1String("Yes")) {
                MarkAtoms.Fill(0);
                MarkAtoms(0) = 1;
                MarkAtoms(1) = i;
                MarkAtoms(2) = j;
                ShowMovementPanelModal();
                MarkAtoms.Fill(0);
                ReDisplay();
            }
        }
    }
    ReDisplay();
    // A query that finds nothing says so, rather than ending without a word.
    if (found == 0) Ask({.line1 = QStringLiteral("No missing bonds."), .hint = QString()});
}

void MolWtReport()
{
    if (NumAtoms < 2) return;
    int sel = 0, first = 0, last = 0;
    QString name = QStringLiteral("C1");
    SelectMolAB(sel, name, first, last, 0);
    if (first < 1) return;
    // Only a choice of molecule 1 or 2 is tested for elaboration; any other value of sel goes
    // straight on.
    if ((sel == 1 || sel == 2) && Elaborated(sel) == NayStr) {
        SetCtlText(IOCtl::Label1, MsgMustElaborate);
        WaitForUser(NayStr, 2000);
        return;
    }
    QString formula;
    MolFormula(formula, name);
    const std::vector<FormulaToken> tokens = FormulaTokens(formula);
    double mw = 0;
    // The total must be complete before the percentages, which divide by it. For water, with
    // weights of 1.008 and 15.999, it is 18.015, giving H 11.19 and O 88.81.
    for (const FormulaToken& t : tokens) mw += ElementWeight(t.symbol) * t.count;
    QString line2 = QStringLiteral("Percentage Atomic Composition -") + QStringLiteral(" ");
    for (const FormulaToken& t : tokens) {
        if (t.symbol == LonePairSym) continue;
        // A zero total, as when no token has a weight, gives 0 rather than a division by zero.
        const double p = mw > 0 ? RoundedTo(ElementWeight(t.symbol) * t.count * 100 / mw, 2) : 0;
        line2 += t.symbol + QStringLiteral(" ") + QStringLiteral("-") + NumToStr(p) + QStringLiteral("  ");
    }
    Ask({.line1 = QStringLiteral("Molecular Formula is -") + QStringLiteral(" ") + formula + Blank4Str +
                  QStringLiteral("Molecular Weight is -") + NumToStr(mw),
         .line2 = line2});
}

// Turns the molecule in 36 steps for each of three axis codes and keeps the widest extents met.
// The largest width becomes the side of the cube and the diameter of the sphere.
void MolVolume()
{
    if (NumAtoms < 2) return;
    DisableMenus();
    int sel = 0, first = 0, last = 0;
    QString name = QStringLiteral("C1");
    SelectMolAB(sel, name, first, last, 0);
    if (first < 1) {
        // Each way out after DisableMenus has to enable the menus again, this early one included.
        EnableMenus();
        return;
    }
    UpdateCmdStack(1, QStringLiteral("VIEWX"));
    SetCtlText(IOCtl::Command2, WaitMode);
    // The sweeps bring the molecule back to where it was but for rounding: put it back exactly.
    std::vector<double> keep;
    for (int a = first; a <= last; ++a) keep.insert(keep.end(), {AtomX(a), AtomY(a), AtomZ(a)});
    double lo[3], hi[3];
    {
        double x0, x1, y0, y1, z1, z0;
        int k = 1;
        // The z pair is passed highest first, unlike x and y; swapping z1 and z0 would turn the
        // depth negative.
        StrExtents(name, x0, x1, y0, y1, z1, z0, k);
        // The starting position counts too, so the limits are valid before the first turn and can
        // only widen after it.
        lo[0] = x0, hi[0] = x1, lo[1] = y0, hi[1] = y1, lo[2] = z0, hi[2] = z1;
    }
    for (const char* axis : {"VIEWX", "VIEWY", "VIEWZ"}) {
        // RotateMol is given no axis, so this code is the only thing that differs between the
        // three sweeps.
        UpdateCmdStack(2, QString::fromLatin1(axis));
        int counter = 0;
        for (int step = 1; step <= 36; ++step) {
            RotateMol(name, counter, 0, 5);
            WaitForUser(NayStr, 50);
            ReDisplay();
            double x0, x1, y0, y1, z1, z0;
            int k = 1;
            StrExtents(name, x0, x1, y0, y1, z1, z0, k);
            lo[0] = std::min(lo[0], x0), hi[0] = std::max(hi[0], x1);
            lo[1] = std::min(lo[1], y0), hi[1] = std::max(hi[1], y1);
            lo[2] = std::min(lo[2], z0), hi[2] = std::max(hi[2], z1);
        }
    }
    // Reads back in the order the values were stored, x, y, z for each atom from first to last;
    // both loops must keep the same order and range.
    size_t p = 0;
    for (int a = first; a <= last; ++a) {
        AtomX(a) = keep[p++];
        AtomY(a) = keep[p++];
        AtomZ(a) = keep[p++];
    }
    ReDisplay();
    double side = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) * UnitToAng;
    // Only a factor of exactly 1.0 selects ångströms; any other value reports in nanometres.
    const bool angstrom = EngUnitFactor == 1.0;
    const QString volText = angstrom ? QStringLiteral(" cubic \u00e5ngstr\u00f6ms, ") : QStringLiteral(" cubic nanometers, ");
    const QString lenText = angstrom ? QStringLiteral("\u00e5ng") : QStringLiteral("nm");
    double radius = side / 2;
    // Widths of 6, 8 and 7 Å give a side of 8, a radius of 4, a cube of 512 and a sphere of
    // 268.083. In nanometres these become 0.8, 0.4, 0.512 and 0.268.
    double cube = side * side * side, sphere = 4.0 / 3.0 * PiConst * radius * radius * radius;
    if (!angstrom) {
        side *= 0.1;
        radius *= 0.1;
        cube *= 0.001;
        sphere *= 0.001;
    }
    // Rounding comes last, so the volumes are worked out from the unrounded side.
    for (double* v : {&side, &radius, &cube, &sphere}) RoundTo(*v, 3);
    Ask({.line1 = QStringLiteral("Aprox. Spherical Volume -") + NumToStr(sphere) + volText + QStringLiteral("of radius -") +
                  NumToStr(radius) + QStringLiteral(" ") + lenText,
         .line2 = QStringLiteral("Approx. Cubical Volume -") + NumToStr(cube) + volText + QStringLiteral("of side -") +
                  NumToStr(side) + QStringLiteral(" ") + lenText,
         .hint = QStringLiteral("These are the smallest regular objects in which this molecule can rotate freely about any axis."),
         .mode = -1});
    UpdateCmdStack(0, QString());
    EnableMenus();
}

// Gathers the whole listing in memory and opens the file only when it is complete. On return work
// holds the text of the last bond listed, or its old value if there was none.
void CoordDataLog(QString& work)
{
    int sel = 0, first = 0, last = 0;
    QString name;
    SelectMolAB(sel, name, first, last, 0);
    if (first < 1) return;
    plat::VbArray<int> bonds;
    MakeBondList(bonds);
    const QString path = LogBase + QStringLiteral("-CRD.log");
    QStringList lines;
    lines << QString() << PlacedRecord({{QStringLiteral("NAME OF COMPOUND - Coordinate Data") + MolFile(CurMol), 0}})
          << PlacedRecord({{"ATOM", 1}, {"X", 17}, {"Y", 37}, {"Z", 57}, {"ATOM TYPE", 70}}) << QString();
    for (int a = first; a <= last; ++a) {
        QString sym = AtomSym(a);
        lines << PlacedRecord({{a, 2},
                               {RoundedTo(AtomX(a), 6), 7},
                               {RoundedTo(AtomY(a), 6), 27},
                               {RoundedTo(AtomZ(a), 6), 47},
                               {StripPiMark(sym), 75}});
    }
    lines << QString() << PlacedRecord({{"BOND LENGTHS (in Angstroms)", 0}})
          << PlacedRecord({{"Bonded Atoms", 1}, {"Bond Length", 20}, {"Bond Type", 35}});
    // The list holds two atom numbers per bond, so this counts entries, not bonds; the array's
    // upper bound keeps the reads inside it. With 6 entries k takes 1, 3 and 5, and an odd entry
    // at the end is ignored.
    const int entries = std::min<long>(NumMols == 2 ? NumBondsAB : NumBondsA, bonds.UBound());
    for (int k = 1; k + 1 <= entries; k += 2) {
        const int i = bonds(k), j = bonds(k + 1);
        // Both ends must lie in the chosen range, which drops the other molecule's bonds and any
        // that run between the two.
        if (i < first || i > last || j < first || j > last) continue;
        work = SymNum(i) + QStringLiteral(" - ") + SymNum(j);
        double d = 0, ref = 0, frac = 0;
        int order = 0;
        BondOrdFromDist(i, j, d, ref, frac, order);
        lines << PlacedRecord({{work, 1}, {RoundedTo(d, 4), 20}, {order, 35}});
    }
    // A listing that could not be written is reported as such, never as stored.
    try {
        plat::OpenFile log(path, plat::OpenMode::Append);
        for (const QString& line : lines) plat::PrintNoNewLine(log, line + QStringLiteral("\r\n"));
    } catch (const plat::RtError& e) {
        Ask({.line1 = QStringLiteral("The coordinate data could not be stored in") + QStringLiteral(" ") + path,
             .line2 = QString::fromLatin1(e.what())});
        return;
    }
    Ask({.line1 = QStringLiteral("The coordinate data are now stored in") + QStringLiteral(" ") + path});
}

} // namespace qb
