#pragma once
// The text search over the diffraction source files of the xray tree (Structure > "Search the
// CIF/PDB &Files"): only each file's head is read, up to the category that opens the long
// coordinate or geometry tables.
#include <QString>
#include <QStringList>

#include <vector>

namespace qb {

struct XrayTerm {
    QString text;       // lower case, without its marker
    bool present = true; // false for a "-" term, which must be absent
};

// The terms of a typed line, lower-cased: blanks separate (several act as one); "+" and "-" mark
// a term that must be present or absent. An empty term (a lone marker) is dropped.
std::vector<XrayTerm> ParseXrayTerms(const QString& line);

// Whether the file is a hit: its lines, lower-cased, are read until every term was seen or a stop
// marker's line (examined first) ends the head; a line shorter than the longest term is not
// examined. A file that cannot be read is no hit.
bool XrayFileMatches(const QString& path, const std::vector<XrayTerm>& terms, const QStringList& stopMarkers);
// The same for a file of a host folder named as the folder's listing gave it (the search's loop:
// the folder is looked up once).
bool XrayFolderFileMatches(const QString& hostFolder, const QString& name, const std::vector<XrayTerm>& terms,
                           const QStringList& stopMarkers);

// The stop markers of a file type ("CIF", "CIX", "PDB", "ENT").
QStringList XrayStopMarkers(const QString& fileType);

// The command ("CPESrch" while it runs): asks the file type and the terms, lists the hits in the
// information list, copies them into <root>\Searches and opens that folder.
void SearchXrayFiles();

} // namespace qb
