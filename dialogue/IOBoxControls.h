#pragma once
// The I/O BOX controls of the main window as the dialogue routines use them: captions, colours
// (packed red + 256 green + 65536 blue), visibility, focus and the box's caret. Every call is
// harmless when the main window does not exist (routines run in tests without it).
#include <QString>

class QWidget;

namespace qb {

enum class IOCtl { Label1, Label2, Label3, Label4, Label5, Label6, Text2, Command1, Command2 };

QWidget* IOWidget(IOCtl c);
QString CtlText(IOCtl c);
void SetCtlText(IOCtl c, const QString& text);
// The background colour last painted (0 when never painted).
int BackColour(IOCtl c);
void SetBackColour(IOCtl c, int rgb);
constexpr int Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
// "Visible" as the window would be when shown: the control is not hidden.
bool CtlVisible(IOCtl c);
void SetCtlVisible(IOCtl c, bool on);
bool CtlEnabled(IOCtl c);
void SetCtlEnabled(IOCtl c, bool on);
void FocusCtl(IOCtl c);
void RefreshCtl(IOCtl c);
// Caret of the I/O BOX, 0 before the first character.
int BoxCaret();
void SetBoxCaret(int pos);
// Selects the box's whole text, so the next key typed replaces it.
void SelectBoxText();
// The seven working menus of the main window.
void SetWorkingMenusEnabled(bool on);

} // namespace qb
