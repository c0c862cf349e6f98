#pragma once
// What the commands that bring two molecules together share: the offer to turn a molecule into a
// better orientation first (the movements panel), and the picks of marked atoms.
#include <QString>

namespace qb {

// The second line of the opening question of docking and template linking.
inline const QString AbortByStopStr = QStringLiteral("Abort the exercise, leave the structures unchanged, by clicking Stop");

// Shows the movements panel modeless and waits, in 10 ms steps, until the caller's own command
// code is on top of the stack again: every way of closing the panel removes the panel's code, and
// a panel that could not be shown never covers it.
void ReorientAndWait(const QString& code);
// The opening question of a command that moves molecules: "Move the molecule into a better
// orientation?" with line2 and the answers "No", "Yes", "Stop". "Yes" shows the movements panel,
// modal when code is empty, else modeless with ReorientAndWait(code). "Stop" switches the menus on
// and gives false: the command ends with the structures unchanged.
bool OfferReorientation(const QString& line2, const QString& code);
// Asks for an atom of the range first..last with the prompt lines and marks the atom picked with a
// small circle; 0 when the user answers 0 (or with no number). An atom outside the range (of the
// other molecule) is asked for again: the molecule asked for is the one that will be moved.
int PickMarkedAtom(int first, int last, const QString& line1, const QString& line2 = QString());

} // namespace qb
