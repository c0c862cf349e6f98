#pragma once
// Saving structures (auto-save and save-as) and the XYZ export.
#include <QString>
#include <QStringList>

namespace qb {

// Saves molecule `index` (0 = everything loaded; 1 A, 2 B with A, 3 the pair with A and B) under
// mode "ASV" (current names) or "SVA" (asks for each name). With fewer than 2 atoms nothing is
// written; a single atom is not saved and the status line says so.
// Returns the files written, in the order written.
QStringList SaveStr(const QString& mode, int index);
// Auto-saves A and/or B when their energy became known or improved since they were read.
void AutoSaveChanged();
// The auto-save rule for one molecule: its energy first became known (read without a trailer),
// or it fell below the energy read with the trailer; a current energy of 0 is never saved.
bool AutoSaveWanted(double stored, double current, int trailerRead);
// Writes the current structure as an XYZ file beside its structure file (command "WXYZ").
void WriteXyzFile();

// Name of the XYZ export of a structure file: the file name up to its first "." followed by "XYZ"
// (dots in folder names do not count).
QString XyzExportName(const QString& strPath);
// One line of the XYZ export for an atom at the tables' (x, y, z): symbol and mirrored,
// 6-place coordinates in the print statement's number form.
QString XyzLine(const QString& sym, double x, double y, double z);

} // namespace qb
