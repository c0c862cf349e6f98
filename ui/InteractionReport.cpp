// The interaction queries. Each interaction is listed from the atom under study, so an all-atoms
// run meets every pair twice: its steric and dipolar totals are halved, like its torsion total,
// and then agree with the molecule's steric/dipolar energy on the energy data panel.
#include "ui/InteractionReport.h"

#include "analysis/BondWindows.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/Redisplay.h"
#include "energy/Energy.h"
#include "energy/InteractionQuery.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "model/Hooks.h"
#include "platform/Files.h"
#include "platform/PictureBox.h"
#include "platform/Text.h"

#include <algorithm>

namespace qb {

namespace {


// Rounding comes before the conversion, so the log and the prompts show the same four decimals at
// most.
QString Four(double x) { return NumToStr(RoundedTo(x, 4)); }

// Text longer than the width is kept whole, not cut: a long name pushes the later columns to the
// right instead of losing characters.
QString Padded(const QString& s, int width) { return s.leftJustified(width, QLatin1Char(' ')); }

// What the user chose: every atom (shown or not), one atom, or nothing.
struct Choice {
    // With run false the query ends at once. The atom number counts while all is false; shown
    // governs the drawing and the step-by-step prompts, not the log.
    bool run = false, all = false, shown = false;
    int atom = 0;
};

// The answer is tried as an atom number, then as the second caption, and whatever is left counts
// as the first one. With 12 atoms, a typed "15" is out of range and is not "LogVw", so the log
// form logs all atoms without showing them, while the view form ends.
Choice AskWhich(bool lonePairs, bool logForm)
{
    const QString first = logForm ? QStringLiteral("Log") : QStringLiteral("Exit");
    const QString second = logForm ? QStringLiteral("LogVw") : QStringLiteral("View");
    const QString line1 = logForm
                              ? QStringLiteral("Select 'Log' to log only, or 'LogVw' to log and view, all interactions, OR")
                              : QStringLiteral("Select 'Exit' to Exit, or 'View' to view only all interactions, OR");
    const QString group = logForm ? QStringLiteral("and log") : QString();
    const QString which = lonePairs ? QStringLiteral("the stereo-electronic interactions of which Lone Electron/pair.")
                                    : QStringLiteral("the stereo-electronic interactions of which Atom.");
    const Reply r = Ask({.line1 = line1,
                         .line2 = QStringLiteral("View ") + group + QLatin1Char(' ') + which,
                         .answers = {first, second},
                         .hint = QString(),
                         .mode = 1});
    QString answer = r.choice.isEmpty() ? plat::Trim(r.typed) : r.choice;
    bool number = false;
    const int atom = answer.toInt(&number);
    // The range test stands before IsLone, so IsLone is asked about existing atom numbers only.
    if (number && atom >= 1 && atom <= NumAtoms && (!lonePairs || IsLone(atom)))
        return {true, false, true, atom};
    if (answer.compare(second, Qt::CaseInsensitive) == 0)
        return {true, true, true, 0};
    // Anything else counts as the first caption: "Exit" ends the view form, "Log" logs everything.
    return {logForm, true, false, 0};
}

void Mark(int atom, double radius, int colour) { DrawAtomCircle(atom, radius, colour); }

void DrawPair(int i, int j, double radius, int colour)
{
    plat::PictureBox& pic = MainPicture();
    const int style = pic.drawStyle();
    pic.setDrawStyle(2);
    pic.line(AtomX(i), AtomY(i), AtomX(j), AtomY(j), plat::PaletteColour(colour));
    // The former style is put back before the circles are drawn, so neither they nor later drawing
    // take over the line style of the pair.
    pic.setDrawStyle(style);
    Mark(i, radius, colour);
    Mark(j, radius, colour);
}

class QueryLog {
public:
    QueryLog(bool on, const QString& suffix, const QString& title) : on_(on), path_(LogBase + suffix)
    {
        if (on_ && HooksSt().LogLineOnce)
            HooksSt().LogLineOnce(title, path_);
    }
    void Line(const QString& text, bool blankAfter = false)
    {
        if (!on_)
            return;
        try {
            // Each line opens the file anew in append mode, so earlier lines stay and the object
            // keeps a path rather than an open file.
            plat::OpenFile out(path_, plat::OpenMode::Append);
            plat::Write(out, {text});
            if (blankAfter)
                plat::Print(out, {});
        } catch (const plat::RtError&) {
            // A log that cannot be written loses the line; the query goes on.
        }
    }

private:
    bool on_;
    QString path_;
};

void Show(bool shown, const QString& text)
{
    if (shown)
        Ask({.line1 = text, .hint = QString()});
}

// One interaction: drawn in light green, logged, shown, drawn again in light red.
void ReportPair(QueryLog& log, bool shown, int i, int j, double radius, const QString& line)
{
    if (shown)
        DrawPair(i, j, radius, 10);
    // The line is logged before the prompt, so it is already written while the user looks at the
    // pair.
    log.Line(line);
    Show(shown, line);
    if (shown)
        DrawPair(i, j, radius, 12);
}

// An atom's own total after its interactions, and the atom with the largest total so far.
struct Largest {
    int atom = 0;
    double value = 0;
};

void ReportAtomTotal(QueryLog& log, bool shown, const QString& text, int i, double total, Largest& largest)
{
    log.Line(text, true);
    Show(shown, text);
    // The test for atom 0 lets the first total in even when it is negative, which the starting
    // value 0 would keep out. Totals of -3.2, -1.5 and -1.5 leave the second atom: it beats the
    // first, and a tie does not replace it.
    if (largest.atom == 0 || total > largest.value)
        largest = {i, total};
}

// The torsion energies of an atom over its partners.
double AtomTorsions(int a)
{
    double sum = 0;
    // Relies on the partner slots being filled from 1 without gaps, as the first 0 ends the list.
    // A bond between two visited atoms is added once from each end, which the all-atoms run
    // halves.
    for (int s = 1; s <= MaxLig; ++s) {
        const int b = Ligand(a, s);
        if (b == 0)
            break;
        double et = 0, ep = 0;
        TorsionEnergy(a, b, BondOrderOf(a, b), et, ep);
        sum += et + ep;
    }
    return sum;
}

QString NumberedAtom(int atom) { return AtomSym(atom) + plat::Str(atom); }

QString Dashed(int atom) { return AtomSym(atom) + QLatin1Char('-') + QString::number(atom); }

void Range(int& first, int& last)
{
    first = MolRange(1);
    last = MolRange(2);
    // A range that is unset or reaches past the last atom is replaced as a whole by 1 to NumAtoms,
    // so the query loops do not run over atoms that do not exist.
    if (first < 1 || last < first || last > NumAtoms) {
        first = 1;
        last = NumAtoms;
    }
}

void StericQuery(const Choice& c, bool logForm)
{
    QueryLog log(logForm, QStringLiteral("-STI.log"), QStringLiteral("Steric interaction data"));
    int first = 0, last = 0;
    Range(first, last);
    // A substring test: "ST", "MVMS" and "MVMSX" all pass, as does an empty command. For a command
    // such as "LP" the torsion total stays 0.
    const bool torsions = CurCmd.isEmpty() || QStringLiteral("STMVMSX").contains(CurCmd);
    double steric = 0, dipolar = 0, torsion = 0;
    Largest largest;
    // With one atom chosen, both bounds are that atom and the loop runs once.
    for (int i = c.all ? first : c.atom; i <= (c.all ? last : c.atom); ++i) {
        if (IsLone(i))
            continue;
        if (torsions)
            torsion += AtomTorsions(i);
        double share = 0;
        for (const InteractionPair& p : StericPairs(i)) {
            steric += p.steric;
            dipolar += p.dipolar;
            share += p.value;
            const QString line = Padded(Padded(NumberedAtom(i) + QStringLiteral(" <-> ") + NumberedAtom(p.partner), 22) +
                                            QStringLiteral("distance -") + Four(p.distance) + QStringLiteral(" Angstroms"),
                                        50) +
                                 QStringLiteral("Interact. E =") + Four(p.value);
            ReportPair(log, c.shown, i, p.partner, 0.165, line);
        }
        if (c.all)
            ReportAtomTotal(log, c.shown,
                            QStringLiteral("Total Stereo-electronic Interaction Energy of Atom") + plat::Str(i) +
                                QStringLiteral(" ->") + Four(share),
                            i, share, largest);
    }
    // A single atom meets each of its pairs once, so its sums stay whole. Over all atoms, a pair
    // of 1.2 seen from both ends adds 2.4 and comes back to 1.2. The totals already reported for
    // each atom are not halved.
    if (c.all) {
        torsion /= 2;
        steric /= 2;
        dipolar /= 2;
    }
    const QString line1 = QStringLiteral("Torsional Energy ->") + Four(torsion) + QStringLiteral(".  Steric Energy ->") + Four(steric);
    const QString line2 = QStringLiteral("Dipolar Energy ->") + Four(dipolar) + QStringLiteral(".  Total Interaction Energy ->") +
                          Four(torsion + steric + dipolar);
    log.Line(line1);
    log.Line(line2, true);
    // In a single-atom run largest.atom is still 0 here, because ReportAtomTotal is called for
    // all-atoms runs only.
    if (largest.atom != 0 && c.shown)
        Mark(largest.atom, 0.165, 12);
    Ask({.line1 = line1, .line2 = line2, .hint = QString()});
    ReDisplay();
}

void LonePairQuery(const Choice& c, bool logForm)
{
    QueryLog log(logForm, QStringLiteral("-LPI.log"), QStringLiteral("Lone Electron/pair interaction data"));
    int first = 0, last = 0;
    Range(first, last);
    double total = 0, shared = 0;
    Largest largest;
    for (int i = c.all ? first : c.atom; i <= (c.all ? last : c.atom); ++i) {
        if (!IsLone(i))
            continue;
        const int parent = Ligand(i, 1);
        double own = 0;
        for (const InteractionPair& p : LonePairPairs(i)) {
            const int j = p.partner;
            own += p.value;
            // The shared part is summed apart and taken off the grand total alone; the total
            // reported for each lone pair still contains it. Own totals of 2.0 and 3.0 with 0.5
            // shared give 4.5 at the end.
            shared += p.shared;
            QString pair = Dashed(parent) + QStringLiteral(" -- lp-") + QString::number(i) + QStringLiteral(" <---> ") + Dashed(j);
            // Such a partner is named together with the atom it is bonded to, provided its first
            // slot holds one.
            if (TermSyms.contains(AtomSym(j)) && Ligand(j, 1) != 0)
                pair += QStringLiteral(" - ") + Dashed(Ligand(j, 1));
            const QString line = Padded(Padded(pair, 40) + QStringLiteral("distance -") + Four(p.distance) +
                                            QStringLiteral(" Angstroms"),
                                        70) +
                                 QStringLiteral("lp Energy =") + Four(p.value);
            ReportPair(log, c.shown, i, j, 0.185, line);
        }
        total += own;
        if (c.all)
            ReportAtomTotal(log, c.shown,
                            QStringLiteral("Total Interaction Energy of Lone Electron/pair") + plat::Str(i) +
                                QStringLiteral(" ->") + Four(own),
                            i, own, largest);
    }
    if (largest.atom != 0 && c.shown)
        Mark(largest.atom, 0.185, 12);
    Ask({.line1 = QStringLiteral("Total Interaction Energy ->") + Four(total - shared), .hint = QString()});
    ReDisplay();
}

} // namespace

void InteractionQuery(bool lonePairs)
{
    const bool logForm = QueryAutoLog == Yea;
    MainPicture().setDrawWidth(1);
    const Choice c = AskWhich(lonePairs, logForm);
    if (!c.run)
        return;
    if (lonePairs)
        LonePairQuery(c, logForm);
    else
        StericQuery(c, logForm);
}

} // namespace qb
