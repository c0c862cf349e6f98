#pragma once
// Annealing: the structure minimised again and again in the anneal mode (heat, cool, special
// phases), each result saved as a numbered conformer file beside the structure ("<stem>k.sxs",
// stem = the file's base name & "Ann") with its energy appended to the anneal log "<stem>.log".
#include <QString>

namespace qb {

// Menu "Minimize Molecular Energy - &Anneal".
void AnnealMol();

// The anneal stem of a structure file: the name up to its extension dot, less a trailing "Ann"
// and digits (a conformer annealed again continues its own numbering), followed by "Ann".
QString AnnealStem(const QString& structureFile);
// One above the largest k of the existing files stem & k & ".sxs" (case ignored); 1 when none.
int NextAnnealNumber(const QString& stem);

} // namespace qb
