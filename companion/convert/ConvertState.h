#pragma once
// The companion program's state: its command line, the program folder it found, the run mode and
// the conversion job under way. Default member initialisers are the start values.
#include <QString>
#include <QStringList>

namespace qb::conv {

struct ConvertState {
    QString DataDrive;      // drive or folder that holds the program folder "\qelbrix"
    QString MainExe;        // "Corvane.Exe" once the modeller is found, else ""
    QString CmdKeyword;     // first word of the command line
    QString CmdArg2;        // the rest of the command line, trimmed
    int RunMode = 0;        // 0 interactive, any other digit unattended
    bool HiddenStart = false; // started without a window (as the modeller starts it)
    QString KeyFlag = QStringLiteral("F"); // "F" until a key is pressed in a tool window
    int WinStyle = 0;       // window style of programs this one starts
    QString ConvName;       // extension of the file converted last ("FileConv" when none)
    QString ConvFile;       // file chosen for conversion (chooser, typed name)
    // The batch information window's program label, set once the modeller is found (the window
    // itself belongs to the batch tool).
    QString BatchInfoLabel3;
    // What went wrong in this run's conversions, one line per file: the error records, and the
    // files of a type no reader takes (those write no record). A script learns of them from the
    // exit status and standard error.
    QStringList JobFailures;
};

ConvertState& ConvertSt();

// The program folder ("c:\qelbrix"): below the data drive the drive file names.
QString ProgramFolder();

} // namespace qb::conv
