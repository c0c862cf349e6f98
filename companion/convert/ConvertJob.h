#pragma once
// A conversion job: one foreign file, or every file matching a wildcard, turned into the
// modeller's files beside it, with the status files the modeller waits for. Headless: the
// converter windows only show what happens here.
#include "companion/convert/Reader.h"
#include "model/ConversionFiles.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qb::conv {

// The status files (see model/ConversionFiles.h). Each record is appended; the folder is made
// when it is missing, so a waiting modeller is never left without its answer.
using qb::ClearConvStatus;
void LogNewName(const QString& stem);
void LogLibCount(int count);
void LogConvError(const QString& text);
// One output that took a free name: the file found under its own name, and the name written.
void LogKeptFile(const QString& kept, const QString& written);
// The end record: `name` & " terminated" ("FileConv" when the name is empty).
void LogConvEnd(const QString& name);

// The known input types of a one-word command line, compared exactly.
bool IsKnownInputType(const QString& extension);

// The job's argument: a file or wildcard, then an optional run-mode digit after a blank.
struct FileConvArgs {
    QString fileArg;
    int runMode = 0;
};
FileConvArgs ParseFileConvArg(const QString& cmdArg2);
// The files of a job: every file matching a wildcard, sorted by name (taken before any is
// converted); otherwise the one file named, its quotes removed.
QStringList JobFiles(const QString& fileArg);

// What became of one file.
struct FileOutcome {
    QString file;        // as given
    QString ext;         // its type, lower case ("xyz", "mol2"): the end record's name
    QString member;      // the reader that took it ("" when refused)
    QString outputStem;  // where the outputs went
    QStringList outputs;
    QString error;       // written to the E record; "" when converted or refused
    bool refused = false; // no reader for the type
};
// Converts one file by its type. The input is never changed: a name that is not safe (a blank,
// dot or comma in the stem) is copied to the safe name when that name is free, the outputs go to
// the safe stem and the N record names it. Every error of the reader is caught here and written
// to the E record; nothing escapes.
FileOutcome ConvertByType(const QString& file);

// The whole job of a "FileConv" request: converts each file and writes the end record, whatever
// happened. `convertOne` (ConvertByType when empty) lets a window show each conversion. Returns
// the end record's name.
QString RunFileConvJob(const QStringList& files,
                       const std::function<FileOutcome(const QString&)>& convertOne = {});

} // namespace qb::conv
