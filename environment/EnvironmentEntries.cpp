/*
 * Binds entries of the hooks table to their functions, so callers need only the table.
 */
#include "environment/EnvironmentEntries.h"

#include "display/DisplaySettings.h"
#include "environment/Environment.h"
#include "model/Hooks.h"

namespace qb {

void InstallEnvironmentEntries(Hooks& h)
{
    h.PlayEventSound = [](const QString& event) { PlayEventSound(event); };
    h.ApplyDisplayOption = [](const QString& code) {
        SetDisplayOption(code);
        // SetDispCodes resets its flags first, so it needs the full letter string, not this code
        // alone.
        SetDispCodes(OptionLetterString());
    };
    h.SetEnvVars = [](const QString& line) { SetEnvVars(line); };
    h.UpdtMolLogKW = [] { UpdtMolLogKW(); };
}

} // namespace qb
