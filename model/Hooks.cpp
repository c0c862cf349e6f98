/*
 * Hands out the program's shared hook table and fills the model's one entry.
 */
#include "model/Hooks.h"

#include "model/FileTools.h"
#include "model/ProgramState.h"

namespace qb {

Hooks& HooksSt() { return ProgramState::Instance().Wiring<Hooks>(); }

void InstallModelEntries(Hooks& h)
{
    // The path passes by reference, so a rebuilt one reaches the caller.
    h.LogLineOnce = [](const QString& text, QString& path) { LogLineOnce(text, path); };
}

} // namespace qb
