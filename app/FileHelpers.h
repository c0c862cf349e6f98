#pragma once
// Small file, name and element helpers shared by most commands.
#include "app/AppState.h"
#include "model/FileTools.h"
#include "model/WhichMol.h"
#include "model/PathNames.h"
#include <QString>

namespace qb {

// Foreign source of the current structure: "YEA" when it came from (or was traced to) a foreign
// file, that file's path and its extension with a leading "." (empty when none).
inline YesNo& ForeignSource = AppSt().ForeignSource;
inline QString& ReadSrcFile = AppSt().ReadSrcFile;
inline QString& ReadSrcExt = AppSt().ReadSrcExt;

// title := the file name of path, or "<file name> from <base><ReadSrcExt>" for a structure with a
// foreign source. Nothing happens for an empty path.
void SourceTag(QString& title, const QString& path);
// Looks for the foreign source file (cif, pdb, ...) of the current molecule's .xxs/.dxs file and
// shows the result on Label6 of the main window.
void FindSourceFile();


// weight := atomic weight of the first atom data entry whose symbol equals sym exactly, else 0.
void AtomicWeight(const QString& sym, double& weight);
// Normalises an element symbol ("cL" -> "Cl", "LP" -> "lp", at most 3 characters) and finds its
// first entry in the atom data table. Unknown symbols become "C" with entry 1, unless idx was
// negative on entry: then idx is 0 and the normalised symbol stays.
void ElementIndex(QString& sym, int& idx);

// Moves molecule B so that it begins at slot MolBNewFirst (0: only tidy the slot after the last
// atom). B keeps all its atoms. Moved down behind A, the structure is analysed again; parked at or
// above MaxAtoms it stays there until it is moved back.
void RelocateMolB();

} // namespace qb
