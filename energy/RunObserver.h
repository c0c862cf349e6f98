#pragma once
// What the force field tells and asks while it runs. The engine computes; everything the user sees
// or answers during an evaluation, a minimisation or a scan goes through this one interface, and
// it is little: progress (the message lines, the I/O BOX's text, the redrawn picture), a cycle's
// and an evaluation's energies, a fault, and a pacing pause that lets the window breathe and STOP
// be pressed. Around that, a run puts one frame (Frame: the menus off and on again, the action
// button's caption, the stop button put away, the picture fitted, the command stack taken back)
// and keeps its own step on top of the command stack (RunStep) only where the panels, the I/O BOX
// or the picture read it. The molecule a run works on is chosen by the run itself (RunMolecule),
// from the answer its command asked for before it began. Where the run puts its molecule
// (centred, turned along a bond, anchored) is arithmetic the run does itself (below). The dialogue
// side implements it (ui/EnergyRunObserver), and a run nobody watches gets a quiet one that tells
// nothing and does not wait. The application installs the dialogue's observer with the hooks; an
// engine without an observer stops at once instead of computing with nobody to answer.
//
// An observer holds no state of its own: the command stack and the I/O BOX it reads and writes
// belong to the program state, so every method is const. A run's stop is the run's own
// (model/RunStop.h), not the observer's.
#include <QString>

#include <optional>
#include <vector>

namespace qb {

// A question a run needs answered, as the I/O BOX asks it: two lines, up to three answer labels,
// the box's text (left as it is when not given) and the mode (0 a choice or information, 1 typed
// input, -1 show and go on).
struct RunQuestion {
    QString line1;
    QString line2;
    std::vector<QString> answers;
    std::optional<QString> hint;
    int mode = 0;
};
// The answer label chosen and the text typed.
struct RunReply {
    QString choice;
    QString typed;
};

// What a run changes of its frame for the user (RunObserver::Frame); what is not given stays as
// it is.
struct RunFrame {
    std::optional<int> unwindTo;
    enum class Menus { Keep, Off, On };
    Menus menus = Menus::Keep;
    std::optional<QString> caption;
    bool stopButtonAway = false;
    QString fitTo;
};

class RunObserver {
public:
    virtual ~RunObserver() = default;

    // The force field reads no command code: what it needs to know of the command it serves is
    // the caller facts (energy/CallerFacts.h) that the observer keeps for the code on top.
    // The run's own step on top of the command stack, kept there because the panels, the I/O BOX,
    // the picture and the questions read the code on top while it runs (a quick energy's code, a
    // pass's round, the docking drive's side move): entered (pushed), left (popped), or switched
    // (the top replaced by another round). The observer keeps the energy state's caller facts for
    // the code then on top.
    enum class Step { Enter, Leave, Switch };
    virtual void RunStep(Step step, const QString& code) const = 0;
    // The frame a run puts round itself for the user, one call whatever changes (applied in this
    // order): the command stack taken back to the depth the run found it at (what the run left
    // pushed popped), the working menus off for the run or on again (when off) as it ends, the
    // I/O BOX's action button caption (CONTINUE, TERMINATE), the run's stop button put away when
    // nothing is left to stop, and the picture's scale fitted to the molecule named. Returns the
    // depth of the command stack afterwards, which a run keeps to be taken back to at its end.
    virtual int Frame(const RunFrame& frame) const = 0;

    // Progress: one of the main window's two message lines (1, 2) or the I/O BOX's typed text (3),
    // set, set only when the line is blank, cleared only when it still shows the text, or the
    // text added to what the line shows.
    enum class Show { Set, IfBlank, ClearIf, Append };
    virtual void Progress(int line, const QString& text, Show how = Show::Set) const = 0;
    // A pacing pause of ms milliseconds between steps; true when the user pressed STOP in it.
    virtual bool Pause(int ms) const = 0;
    // A plain wait of ms milliseconds (-1: the wait that takes a stop at the end of a run).
    virtual void Wait(int ms) const = 0;
    // The picture redrawn after the coordinates moved: the whole of it (paced for the eye where
    // the routes say so), or the molecule named.
    virtual void Redraw(const std::optional<QString>& molecule = std::nullopt) const = 0;
    // A cycle's energies: the energy panel's caption, energies and lights.
    virtual void CycleEnergies() const = 0;
    // An evaluation's energies e (the molecule totals in the energy state): the energy panel
    // and, for a quick energy, the main window's lines and the energy record.
    virtual void Energies(double e) const = 0;
    // Nobody sees the run (a batch minimisation without a screen): the panel is not redrawn, nor
    // paused for, after every sweep, cycle or dihedral.
    virtual bool Unwatched() const = 0;

    // A fault the user must see: two lines, then a wait of five seconds.
    virtual void Fault(const QString& line1, const QString& line2) const = 0;
    // A fault after which the structure is saved under a new name: told as a prompt.
    virtual void FaultNotice(const QString& line1, const QString& line2) const = 0;

    // A question the run needs answered. A quiet run answers none (an empty reply): its callers
    // do not ask.
    virtual RunReply Ask(const RunQuestion& q) const = 0;
};

// The observer of the running program.
const RunObserver& Observer();

// Control has left the run for the user or the picture: there the user may have acted (typed a
// setting at the I/O BOX, pressed STOP, moved atoms) or the molecule may have moved. An observer
// calls it in each method that can process events (the waits, questions, faults, redraws, the
// panels) or changes what a run reads (the command stack, the molecule's place): what a run took
// before such a point is read afresh after it (EnergyState::OutsideTurns). The methods that only
// read or set a text (Progress, Frame's menus and captions) process no event.
void OutsideTurn();

// The run's own moves of its molecule, arithmetic over the coordinate tables (model/Placement.h),
// the same watched or not. Each changes what the run reads, as an outside turn does.
// The molecule named re-centred when it has left the picture.
void CentreMolecule(const QString& molecule);
// The molecule of b turned to look along the atoms a-b (into the picture when the command docks
// through a bond or examines a bond), with c, the plane a-b-c laid in the picture's plane.
void OrientMolecule(int a, int b, int c);
// The molecule's anchor put on the atom given.
void AnchorMolecule(const QString& molecule, int atom);

} // namespace qb
