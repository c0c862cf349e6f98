#pragma once
// Saving structures (auto-save and save-as) and the XYZ export.
#include <QString>

namespace qb {

// Saves molecule `index` (0 = everything loaded; 1 A, 2 B, 3 the pair) under mode "ASV"
// (current names) or "SVA" (asks for each name). Fewer than 2 atoms: nothing is written and the
// I/O BOX says so.
void SaveStr(const QString& mode, int index);
// Auto-saves A and/or B when their energy became known or improved since they were read.
void AutoSaveChanged();
// Writes the current structure as an XYZ file beside its structure file (command "WXYZ").
void WriteXyzFile();

// Name of the XYZ export of a structure file: its extension replaced by "XYZ".
QString XyzExportName(const QString& strPath);
// A number as the runtime's print statement shows it: leading blank unless negative, no zero
// before the point of a fraction, trailing blank (" 1.5 ", " .25 ", "-2 ").
QString PrintNum(double v);

} // namespace qb
