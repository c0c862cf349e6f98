#pragma once
// What the force field's terms and the minimiser's loops need to know of the command they serve.
// The force field never reads the command stack: the observer that stacks the commands keeps
// these facts in the energy state (EnergyState::Caller) for the command on top, and a run that
// stacks its own step (a pass's round, a quick energy) has them follow its step; a step that only
// the force field reads takes its facts in a scope instead (CallerScope).
namespace qb {

struct CallerFacts {
    // A minimisation's step ("MIN" in the code): the evaluation keeps the range the run chose,
    // tells no zero-length fault, and may score rows ahead.
    bool minimising = false;
    // The one-atom panel ("MINAM"): each evaluation keeps its per-term records.
    bool recordsOneAtom = false;
    // A construction step or no command at all ("VRCg" holds the code): an energy fault is not
    // told, and the structure keeps its file name.
    bool faultsQuiet = true;
    // A molecule minimisation ("MINM" in the code): its cycles show the energy panel, and its
    // check offers to link a pair into one cluster.
    bool moleculeRun = false;
    // An atom minimisation ("MINA" in the code): its check keeps a structure with data alerts.
    bool atomRun = false;
    // The check may ask about incomplete valences: the code is not within "ACDRBMINA" (no
    // command at all is).
    bool valencesAsked = false;
    // A minimisation's step within "MINMRB": a sweep marks the first partial-bond list as moved.
    bool marksPartialBonds = false;
    // Which round of the minimiser runs: a plain one ("MINM"), one with dihedral rounds
    // ("MINMRB"), the dihedral driver's global turns ("MINMDH"), or their start ("MINMDHGlob").
    enum class Round { None, Plain, Dihedral, DriverGlobal, DriverGlobalStart };
    Round round = Round::None;
    // The quick measuring command ("MINQMS"): a molecule is turned about an atom of either
    // molecule, its range taken without asking.
    bool quickMeasure = false;
    // A turn lays the chosen bond into the picture rather than along it: the dihedral rounds
    // ("RB" in the code) and the driver's global turns ("MINMDH").
    bool turnsIntoPicture = false;
    // The docking drive's own code ("DOCKA") is on top: a side is moved to a distance, not to a
    // bond length, without stacking the code again.
    bool dockAuto = false;
};

// A step the run takes with facts of its own, where nothing but the force field reads the command
// on top: the facts held in the slot (EnergyState::Caller) for the scope, the caller's back at its
// end.
class CallerScope {
public:
    CallerScope(CallerFacts& slot, const CallerFacts& facts) : slot_(slot), kept_(slot) { slot_ = facts; }
    ~CallerScope() { slot_ = kept_; }
    CallerScope(const CallerScope&) = delete;
    CallerScope& operator=(const CallerScope&) = delete;

private:
    CallerFacts& slot_;
    CallerFacts kept_;
};

} // namespace qb
