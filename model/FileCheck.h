#pragma once
// Plausibility test for data files and the list of recently used structure files.
#include <QString>

#include <limits>

namespace qb {

// Looks up the first file matching `path` (wildcards * and ? allowed in the file part) and tells
// whether it is long enough, and has lines enough, for its kind. On success found = "YEA", path =
// the full name of the match and readOnly = its read-only bit (1/0). Otherwise found = "NAY",
// path = "Datafile <path> is missing" and readOnly = 0. An empty path gives "NAY" and leaves the
// path alone. An implausible file is only reported: it stays where it is.
void ChkFileExists(QString& path, QString& found, int& readOnly);

// Why an existing file fails the plausibility test, as the end of a sentence about it ("is empty",
// "holds 1 line; a file of its kind holds at least 2", ...); "" for a plausible or missing file.
QString ImplausibleReason(const QString& fullName);

// Puts the current molecule's file first in RecentFiles (entry 1), unless it is listed already
// (letter case aside) or the start-up logo is shown.
void AddRecentFile();

// Number of lines of a text file: a line ends at CR LF, at a lone CR or at a lone LF; a last line
// without an ending counts too. A file that cannot be read counts 0 lines. The count stops at
// `limit`: a test for a few lines does not read through a structure of thousands.
int CountFileLines(const QString& path, int limit = std::numeric_limits<int>::max());

} // namespace qb
