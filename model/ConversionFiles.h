#pragma once
// The conversion contract between the modeller and its companion program: the folder and names of
// the status files the companion writes and the modeller waits for, and the test both apply to a
// converted file. One definition, so the two programs never look in different places.
#include <QString>

namespace qb {

// "<TEMP>\qelbrix\": the status files of a conversion.
QString ConvStatusFolder();

inline constexpr char kConvStatFile[] = "QelbrixFilConvStat.Txt"; // the job has ended
inline constexpr char kConvLibFile[] = "QelbrixFilConvLib.Txt";   // structures in a library input
inline constexpr char kConvNewFile[] = "QelbrixFilConvN.Txt";     // stem the outputs went to
inline constexpr char kConvErrFile[] = "QelbrixFilConvE.Txt";     // what went wrong
// One record per output that found a different file under its name: that file (kept as it was)
// and the free name the output took instead.
inline constexpr char kConvKeptFile[] = "QelbrixFilConvK.Txt";

// Removes the status files: the companion at its start, and the modeller before it starts the
// companion, so no file of an earlier job is taken for the new job's.
void ClearConvStatus();

// True when a converted file holds at least one atom record: a structure data file a record whose
// fourth field is a quoted symbol of 1 to 3 characters not beginning with "#"; a crystal file
// (.xcc, .xlc) a record after its two cell lines. Water, HCl and a single atom are results.
bool HoldsAtomRecord(const QString& path);

} // namespace qb
