#pragma once
// Display options and the display settings file ("\qlbdisplay.dat" in the program folder).
//
// The file is the program's memory of the display between runs: six comma-separated records
// (strings quoted, numbers plain), then the recent structure files one quoted path per line (the
// temporary backup always first), last the start count.
#include "display/DisplayState.h"
#include <QString>
#include <QStringList>

namespace qb {

// The user's zoom choice ("Zoom" or "NoZoom"), which the settings file keeps; DispMode(0) may
// differ from it for a while when a command switches zooming off.
inline QString& ZoomSetting = DisplaySt().ZoomSetting;

// Applies one option code (toggles and cycles of the display flags); "Save" and "Clear" write the
// settings file ("Clear" resets the stored values first). On return code holds the option-letter
// string.
void SetDisplayOption(QString& code);
void SetDisplayOption(const QString& code);
// Writes the display settings file with the given option-letter string.
void SaveDisplayData(QString& optionString);
// The option-letter string of the current flags: " -" thirteen letters "- ".
QString OptionLetterString();
// The display settings file's full (virtual) name.
QString DisplaySettingsFile();
// The lines the settings file would hold now (what SaveDisplayData writes).
QStringList DisplaySettingsLines(const QString& optionString);

// Reading the file (start-up). Fills the records' globals, RecentFiles and StartCount, and hands
// back the option-letter string and the zoom flag. False (and nothing changed) when the file is not
// a readable settings file: missing, no line ends the records, fewer than five records, or a
// record that does not read.
struct DisplaySettingsRead {
    QString optionString;
    int zoomFlag = 1;
    int records = 0;
};
bool ReadDisplaySettings(const QString& path, DisplaySettingsRead& read);
// The range repairs the reader applies after reading.
void RepairDisplaySettings();

// The display-mode dialogue (ball-and-stick or covalent-radius spheres, opaque or translucent).
void DisplayModeDlg();

} // namespace qb
