/*
 * EndProgram is the way out with an exit code, while ExitProg only unloads the main form if there
 * is one.
 */
#include "core/ShutDown.h"

#include "core/Globals.h"
#include "core/QbForm1.h"

#include <cstdio>
#include <cstdlib>

namespace qb {

namespace {
ProgramEndHandler endHandler;
}

void SetProgramEndHandler(ProgramEndHandler handler) { endHandler = std::move(handler); }

void EndProgram(int code)
{
    if (endHandler) {
        endHandler(code);
        // Thrown so that control never returns to the caller after the handler.
        throw ProgramEnded{code};
    }
    // _Exit runs no exit handlers, so open output is flushed first.
    std::fflush(nullptr);
    std::_Exit(code);
}

void ShutDown() { EndProgram(0); }

void ExitProg()
{
    if (QbForm1* f = Form1()) f->Form_Unload();
}

void UnloadSideForms() {}

void CountRun() {}

} // namespace qb
