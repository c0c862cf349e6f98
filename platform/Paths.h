#pragma once
// The programs keep every path as Windows-style text ("C:\qelbrix\data\x.sxs") so that the rules
// built on backslashes and drive letters keep working. This layer is the one place where such a
// text meets the host file system:
//   - drive "X:" is the folder `x` below the root (`QELBRIX_ROOT`, default ~/.local/share/qelbrix);
//   - drive "Z:" is the host's "/", so a host file "/home/ann/mol.sxs" is "Z:\home\ann\mol.sxs";
//   - each component is looked up ignoring case (of two entries differing only in case the first
//     in sorted order wins); a new file or folder is created with the case given;
//   - a text starting with "/" is taken as a host path as it is.
// Relative texts ("data\x.sxs", "\qelbrix") are taken against the virtual current drive and folder.
// Where the programs name "corvane.exe" or "QelbrixUtils.Exe" and no such file is there, the
// installed programs are found (a file of that name without ".exe", else the built program).
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace plat {

// Host folder of all drives.
QString RootDir();
// Host folder of one drive letter ("Z" gives "/").
QString DriveHostDir(QChar letter);
// True when the drive of a text ("Z:", "z:\\home\\x") is the host's "/" rather than a folder below
// the root.
bool IsHostDrive(const QString& path);

// Full virtual path of a text: drive added, "/" turned into "\", "." and ".." resolved.
QString FullVirtualPath(const QString& path);
// Virtual path -> host path, with the case-insensitive lookup of every existing component.
QString HostPath(const QString& path);
// Host path -> virtual path: below the root's drive folders "X:\...", otherwise "Z:\...".
QString VirtualPath(const QString& hostPath);
// A file name as a user typed it: a host path ("/home/ann/mol.sxs", "~/mol.sxs", "~") becomes its
// virtual path ("Z:\home\ann\mol.sxs"); any other text (a virtual path, a bare or relative name,
// a pattern, "\\server\share") comes back trimmed and otherwise as it was.
QString TypedPath(const QString& typed);

// True when a file name in the path holds a character no file name may hold: a wildcard ("*",
// "?"), one of '"' '<' '>' '|', a ':' other than the drive's, or a control character; or when one
// of its names is longer than the host allows for a folder entry (255 bytes). The file
// statements refuse such a name with error 52 instead of making a file the programs could not
// name again without it being taken for a pattern.
bool IsBadFileName(const QString& path);

// A plain file the host can run (the installed programs carry no ".exe").
bool IsProgramFile(const QString& path);
// Existence tests (plain file; folder; either).
bool FileExists(const QString& path);
bool FolderExists(const QString& path);
bool PathExists(const QString& path);

// DOS wildcard match of a file name, ignoring case: "*" any run, "?" one character or none at the
// end of the name or extension part ("*.x??" matches "a.x"), "*.*" also matches names without a dot.
bool WildMatch(const QString& name, const QString& pattern);

// Attributes as the runtime numbers them.
enum FileAttr { AttrNormal = 0, AttrReadOnly = 1, AttrHidden = 2, AttrSystem = 4, AttrDirectory = 16,
                AttrArchive = 32 };
// Names (no folder) in a folder matching the pattern's last component, sorted ignoring case.
// Plain files only, unless `attributes` holds AttrDirectory (then folders too, without "." "..").
QStringList DirList(const QString& pattern, int attributes = AttrNormal);
// First match of a pattern ("" when none), and the next one of the same search ("" at the end).
QString Dir(const QString& pattern, int attributes = AttrNormal);
QString DirNext();
// Every plain file below a folder (its sub-folders too) matching a name pattern, as full virtual
// paths, sorted ignoring case.
QStringList DirListRecursive(const QString& folder, const QString& namePattern);

// Copy with replace (error 53 source missing, 76 target folder missing, 75 target read-only,
// 52 a bad name).
void FileCopy(const QString& source, const QString& target);
// Delete one file or every file matching a wildcard name (error 53 when nothing matches,
// 75 when read-only).
void Kill(const QString& pattern);
// Rename or move (error 53 when missing, 58 when the target exists, 52 a bad name).
void Name(const QString& oldPath, const QString& newPath);
long long FileLen(const QString& path);
// Time of the last write (error 53 when missing).
QDateTime FileDateTime(const QString& path);
// Bit 1 read-only (the owner write permission is off), 16 folder. Error 53 when missing.
int GetAttr(const QString& path);
// The read-only attribute of a host file (its owner write permission is off); holds for every user,
// the superuser too.
bool HostReadOnly(const QString& hostPath);
// AttrNormal gives the owner write permission back, AttrReadOnly takes it away.
void SetAttr(const QString& path, int attributes);
// One folder (error 75 when it exists, 76 when its parent is missing, 52 a bad name).
void MkDir(const QString& path);
// Every missing folder of the chain; true when the folder exists afterwards.
bool MakeFolderChain(const QString& path);
// Remove an empty folder (error 75 when not empty or missing).
void RmDir(const QString& path);

// The process-wide virtual current drive and folder ("C:\qelbrix"); the host working folder is
// never changed. Initially the virtual form of the host working folder.
QString CurDir();
QString CurDrive();          // "C:"
void ChDrive(const QString& drive);  // first character is the letter
void ChDir(const QString& path);     // error 76 when missing

// The drive file the modeller and the companion read: "C:\programdata\qelbrix\qelbrixdrive.dat",
// which lies below the root like every other virtual path.
QString DriveFilePath();

// Host path of an installed program ("corvane", "QelbrixUtils"): `QELBRIX_BIN_DIR` when set,
// else the folder of the running program.
QString ProgramBinary(const QString& name);

// Forget cached settings read from the environment (root, current folder); tests call it after
// changing QELBRIX_ROOT.
void ResetPathState();

} // namespace plat
