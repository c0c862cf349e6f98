#pragma once
// What a minimisation is asked to do, as its command decided it, and the questions it needs
// answered as it goes. The commands that minimise (in ui/) fill the options and put the questions
// in their own words; the minimiser only applies the answers, so a run nobody watches (a test, a
// benchmark) passes options and no questions at all.
#include <QString>

#include <optional>

namespace qb {

// The minimisation's mode and the settings that come with it, as the mode prompt and its
// follow-up prompts, or a batch command line, chose them.
struct MinChoice {
    // "S" special, "N" normal, "AH" anneal; any other code ("Exit", nothing chosen) ends the run
    // before its passes. A batch line that names no known mode leaves it empty: the mode stays.
    QString mode;
    // "Auto", "Quick", "Thoro", "Rigor"; empty keeps the thoroughness set before.
    QString thoroughness;
    // The normal mode's view question: the run is drawn and its clashes shown.
    bool watch = false;
    // The dihedrals to minimise, when the normal mode asked ("All", "Inter", "Term", or typed).
    std::optional<QString> dihedralSet;
    // A diffraction structure's answer, when asked: only its hydrogens and lone pairs move.
    std::optional<bool> hydrogensOnly;
};

// The questions of a minimisation and of the check before it. Each is asked where the run comes
// to it, in the order the user has always met them.
class MinQuestions {
public:
    // The mode prompt and, for the normal mode, its follow-up prompts.
    virtual MinChoice ChooseMode() const = 0;
    // The one-electron and ionic partial bonds: how they are to be settled before the run.
    virtual void SettlePartialBonds() const = 0;
    // Some valences are incomplete: go on regardless?
    virtual bool GoOnIncomplete() const = 0;
    // The structure holds fatal errors and must be corrected first (told, not asked).
    virtual void TellFatalErrors() const = 0;
    // Two structures are in memory: link them into one cluster and go on?
    virtual bool LinkPair() const = 0;
    // The molecule has more atoms than the energy tables hold; `notDone` is what cannot be done.
    virtual void TellAtomLimit(const QString& notDone) const = 0;

protected:
    // Never owned through this interface: the askers are constants, and a constant with nothing to
    // destroy stays in read-only memory.
    ~MinQuestions() = default;
};

// What the check before a minimisation needs to know of the command it serves.
struct PreMinOptions {
    // Asks the questions; none given, every question is answered no and nothing is told.
    const MinQuestions* ask = nullptr;
    // An atom minimisation: a data alert does not refuse the structure.
    bool atomCommand = false;
    // The incomplete-valences question may be asked (it is never asked in a batch run or of a
    // crystal).
    bool valencesAsked = true;
    // A molecule minimisation: a pair in memory is offered to be linked into one cluster.
    bool pairLinked = false;
    // The molecule the command chose before the check ("A", "B", "A_+_B", or what the user typed
    // in their place), where two molecules in memory leave it open; the check asks nothing.
    QString molecule;
};

// What a minimisation is asked to do.
struct MinOptions {
    // The energy the structure starts at (0: not known yet).
    double startEnergy = 0;
    // A batch run: nobody answers, the choice comes from the command line, and what the run
    // refuses is told on the error stream.
    bool batch = false;
    // The batch command line's choice (used only in a batch run).
    MinChoice batchChoice;
    // Asks the mode and the check's questions of an attended run; none given, the run asks
    // nothing and ends before its passes, as when no mode is chosen.
    const MinQuestions* ask = nullptr;
    // The molecule the command chose before the run, where two molecules in memory leave it open
    // (as PreMinOptions::molecule).
    QString molecule;
};

} // namespace qb
