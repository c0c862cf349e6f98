#pragma once
// Crystal coordinate files (.xcc/.xlc: unit cell and fractional coordinates) and their conversion
// into a Cartesian structure data file (.xxs).
#include "model/Structure.h"
#include "model/UnitCell.h"

#include <QString>

namespace qb {

// Reads a stored crystal file (ext ".xcc"/".xlc") or takes typed data, converts the atoms after
// `counter` to Cartesian coordinates and writes the .xxs structure file. On return counter is the
// last atom filled and path the .xxs file (also MolFile(CurMol)). The crystal file is kept.
void XrayCoords(int& counter, QString& ext, QString& path);

// A stored crystal file (".xcc"/".xlc") read into a value, with no program state: its atoms from
// 1 at the Cartesian coordinates its unit cell gives their fractional ones, with their symbols, all
// else blank and no partners, as molecule A; the file's title as A's (as written: the load
// completes it) and the path as A's file. `rField` comes back as the R-factor field of line 2. A
// damaged file raises run-time error 62 naming it; a cell that cannot be gives no atoms and says
// why in `refusal`.
Structure ReadCrystalStructure(const QString& path, QString& rField, QString& refusal);

// RFactorText from the R-factor field of line 2 of a crystal file: "+" for none ("^" or empty),
// the text itself when it already names its key, else "R_Factor = " & the text.
QString RFactorFromField(const QString& field);
// RFactorText from a typed answer: trimmed, capitals; a key is spelled "Resolution_High" (R_H,
// RES...) or "R_Factor" (any other key); a bare value stays bare. "+" when empty or when the value
// is not a number.
QString RFactorFromTyped(const QString& answer);
// Title of a read crystal file: the source extension appended when it has no "."; a title still
// shorter than 3 characters is padded to 4 with "*".
QString CrystalTitle(const QString& title, const QString& srcExt);

} // namespace qb
