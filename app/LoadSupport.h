#pragma once
// What loading, erasing, the error report and the welcome display need of the main window and of
// the picture, in one place, so the routines stay free of widget code.
#include <QString>

namespace qb {

QString Label1Caption();
void SetLabel1(const QString& text);
QString Label2Caption();
void SetLabel2(const QString& text);
void SetLabel6(const QString& text);
QString Text2Text();
void SetText2(const QString& text);
// The main window's title.
void SetMainCaption(const QString& text);
QString MainCaption();
// Command1 ("CONTINUE" / "WAIT...") and Command2 ("O K").
void SetCommand1(const QString& caption, bool visible);
QString Command1Caption();
void SetCommand2Caption(const QString& caption);
// Repaints the main window at once.
void RefreshMainWindow();
// Closes the side windows that an error or the idle routine closes (the examine-angles window and
// the information list stay).
void CloseSideWindows();
// Closes every window of the program but the main window (the end of the program).
void CloseEveryWindow();
// Closes the named window ("QbForm7") when it is open.
void CloseWindow(const QString& formName);

// Picture preparation around a load.
void PicScaleReset();
void StoreScaleReference();
// Measures the named molecule ("A", "B", "A_+_B") and places it (position modes 2 pair-left,
// 3 pair-right, 4 alone in the centre).
void PlaceMol(const QString& name, int mode);
// Measures molecule A alone and places it in the centre.
void PlaceSingleMolecule();
// True when the molecule's X extent is larger than its Y extent (index 1 A, 2 B).
bool XExtentLarger(int index);
// Saves a picture of the structure beside its file unless one is there already.
void ExportPictureWhenMissing(const QString& strFile);

// Saves the display settings file.
void SaveDisplaySettings();
// Plays an event sound ("error", ...).
void PlaySound(const QString& event);

// The molecule log record of the loaded structure (batch inventory runs).
void WriteMolLogRecord();

} // namespace qb
