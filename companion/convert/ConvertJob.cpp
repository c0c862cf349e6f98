/*
 * Runs a conversion job from its argument text to its closing status record. The argument is split
 * into a file part and a run mode, the file part is expanded to a list, and the files are
 * converted one after another by the reader registered for their type. Results travel two ways:
 * back to the caller in a FileOutcome, and as records appended to status files. Failures also
 * collect in the shared ConvertState, which the readers' kept-file list passes through as well.
 * The end record must come last, since it tells the waiting side that no more records of this job
 * follow.
 */
#include "companion/convert/ConvertJob.h"

#include "companion/convert/ConvertState.h"
#include "companion/convert/Toolkit.h"
#include "model/Constants.h"
#include "model/ConversionFiles.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <exception>

namespace qb::conv {

namespace {

// Appends one record to a status file; a status file that cannot be written must not end the job
// before its end record.
void AppendStatus(const char* name, std::initializer_list<plat::WriteItem> items)
{
    const QString folder = ConvStatusFolder();
    try {
        plat::MakeFolderChain(folder);
        plat::OpenFile f(folder + QLatin1String(name), plat::OpenMode::Append);
        plat::Write(f.No(), items);
    } catch (const plat::RtError&) {
    }
}

QString Unquoted(QString s)
{
    s = s.trimmed();
    if (s.contains(u'"')) s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

} // namespace

void LogNewName(const QString& stem) { AppendStatus(kConvNewFile, {stem}); }
void LogLibCount(int count) { AppendStatus(kConvLibFile, {count}); }
void LogConvError(const QString& text)
{
    // Stored before the file write, so the failure is still known to this run when AppendStatus
    // swallows a write error.
    ConvertSt().JobFailures << text;
    AppendStatus(kConvErrFile, {text});
}
void LogKeptFile(const QString& kept, const QString& written) { AppendStatus(kConvKeptFile, {kept, written}); }

void LogConvEnd(const QString& name)
{
    AppendStatus(kConvStatFile, {(name.isEmpty() ? QStringLiteral("FileConv") : name) + QStringLiteral(" terminated")});
}

bool IsKnownInputType(const QString& extension)
{
    // The foreign formats and the crystal coordinate file; a ".cix" is this converter's own copy of
    // an incomplete crystal file (see the crystal readers), never a request to convert.
    const QString e = extension.toLower();
    if (e == QLatin1String("xcc")) return true;
    return e != QLatin1String("cix") && IsForeignExt(e);
}

FileConvArgs ParseFileConvArg(const QString& cmdArg2)
{
    FileConvArgs a;
    a.fileArg = cmdArg2.trimmed();
    const qsizetype n = a.fileArg.size();
    // Needs one character, a blank and one digit at the end: "a.cif 3" gives run mode 3 and
    // "a.cif". In "a.cif 12" the last but one character is no blank, so the whole text stays the
    // file name and the mode stays 0.
    if (n >= 3 && a.fileArg[n - 2] == u' ' && a.fileArg[n - 1].isDigit()) {
        a.runMode = a.fileArg[n - 1].digitValue();
        a.fileArg = a.fileArg.left(n - 2).trimmed();
    }
    return a;
}

QStringList JobFiles(const QString& fileArg)
{
    const QString arg = Unquoted(fileArg);
    if (arg.isEmpty()) return {};
    // A plain name is passed on without a check that it exists; ConvertByType reports a missing
    // file, so the job gets its error record.
    if (!arg.contains(u'*') && !arg.contains(u'?')) return {arg};
    const PathParts p = SplitPathName(arg);
    QStringList files;
    // A folder that cannot be listed gives an empty list; the job then converts nothing but still
    // writes its end record.
    try {
        for (const QString& name : plat::DirList(arg)) files << p.folder + name;
    } catch (const plat::RtError&) {
    }
    return files;
}

FileOutcome ConvertByType(const QString& file)
{
    FileOutcome o;
    o.file = Unquoted(file);
    const PathParts p = SplitPathName(o.file);
    o.ext = p.ext.toLower();
    // Without an extension the last three characters of the stem serve as the type: "benzenecif"
    // is taken as "cif".
    if (o.ext.isEmpty()) o.ext = plat::LCase(plat::Right(p.stem, 3));

    const Reader* reader = ReaderFor(o.ext);
    if (!reader) {
        o.refused = true;
        ConvertSt().JobFailures << o.file + QStringLiteral(": files of this type are not converted.");
        return o;
    }
    o.member = reader->Name();
    try {
        if (!plat::FileExists(o.file)) {
            o.error = o.file + QStringLiteral(": the file cannot be found.");
        } else {
            // Only the file name is made safe; the folders are the user's.
            QString safeStem = p.stem;
            for (QChar& c : safeStem)
                if (c == u' ' || c == u'.' || c == u',') c = u'_';
            o.outputStem = p.folder + safeStem;
            const bool renamed = safeStem != p.stem;
            if (renamed) {
                const QString safe = o.outputStem + QStringLiteral(".") + p.ext;
                // An existing file of the safe name is left alone. The reader below is given the
                // original file either way, so the copy never decides what is converted.
                if (!plat::PathExists(safe)) plat::FileCopy(o.file, safe);
            }
            std::vector<std::pair<QString, QString>>& kept = ConvertSt().KeptFiles;
            // The list is shared by all conversions, and a reader that throws skips the clearing
            // further down; its entries would otherwise be logged for this file.
            kept.clear();
            const ConvertResult r = reader->Convert({o.file, o.outputStem});
            // The modeller looks for the structure under the first N record: a first output that
            // had to take a free name is named there before anything else.
            for (const auto& [mine, written] : kept)
                if (!r.outputs.isEmpty() && written == r.outputs.first()) LogNewName(StemPath(written));
            if (renamed) LogNewName(o.outputStem);
            for (const auto& [mine, written] : kept) LogKeptFile(mine, written);
            kept.clear();
            o.outputs = r.outputs;
            // An error returned by the reader, unlike a thrown one, does not stop the records
            // below: outputs, library count and new names are still reported beside it.
            o.error = r.error.isEmpty() ? QString() : o.file + QStringLiteral(": ") + r.error;
            if (r.libCount > 0) LogLibCount(r.libCount);
            for (const QString& n : r.newNames) LogNewName(n);
        }
    } catch (const plat::RtError& e) {
        o.error = o.file + QStringLiteral(": ") + e.description();
    } catch (const std::exception& e) {
        o.error = o.file + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
    }
    if (!o.error.isEmpty()) LogConvError(o.error);
    return o;
}

QString RunFileConvJob(const QStringList& files, const std::function<FileOutcome(const QString&)>& convertOne)
{
    QString name;
    for (const QString& f : files) {
        // Set before the conversion so that the end record has a type even if convertOne throws.
        // Each file overwrites it: "a.cif" then "b.mol2" ends as "mol2 terminated".
        name = SplitPathName(f).ext.toLower();
        try {
            name = (convertOne ? convertOne(f) : ConvertByType(f)).ext;
        } catch (const std::exception& e) {
            LogConvError(f + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
        }
    }
    LogConvEnd(name);
    return name.isEmpty() ? QStringLiteral("FileConv") : name;
}

} // namespace qb::conv
