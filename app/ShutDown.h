#pragma once
// Shut-down: the single exit through the main window's unload, the tidy-up counter, and the one
// place where the process ends.
#include <QString>

#include <functional>

namespace qb {

// Saves what must survive, removes temporary files, writes the display settings and ends the
// process. Runs only from the main window's unload handler.
void ShutDown();
// Unloads the main window, which runs the shut-down.
void ExitProg();
// Unloads every loaded window except the main window, the examine-angles window and the
// information list.
void UnloadSideForms();
// Advances RunCount and sets the tidy-up flags.
void CountRun();

// Ending the process. The program ends here and nowhere else: after a fatal start-up message, at
// the end of the shut-down. Tests install a handler (which normally throws ProgramEnded) so that
// the test program itself goes on.
struct ProgramEnded {
    int code = 0;
};
using ProgramEndHandler = std::function<void(int code)>;
void SetProgramEndHandler(ProgramEndHandler handler);
[[noreturn]] void EndProgram(int code = 0);
// Shows a message the user must see before the program ends (a message box cancelled earlier does
// not silence it), then ends the program with code 1.
[[noreturn]] void EndWithMessage(const QString& message);

} // namespace qb
