#pragma once
// The program drive, the TEMP work folders and the program's folder tree. Every path of the
// modeller begins with ProgDrive & ProgFolder.
#include <QString>

namespace qb {

// "GetData": finds the program drive from line 3 of the drive file (or from the current
// directory when the program was started inside its folder) and sets ProgDrive and CurDrive; a
// missing drive file or program ends the program with its message.
void GetDriveData(QString& mode);
void GetDriveData(const QString& mode);
// TEMP folder and the program's TEMP work folder.
void InitTempDirs();
// The check file, the folders of the folder list, and the TEMP work folders. A folder that cannot
// be created is reported once in a message naming it.
void MakeDataDirs();

// The drive candidate of line 3 of the drive file ("d:\" -> "d:", "d" -> "d:", a longer path
// without a final backslash as it is). The line is taken in lower case, trimmed.
QString DriveFromLine3(const QString& line3);

// The messages, as shown.
QString DriveFileMissingMessage();
QString ProgramMissingMessage();

} // namespace qb
