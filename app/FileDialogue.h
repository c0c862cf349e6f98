#pragma once
// The file dialogue: turns a user's file request (typed in the I/O BOX, given on the command line
// or picked in the file explorer) into the full name of a structure data file, under the active
// command (load, review, save-as ...). The result lands in MolFile(CurMol) and in path.
#include "app/AppState.h"
#include "dialogue/DialogueState.h"
#include "environment/EnvironmentState.h"
#include "model/StartupState.h"
#include <QString>

namespace qb {

// path in: the request (empty, bare name, relative or full path, wildcards allowed); out: the
// normalised path, empty when the user escaped or the request was dropped. attr out: the
// read-only bit of the file found. mode 0 shows the explorer and waits; 1 takes the explorer's
// path field without showing it; it comes back as 0.
void GetDataFile(QString& path, int& attr, int& mode);

// The drive on which the program's own folders (data, xray, temp ...) are looked for: the current
// data drive, except the host drive (a user's folder outside the program tree), where it is the
// program's drive.
QString ProgramFolderDrive();

// File dialogue state.
inline QString& SecondCopy = AppSt().SecondCopy; // a second file that the structure writer also writes
inline QString& FilePick = AppSt().FilePick; // the explorer's answer: a path, or "Escape"
inline int& ExplorerFirst = EnvironmentSt().ExplorerFirst; // 1: a converted file is shown in the explorer before it is loaded

} // namespace qb
