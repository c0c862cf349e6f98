#pragma once
// The parts of a Windows-style path text ("C:\qelbrix\data\x.sxs"): its folder, its file name and
// the extension dot of the file name. Every routine that takes a path apart asks here, so a dot
// in a folder name is never read as the extension and a name's folder is cut in one way.
#include <QString>

namespace qb {

// Position (from 1) of the last backslash at position 3 or later; 0 when none. A backslash in
// the first two places is no folder separator of a drive path ("\\" of a share name).
int LastSlashPos(const QString& path);
// Position (1-based) of the extension dot of the file name: the last "." after the last "\",
// 0 when the file name has none.
int ExtDotPos(const QString& path);
// Path with the file name's extension (the text after its extension dot) replaced by newExt
// (given without dot). A name without extension gets "." & newExt appended.
QString ChangeExt(const QString& path, const QString& newExt);
// Folder part of a path, up to and including its last "\" ("" when none).
QString FolderOf(const QString& path);
// File name of a path: the text after its last "\" (the whole path when none).
QString FileNameOf(const QString& path);
// Stem of a file name: up to its last ".", the whole name when it has none.
QString StemOf(const QString& fileName);
// Derives the file names of molecules A and B from a pair name in MolFile(1) (the two parts of
// "a_+_b.sxs"; "unnamed" for a missing part); the pair keeps its name in MolFile(3). A pair file
// named without "_+_" ("x.sxs") keeps its name too, A and B becoming "x_a.sxs" and "x_b.sxs" beside
// it. Nothing happens unless two molecules are loaded and the pair has no name yet.
void SplitPairName();
// The name SplitPairName gives molecule A (index 1) or B (2) of a pair file named without "_+_".
QString PairMemberFile(const QString& pairFile, int index);
// Whether pairFile is such a pair file of the molecules as they are named now.
bool NamedPairFile(const QString& pairFile);
// Whether two paths name the same file (letter case aside).
bool SameFile(const QString& a, const QString& b);

} // namespace qb
