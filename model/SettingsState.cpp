/*
 * Hands out the one SettingsState held by the ProgramState instance.
 */
#include "model/SettingsState.h"

#include "model/ProgramState.h"

namespace qb {

SettingsState& SettingsSt() { return ProgramState::Instance().Get<SettingsState>(); }

} // namespace qb
