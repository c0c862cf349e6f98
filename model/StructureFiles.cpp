#include "model/StructureFiles.h"

#include "model/Constants.h"
#include "model/PathNames.h"

#include "platform/Paths.h"
#include "platform/RtError.h"

#include <QFileInfo>

namespace qb {

namespace {

// Extensions of a structure's own files: the modeller's data and crystal coordinate files and the
// pictures saved beside them.
const char* const kOwnExts[] = {"sxs", "txs", "xxs", "dxs", "ixs", "rxs", "lxs", "xcc", "xlc", "jpg", "bmp", "gif"};

const char* const kDataFolders[] = {"data", "xray", "temp", "logs", "searches", "graphics"};

bool IsOwnExt(const QString& ext)
{
    for (const char* e : kOwnExts)
        if (ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The foreign files a structure may have been converted from are the user's (other programs read
// them), so they go only when the user names them.
bool IsSourceExt(const QString& ext) { return IsForeignExt(ext); }

bool IsPictureExt(const QString& ext)
{
    for (const char* e : {"jpg", "bmp", "gif"})
        if (ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool AllDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

bool SameFolder(const QString& a, const QString& b)
{
    return WithSlash(a).compare(WithSlash(b), Qt::CaseInsensitive) == 0;
}

// A copy that is there in full.
bool CopiedInFull(const QString& source, const QString& target)
{
    try {
        plat::FileCopy(source, target);
        return plat::FileExists(target) && plat::FileLen(target) == plat::FileLen(source);
    } catch (const plat::RtError&) {
        return false;
    }
}

bool InDeletedFolder(const QString& path)
{
    return path.contains(QLatin1String("\\deleted\\"), Qt::CaseInsensitive);
}

} // namespace

bool IsOwnFileOf(const QString& fileName, const QString& stem)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || stem.isEmpty()) return false;
    const QString name = fileName.left(dot).toLower();
    const QString ext = fileName.mid(dot + 1);
    const QString s = stem.toLower();
    if (ext.compare(QLatin1String("log"), Qt::CaseInsensitive) == 0)
        return name == s || name.startsWith(s + u'-');
    if (!IsOwnExt(ext)) return false;
    if (name == s) return true;
    // A picture named after the structure file: "model.sxs.bmp" or "model_sxs.jpg".
    if (IsPictureExt(ext) && name.size() > s.size() + 1 && name.startsWith(s) &&
        (name[s.size()] == u'.' || name[s.size()] == u'_') &&
        (IsOwnExt(name.mid(s.size() + 1)) || IsSourceExt(name.mid(s.size() + 1))))
        return true;
    // The parts of a converted library.
    return name.startsWith(s + u'_') && AllDigits(name.mid(s.size() + 1));
}

bool IsSourceFileOf(const QString& fileName, const QString& stem)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || stem.isEmpty()) return false;
    return fileName.left(dot).compare(stem, Qt::CaseInsensitive) == 0 && IsSourceExt(fileName.mid(dot + 1));
}

bool IsDeletableStem(const QString& stem)
{
    const QString s = stem.trimmed();
    return s.size() >= 2 && s == stem && !s.contains(QLatin1String("..")) && !s.contains(u'*') &&
           !s.contains(u'?') && !s.contains(u'\\') && !s.contains(u'/') && !s.contains(u':');
}

QStringList OwnFilesIn(const QString& folder, const QString& stem)
{
    QStringList out;
    if (!plat::FolderExists(folder)) return out;
    for (const QString& name : plat::DirList(WithSlash(folder) + QStringLiteral("*")))
        if (IsOwnFileOf(name, stem)) out << WithSlash(folder) + name;
    return out;
}

QStringList DataFolderNames()
{
    QStringList out;
    for (const char* f : kDataFolders) out << QLatin1String(f);
    return out;
}

namespace {

// The files the request reaches, by the test given: its own folder, and with the data-folder scope
// every data folder below the program folder. Empty with a refusal when the request may not run.
QStringList FilesInScope(const DeleteRequest& r, bool (*test)(const QString&, const QString&), QString& refusal)
{
    QStringList files;
    if (!IsDeletableStem(r.stem)) {
        refusal = QStringLiteral("The name is too short or not a plain file name.");
        return files;
    }
    const bool ownFolderRefused =
        r.folder.isEmpty() || SameFolder(r.folder, r.programFolder) || InDeletedFolder(WithSlash(r.folder));
    auto inFolder = [&](const QString& folder) {
        QStringList out;
        if (!plat::FolderExists(folder)) return out;
        for (const QString& name : plat::DirList(WithSlash(folder) + QStringLiteral("*")))
            if (test(name, r.stem)) out << WithSlash(folder) + name;
        return out;
    };
    if (r.scope == DeleteScope::OwnFolder) {
        if (ownFolderRefused) {
            refusal = QStringLiteral("Files are not deleted in that folder.");
            return files;
        }
        return inFolder(r.folder);
    }
    if (!ownFolderRefused) files = inFolder(r.folder);
    if (r.programFolder.isEmpty()) {
        refusal = QStringLiteral("The program folder is unknown.");
        return {};
    }
    for (const QString& f : DataFolderNames()) {
        const QString root = WithSlash(r.programFolder) + f;
        if (!plat::FolderExists(root)) continue;
        for (const QString& file : plat::DirListRecursive(root, QStringLiteral("*")))
            if (!InDeletedFolder(file) && test(FileNameOf(file), r.stem) && !files.contains(file, Qt::CaseInsensitive))
                files << file;
    }
    return files;
}

} // namespace

QStringList SourceFilesFor(const DeleteRequest& r)
{
    QString refusal;
    return FilesInScope(r, IsSourceFileOf, refusal);
}

DeleteOutcome SafeDeleteStructureFiles(const DeleteRequest& r)
{
    DeleteOutcome out;
    QStringList files = FilesInScope(r, IsOwnFileOf, out.refusal);
    if (!out.refusal.isEmpty()) return out;
    // Foreign source files only as the user confirmed them, each one of this structure's.
    for (const QString& source : r.sources)
        if (IsSourceFileOf(FileNameOf(source), r.stem) && !InDeletedFolder(source) && plat::FileExists(source) &&
            !files.contains(source, Qt::CaseInsensitive))
            files << source;
    if (!r.keepFolder.isEmpty()) plat::MakeFolderChain(r.keepFolder);
    if (!r.spareFolder.isEmpty()) plat::MakeFolderChain(r.spareFolder);
    QStringList keptNames; // copies made by this request: a second file of the same name never replaces one
    for (const QString& file : files) {
        if (QFileInfo(plat::HostPath(file)).isSymLink()) continue;
        bool copied = true;
        if (!r.keepFolder.isEmpty()) {
            QString target = WithSlash(r.keepFolder) + FileNameOf(file);
            if (keptNames.contains(target, Qt::CaseInsensitive)) {
                // The same name from another folder: kept below the name of the folder it came from.
                const QString from = FileNameOf(file.left(file.lastIndexOf(u'\\')));
                QString sub = WithSlash(r.keepFolder) + from;
                for (int n = 2; keptNames.contains(WithSlash(sub) + FileNameOf(file), Qt::CaseInsensitive); ++n)
                    sub = WithSlash(r.keepFolder) + from + QString::number(n);
                plat::MakeFolderChain(sub);
                target = WithSlash(sub) + FileNameOf(file);
            }
            keptNames << target;
            copied = CopiedInFull(file, target);
        }
        if (copied && !r.spareFolder.isEmpty() && !SameFolder(r.spareFolder, file.left(file.lastIndexOf(u'\\')))) {
            const QString spare = WithSlash(r.spareFolder) + FileNameOf(file);
            if (!plat::FileExists(spare)) copied = CopiedInFull(file, spare);
        }
        if (!copied) {
            out.failed << file;
            continue;
        }
        try {
            plat::Kill(file);
            out.deleted << file;
        } catch (const plat::RtError&) {
            out.failed << file;
        }
    }
    return out;
}

} // namespace qb
