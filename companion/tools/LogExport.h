#pragma once
// The molecule log exported: its records into molecule.htm (a page of links, six lines a record)
// and the page's records on into molecule.txt (five lines a record). Each file holds a structure
// once: exported again, its record replaces the earlier one where it stands. "new" starts after
// the first line that ends in "*" (a transfer mark), "all" after the first line that holds "date";
// without such a line everything is exported. The texts are escaped for the page ("&", "<", ">")
// and unescaped again for the text file, so they survive both steps.
#include <QLabel>
#include <QString>
#include <QWidget>

namespace qb {
class ToolLabel;
}

namespace qb::tools {

// Creates molecule.htm and MolSrchData.htm with their heads when missing.
void MakeLogHtmHeads();
// molecule.log -> molecule.htm; false when the log is missing.
bool ExportLogToHtm(const QString& mode);
// molecule.htm -> molecule.txt; false when the page is missing.
bool ExportHtmToTxt(const QString& mode);

// The window "LogHtmForm1".
class LogHtmWindow : public QWidget {
public:
    explicit LogHtmWindow(const QString& mode);
    QLabel* Label1;
    QLabel* Label2;
    ToolLabel* Label3; // log to page
    ToolLabel* Label4; // page to text
    QString LogMode;
    void StartUp();
};

// The keyword "logtohtm" ("all" or "new") and the launcher's label.
LogHtmWindow* LogToHtmStart(const QString& arg);

} // namespace qb::tools
