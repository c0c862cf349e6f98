#pragma once
// The minimisation's questions in the dialogue's words, and the options the minimising commands
// pass the minimiser: the mode prompt and its follow-ups, the check's questions before a run, and
// a batch command line's choice.
#include "energy/Minimise.h"

namespace qb {

// The questions as the I/O BOX asks them (through the run's observer, so a quiet run answers
// none).
const MinQuestions& DialogueMinQuestions();
// The check before a minimisation for the command on top of the stack, asking its questions.
PreMinOptions PreMinOptionsHere();
// The check with its molecule chosen first: where two molecules leave it open (name other than
// "A_+_B", not a batch run, not the quick measuring command), the user is asked which, worded for
// the command on top, and the check takes the answer.
bool PreMinCheckHere(QString& name, int& mol, int& first, int& last, int msgFlag);
// The molecule a minimisation's own check would ask for, asked before the run (worded as under
// the run's own step, which offers the pair); empty when nothing is asked (one molecule, a batch
// run).
QString MinMoleculeAnswer(bool batch);
// A minimisation as the command running asks it: a batch run takes its thoroughness and mode from
// the command line, an attended one asks, its molecule first. energy is the start energy; on
// return, what the run left.
MinOptions MinOptionsHere(double startEnergy);
MinOutcome MinimiseHere(double& energy);
// Tells the user that a molecule of more than MaxEngAtoms atoms cannot be `notDone` ("minimised"):
// the energy tables end there.
void TellEnergyAtomLimit(const QString& notDone);

} // namespace qb
