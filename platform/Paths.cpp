/*
 * Translates drive-letter paths to host paths and back, and builds the file and folder operations
 * on that translation. Drives are one-letter folders below a root folder, except Z:, which is the
 * whole host file system. A path is first made full against the current drive and that drive's own
 * current folder, then walked on the host one component at a time, ignoring case. The root, the
 * current drive and folders and the last search are plain globals without locking; the root and
 * the starting drive are worked out on first use.
 */
#include "platform/Paths.h"
#include "platform/RtError.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <map>

namespace plat {

namespace {

// One record of the kernel's folder listing (getdents64).
struct linux_dirent64 {
    ino64_t d_ino;
    off64_t d_off;
    // Length of the whole record, padding included; the reader steps by it because names vary in
    // length.
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

// The longest name one folder entry of the host may have, in bytes of its encoded form.
constexpr qsizetype kHostNameMax = 255;

QString g_root;                   // cached host root
QChar g_curDrive;                 // current drive letter (upper case), null until first use
// Kept without a leading backslash; a drive with no entry is taken to be at its root.
std::map<QChar, QString> g_curDirs;  // per drive: folder below the drive root, "" for the root
QStringList g_dirMatches;
int g_dirNext = 0;

bool IsDriveText(const QString& p)
{
    // Only ASCII letters count as drives, since each one is mapped to a one-letter folder.
    return p.size() >= 2 && p[1] == u':' && p[0].unicode() < 128 && p[0].isLetter();
}

bool HasWildcard(const QString& s) { return s.contains(u'*') || s.contains(u'?'); }

// Sorted ignoring case; entries equal but for case keep the case-sensitive order.
void SortNames(QStringList& names)
{
    // The second comparison makes the order total, so the result does not depend on the order in
    // which the host lists entries: "b", "a", "A" always gives "A", "a", "b".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

void EnsureCurrent()
{
    if (!g_curDrive.isNull()) return;
    const QString v = VirtualPath(QDir::currentPath());
    g_curDrive = v[0].toUpper();
    g_curDirs[g_curDrive] = v.mid(3);
}

// Entry of `hostDir` named `name` ignoring case; of entries differing only in case the first in
// sorted order, whatever case was asked for, so every spelling reaches the same file. "" when none.
QString FindEntry(const QString& hostDir, const QString& name)
{
    if (name == QLatin1String(".") || name == QLatin1String("..")) return name;
    const QString exact = hostDir.endsWith(u'/') ? hostDir + name : hostDir + u'/' + name;
    QStringList found;
    // A bare read of the folder (no sorting, no status of each entry) into a buffer on the stack:
    // this runs for every component of every file access, and a folder stream's own buffer is
    // 32 KB from the heap each time.
    const int fd = ::open(QFile::encodeName(hostDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened for listing leaves the list empty, and the existence test
    // further down still finds an entry spelled exactly.
    if (fd >= 0) {
        const QByteArray wanted = QFile::encodeName(name);
        // The records start with 64-bit fields and are read in place, hence the alignment.
        alignas(8) char buf[8192];
        for (;;) {
            const long got = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
            // Zero is the end of the folder and a negative value an error; both stop the loop with
            // what was found so far.
            if (got <= 0) break;
            for (long at = 0; at < got;) {
                const auto* ent = reinterpret_cast<const linux_dirent64*>(buf + at);
                // Advanced before the tests below, so that a skipped entry cannot stall the loop.
                at += ent->d_reclen;
                // Comparing byte lengths first spares decoding names that differ in length.
                if (std::strlen(ent->d_name) != static_cast<std::size_t>(wanted.size())) continue;
                const QString e = QFile::decodeName(ent->d_name);
                if (e != QLatin1String(".") && e != QLatin1String("..") &&
                    QString::compare(e, name, Qt::CaseInsensitive) == 0)
                    found << e;
            }
        }
        ::close(fd);
    }
    if (found.isEmpty()) return QFileInfo::exists(exact) ? name : QString();
    SortNames(found);
    return found.first();
}

// Segment match: '*' any run, '?' one character, or none when only '?' remain in the pattern.
bool GlobSegment(const QString& n, int i, const QString& p, int j)
{
    while (j < p.size()) {
        const QChar pc = p[j];
        if (pc == u'*') {
            while (j < p.size() && p[j] == u'*') ++j;
            if (j == p.size()) return true;
            // Tries every length for the run, from none up to the rest of the name. With "*b"
            // against "aab", k = 0 and 1 fail and k = 2 matches.
            for (int k = i; k <= n.size(); ++k)
                if (GlobSegment(n, k, p, j)) return true;
            return false;
        }
        if (i == n.size()) {
            // Trailing '?' may match nothing at the end of the segment.
            for (int k = j; k < p.size(); ++k)
                if (p[k] != u'?' && p[k] != u'*') return false;
            return true;
        }
        if (pc != u'?' && pc != n[i]) return false;
        ++i;
        ++j;
    }
    return i == n.size();
}

QString HostJoin(const QString& dir, const QString& name)
{
    // The test keeps the root folder "/" from giving "//name".
    return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
}

bool IsProgramName(const QString& lower)
{
    return lower == QLatin1String("corvane.exe") || lower == QLatin1String("qelbrixutils.exe");
}

// Host folder and name pattern of a virtual search pattern.
void SplitPattern(const QString& pattern, QString& hostDir, QString& namePattern, QString& virtualDir)
{
    QString full = pattern;
    // Noted before the path is made full, because FullVirtualPath drops a trailing separator and
    // the last folder would then be taken for the name pattern.
    const bool trailing = full.endsWith(u'\\') || full.endsWith(u'/');
    full = FullVirtualPath(full);
    if (trailing) {
        virtualDir = full;
        namePattern = QStringLiteral("*");
    } else {
        const int cut = full.lastIndexOf(u'\\');
        // The backslash of a drive root stays: "C:\x.sxs" has cut = 2 and gives "C:\", while
        // "C:\data\*.sxs" has cut = 7 and gives "C:\data".
        virtualDir = full.left(cut == 2 ? 3 : cut);
        namePattern = full.mid(cut + 1);
        if (namePattern.isEmpty()) namePattern = QStringLiteral("*");
    }
    hostDir = HostPath(virtualDir);
}

void NeedExisting(const QString& host)
{
    if (QFileInfo::exists(host)) return;
    // 53 when only the last component is missing, 76 when its folder is missing too.
    RaiseRt(QFileInfo(host).dir().exists() ? 53 : 76);
}

} // namespace

QString RootDir()
{
    // The environment is read only while the cache is empty, so a later change of the variable
    // takes effect only after ResetPathState.
    if (g_root.isEmpty()) {
        const QByteArray env = qgetenv("QELBRIX_ROOT");
        g_root = env.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share/qelbrix")
                               : QString::fromLocal8Bit(env);
        // Made absolute and clean because VirtualPath recognises drive folders by comparing this
        // text as a prefix.
        g_root = QDir::cleanPath(QDir(g_root).absolutePath());
        // Drive C: always exists, as it does for the programs' own platform.
        QDir().mkpath(g_root + QStringLiteral("/c"));
    }
    return g_root;
}

QString DriveHostDir(QChar letter)
{
    const QChar l = letter.toLower();
    // Z: is the host's own root, so host files outside the drive folders can be named as well.
    if (l == u'z') return QStringLiteral("/");
    return RootDir() + u'/' + l;
}

bool IsHostDrive(const QString& path)
{
    return IsDriveText(path) && path[0].toLower() == u'z';
}

QString FullVirtualPath(const QString& path)
{
    // One leading slash means a host path; two leading slashes are handled as program text on the
    // current drive.
    if (path.startsWith(u'/') && !path.startsWith(QLatin1String("//"))) return VirtualPath(path);
    EnsureCurrent();
    QString p = path;
    p.replace(u'/', u'\\');
    QChar drive = g_curDrive;
    QString rest;
    if (IsDriveText(p)) {
        drive = p[0].toUpper();
        rest = p.mid(2);
        // "D:x.sxs" is relative to the current folder of D:, whichever drive is current, and "D:"
        // alone means that folder itself.
        if (!rest.startsWith(u'\\')) {
            const QString cur = g_curDirs.count(drive) ? g_curDirs[drive] : QString();
            rest = u'\\' + cur + (cur.isEmpty() || rest.isEmpty() ? QString() : QStringLiteral("\\")) + rest;
        }
    } else if (p.startsWith(u'\\')) {
        rest = p;
    } else {
        const QString cur = g_curDirs[drive];
        rest = u'\\' + cur + (cur.isEmpty() ? QString() : QStringLiteral("\\")) + p;
    }
    // Resolves "." and ".." as text, without asking the host. With C: at "data\run", "..\a\x.sxs"
    // becomes "C:\data\a\x.sxs". A ".." at the drive root is dropped, so a path cannot climb out
    // of its drive.
    QStringList parts;
    for (const QString& c : rest.split(u'\\', Qt::SkipEmptyParts)) {
        if (c == QLatin1String(".")) continue;
        if (c == QLatin1String("..")) {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << c;
    }
    return QString(drive) + QStringLiteral(":\\") + parts.join(u'\\');
}

QString HostPath(const QString& path)
{
    if (path.startsWith(u'/') && !path.startsWith(QLatin1String("//"))) return QDir::cleanPath(path);
    const QString full = FullVirtualPath(path);
    QString host = DriveHostDir(full[0]);
    const QStringList parts = full.mid(3).split(u'\\', Qt::SkipEmptyParts);
    // True while the folder walked so far exists. After the first missing component the rest is
    // appended as typed, so the result also serves for files about to be created: with a folder
    // "Data" on the host, "c:\DATA\New\x.sxs" ends in "Data/New/x.sxs".
    bool existing = QFileInfo(host).isDir();
    QString parent = host;
    for (int i = 0; i < parts.size(); ++i) {
        QString use = parts[i];
        if (existing) {
            const QString found = FindEntry(host, use);
            if (!found.isEmpty()) use = found;
            else existing = false;
        }
        parent = host;
        host = HostJoin(host, use);
        // The last component is not tested, as it may be a file. A file in the middle of the path
        // ends the lookup.
        if (existing && i < parts.size() - 1) existing = QFileInfo(host).isDir();
    }
    // Reached only when no entry of that name was found, so a real file called like this takes
    // precedence.
    if (!existing && !parts.isEmpty() && IsProgramName(parts.last().toLower())) {
        // The programs are installed under their Linux names: the name without ".exe" in the
        // folder, else the built program.
        const QString stem = parts.last().left(parts.last().size() - 4);
        if (QFileInfo(parent).isDir()) {
            const QString bare = FindEntry(parent, stem);
            if (!bare.isEmpty()) return HostJoin(parent, bare);
        }
        const QString built = ProgramBinary(stem.toLower() == QLatin1String("corvane") ? QStringLiteral("corvane")
                                                                                       : QStringLiteral("QelbrixUtils"));
        if (!built.isEmpty()) return built;
    }
    return host;
}

QString VirtualPath(const QString& hostPath)
{
    // A relative host path is taken from the working directory of the process, not from the
    // current virtual folder.
    const QString h = QDir::cleanPath(QDir(hostPath).isAbsolute() ? hostPath : QDir::current().absoluteFilePath(hostPath));
    const QString root = RootDir();
    if (h.startsWith(root + u'/') && h.size() >= root.size() + 2) {
        const QChar letter = h[root.size() + 1];
        // With root "/r", "/r/c/data/x" has 'c' followed by a slash and becomes "C:\data\x";
        // "/r/cc/x" fails this test and becomes "Z:\r\cc\x".
        const bool oneLetter = h.size() == root.size() + 2 || h[root.size() + 2] == u'/';
        // Capital letters are refused because DriveHostDir maps to lower-case folders, and 'z'
        // because Z: is not below the root.
        if (oneLetter && letter.unicode() < 128 && letter.isLower() && letter != u'z') {
            QString rest = h.mid(root.size() + 3);
            rest.replace(u'/', u'\\');
            return QString(letter.toUpper()) + QStringLiteral(":\\") + rest;
        }
    }
    QString rest = h.mid(1);
    rest.replace(u'/', u'\\');
    return QStringLiteral("Z:\\") + rest;
}

QString TypedPath(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.startsWith(u'/') && !t.startsWith(QLatin1String("//"))) return VirtualPath(t);
    // Only the user's own home is expanded; "~name" is left as typed.
    if (t == QLatin1String("~") || t.startsWith(QLatin1String("~/"))) return VirtualPath(QDir::homePath() + t.mid(1));
    // A path relative to where the program was started ("./x.sdf", "../mols/x.sdf") is resolved
    // from the working directory, as the command line resolves it.
    for (const char* lead : {"./", "../", ".\\", "..\\"})
        if (t.startsWith(QLatin1String(lead))) return VirtualPath(QString(t).replace(u'\\', u'/'));
    return t;
}

bool IsBadFileName(const QString& path)
{
    const bool hostText = path.startsWith(u'/') && !path.startsWith(QLatin1String("//"));
    // Skips the colon of the drive, the only one allowed. An empty path is not reported as bad.
    const int from = !hostText && IsDriveText(path) ? 2 : 0;
    for (int i = from; i < path.size(); ++i) {
        const QChar c = path[i];
        if (c.unicode() < 32 || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|' ||
            c == u':')
            return true;
    }
    // A name longer than the host keeps for one folder entry cannot be made: refused here, as a
    // bad name, rather than failing half way through a write.
    QString names = path.mid(from);
    names.replace(u'/', u'\\');
    for (const QString& part : names.split(u'\\', Qt::SkipEmptyParts))
        if (QFile::encodeName(part).size() > kHostNameMax) return true;
    return false;
}

bool IsProgramFile(const QString& path)
{
    const QFileInfo fi(HostPath(path));
    return fi.isFile() && fi.isExecutable();
}

bool FileExists(const QString& path) { return QFileInfo(HostPath(path)).isFile(); }
bool FolderExists(const QString& path) { return QFileInfo(HostPath(path)).isDir(); }
bool PathExists(const QString& path) { return QFileInfo::exists(HostPath(path)); }

bool WildMatch(const QString& name, const QString& pattern)
{
    // Lower-casing both sides here lets GlobSegment compare characters directly.
    const QString n = name.toLower();
    const QString p = pattern.toLower();
    if (p == QLatin1String("*.*") || p == QLatin1String("*")) return true;
    if (GlobSegment(n, 0, p, 0)) return true;
    // Name and extension parts matched apart: "*.x??" matches "a.x", "*.*" matches "README".
    const int pd = p.lastIndexOf(u'.');
    // Without a dot in the pattern there is nothing to split, and the whole match has already
    // failed. With one, "a*.*" matches "abc": the part "a*" takes the name and "*" the empty
    // extension.
    if (pd < 0) return false;
    const int nd = n.lastIndexOf(u'.');
    const QString nn = nd < 0 ? n : n.left(nd);
    const QString ne = nd < 0 ? QString() : n.mid(nd + 1);
    return GlobSegment(nn, 0, p.left(pd), 0) && GlobSegment(ne, 0, p.mid(pd + 1), 0);
}

QStringList DirList(const QString& pattern, int attributes)
{
    QString hostDir, namePattern, virtualDir;
    SplitPattern(pattern, hostDir, namePattern, virtualDir);
    QStringList out;
    QDir d(hostDir);
    // A missing folder gives an empty list, not an error; Kill tests for the folder itself.
    if (!d.exists()) return out;
    QDir::Filters f = QDir::Files | QDir::Hidden | QDir::System;
    // The directory attribute adds folders to the files; it does not restrict the list to folders.
    if (attributes & AttrDirectory) f |= QDir::Dirs | QDir::NoDotAndDotDot;
    for (const QString& e : d.entryList(f))
        if (WildMatch(e, namePattern)) out << e;
    SortNames(out);
    return out;
}

QString Dir(const QString& pattern, int attributes)
{
    // The list is a snapshot shared by all callers: another Dir call, even in a nested loop,
    // replaces the search that DirNext is stepping through.
    g_dirMatches = DirList(pattern, attributes);
    g_dirNext = 0;
    return DirNext();
}

QString DirNext()
{
    // Once the list is used up, each further call returns a null string.
    if (g_dirNext >= g_dirMatches.size()) return {};
    return g_dirMatches[g_dirNext++];
}

QStringList DirListRecursive(const QString& folder, const QString& namePattern)
{
    const QString vroot = FullVirtualPath(folder);
    const QString hroot = HostPath(vroot);
    QStringList out;
    QDirIterator it(hroot, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString h = it.next();
        // The pattern is tested against the bare file name, but the result holds full virtual
        // paths, unlike DirList, which returns names.
        if (WildMatch(it.fileName(), namePattern)) out << VirtualPath(h);
    }
    SortNames(out);
    return out;
}

void FileCopy(const QString& source, const QString& target)
{
    if (IsBadFileName(source) || IsBadFileName(target)) RaiseRt(52, "FileCopy");
    const QString hs = HostPath(source);
    if (!QFileInfo(hs).isFile()) RaiseRt(QFileInfo(hs).dir().exists() ? 53 : 76, "FileCopy");
    const QString ht = HostPath(target);
    const QFileInfo ti(ht);
    if (!ti.dir().exists()) RaiseRt(76, "FileCopy");
    if (ti.isDir()) RaiseRt(75, "FileCopy");
    // Copying a file onto itself, also through a link, succeeds without touching it.
    if (QFileInfo(hs).canonicalFilePath() == ti.canonicalFilePath() && ti.exists()) return;
    // Checked explicitly because replacing a file by renaming depends on the rights of its folder,
    // not on its own write permission.
    if (ti.exists() && HostReadOnly(ht)) RaiseRt(75, "FileCopy");
    // The copy is written beside the target and takes its place only when whole, so a copy that
    // fails part way (a full disk) leaves the earlier target as it was.
    QFile in(hs);
    if (!in.open(QIODevice::ReadOnly)) RaiseRt(75, "FileCopy");
    QSaveFile out(ht);
    if (!out.open(QIODevice::WriteOnly)) RaiseRt(75, "FileCopy");
    // Chunks are sized to what is left, so the many small files copied at each start do not each
    // allocate (and free) a megabyte.
    while (!in.atEnd()) {
        // A 10 KB file is read with one request of 10 KB, a 3 MB file in pieces of 1 MB. The floor
        // of 4096 keeps the request above zero when the reported size is already reached.
        const QByteArray chunk = in.read(std::min<qint64>(1 << 20, std::max<qint64>(in.size() - in.pos(), 4096)));
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) RaiseRt(57, "FileCopy");
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            RaiseRt(61, "FileCopy");
        }
    }
    // The target is replaced only here; a QSaveFile destroyed without a commit discards its
    // temporary file.
    if (!out.commit()) RaiseRt(61, "FileCopy");
    // A copy is the program's own working file: writable even when the source was read-only.
    QFile::setPermissions(ht, QFile::permissions(ht) | QFileDevice::WriteOwner);
}

void Kill(const QString& pattern)
{
    QString hostDir, namePattern, virtualDir;
    SplitPattern(pattern, hostDir, namePattern, virtualDir);
    QStringList targets;
    if (HasWildcard(namePattern)) {
        for (const QString& n : DirList(pattern)) targets << HostJoin(hostDir, n);
        // Tested before the empty list is reported, so a missing folder gives 76 and not 53.
        if (!QDir(hostDir).exists()) RaiseRt(76, "Kill");
    } else {
        const QString h = HostPath(pattern);
        // A folder is not accepted as a target and ends in error 53.
        if (QFileInfo(h).isFile()) targets << h;
        else if (!QFileInfo(h).dir().exists()) RaiseRt(76, "Kill");
    }
    if (targets.isEmpty()) RaiseRt(53, "Kill");
    // Files are removed one by one, so an error at a later file leaves the earlier ones deleted.
    for (const QString& t : targets) {
        // The host would delete a read-only file in a writable folder, so the attribute has to be
        // enforced here.
        if (HostReadOnly(t)) RaiseRt(75, "Kill");
        if (!QFile::remove(t)) RaiseRt(75, "Kill");
    }
}

void Name(const QString& oldPath, const QString& newPath)
{
    if (IsBadFileName(oldPath) || IsBadFileName(newPath)) RaiseRt(52, "Name");
    const QString ho = HostPath(oldPath);
    if (!QFileInfo::exists(ho)) RaiseRt(QFileInfo(ho).dir().exists() ? 53 : 76, "Name");
    const QString hn = HostPath(newPath);
    // Error 58 when the new name already belongs to a different file; an existing file is not
    // overwritten.
    if (QFileInfo::exists(hn) && QFileInfo(ho).canonicalFilePath() != QFileInfo(hn).canonicalFilePath())
        RaiseRt(58, "Name");
    if (!QFileInfo(hn).dir().exists()) RaiseRt(76, "Name");
    if (!QFile::rename(ho, hn) && !QDir().rename(ho, hn)) RaiseRt(75, "Name");
}

long long FileLen(const QString& path)
{
    const QString h = HostPath(path);
    // Without this check a missing file would be reported with length 0.
    NeedExisting(h);
    return QFileInfo(h).size();
}

QDateTime FileDateTime(const QString& path)
{
    const QString h = HostPath(path);
    NeedExisting(h);
    return QFileInfo(h).lastModified();
}

int GetAttr(const QString& path)
{
    const QString h = HostPath(path);
    NeedExisting(h);
    const QFileInfo fi(h);
    // Flags are combined; a plain writable file gives 0. Hidden follows the host's custom of a
    // leading dot.
    int a = 0;
    if (fi.isDir()) a |= AttrDirectory;
    if (HostReadOnly(h)) a |= AttrReadOnly;
    if (fi.fileName().startsWith(u'.')) a |= AttrHidden;
    return a;
}

bool HostReadOnly(const QString& hostPath)
{
    const QFileInfo fi(hostPath);
    // Looks at the owner's write permission, not at whether this process could write. A missing
    // file is not read-only.
    return fi.exists() && !(fi.permissions() & QFileDevice::WriteOwner);
}

void SetAttr(const QString& path, int attributes)
{
    const QString h = HostPath(path);
    NeedExisting(h);
    QFileDevice::Permissions p = QFile::permissions(h);
    // Only the read-only attribute has an effect. Setting it removes write permission for
    // everyone, while clearing it restores the owner's alone: mode 664 becomes 444 and then 644.
    if (attributes & AttrReadOnly)
        p &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    else
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (!QFile::setPermissions(h, p)) RaiseRt(75, "SetAttr");
}

void MkDir(const QString& path)
{
    if (IsBadFileName(path)) RaiseRt(52, "MkDir");
    const QString h = HostPath(path);
    if (QFileInfo::exists(h)) RaiseRt(75, "MkDir");
    // Creates one level only; MakeFolderChain is the one that creates missing parents.
    if (!QFileInfo(h).dir().exists()) RaiseRt(76, "MkDir");
    if (!QDir().mkdir(h)) RaiseRt(75, "MkDir");
}

bool MakeFolderChain(const QString& path)
{
    const QString h = HostPath(path);
    if (QFileInfo(h).isDir()) return true;
    // Reports failure as false instead of raising an error. Levels that exist in another case are
    // reused through HostPath.
    return QDir().mkpath(h);
}

void RmDir(const QString& path)
{
    const QString h = HostPath(path);
    if (!QFileInfo(h).isDir()) RaiseRt(76, "RmDir");
    // The host removes only empty folders, so one that still has entries gives error 75.
    if (!QDir().rmdir(h)) RaiseRt(75, "RmDir");
}

QString CurDir()
{
    EnsureCurrent();
    return QString(g_curDrive) + QStringLiteral(":\\") + g_curDirs[g_curDrive];
}

QString CurDrive()
{
    EnsureCurrent();
    return QString(g_curDrive) + u':';
}

void ChDrive(const QString& drive)
{
    // Must come before the assignment below: once a drive is set, EnsureCurrent returns at once
    // and the starting folder would never be recorded.
    EnsureCurrent();
    if (drive.isEmpty() || drive[0].unicode() >= 128 || !drive[0].isLetter()) RaiseRt(68, "ChDrive");
    // Only the first character counts, so "d:\x" selects D:. The drive returns to the folder it
    // was last in.
    const QChar l = drive[0].toUpper();
    if (!QFileInfo(DriveHostDir(l)).isDir()) RaiseRt(68, "ChDrive");
    g_curDrive = l;
}

void ChDir(const QString& path)
{
    const QString full = FullVirtualPath(path);
    if (!QFileInfo(HostPath(full)).isDir()) RaiseRt(76, "ChDir");
    // Changes the folder of the drive named in the path, not the current drive: with C: current,
    // "D:\x" affects only later paths relative to D:. The working directory of the process stays
    // as it is.
    g_curDirs[full[0]] = full.mid(3);
}

QString DriveFilePath() { return QStringLiteral("C:\\programdata\\qelbrix\\qelbrixdrive.dat"); }

QString ProgramBinary(const QString& name)
{
    const QByteArray env = qgetenv("QELBRIX_BIN_DIR");
    // The variable overrides the application's own folder. The returned path is not checked for
    // existence.
    if (!env.isEmpty()) return QDir(QString::fromLocal8Bit(env)).absoluteFilePath(name);
    if (QCoreApplication::instance()) return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
    return {};
}

void ResetPathState()
{
    g_root.clear();
    // A null drive makes the next use start again from the working directory, just as the cleared
    // root makes it read the environment again.
    g_curDrive = QChar();
    g_curDirs.clear();
    g_dirMatches.clear();
    g_dirNext = 0;
}

} // namespace plat
