// Fuzz target: the display settings file, read and repaired as start-up does it.
#include "fuzz/FuzzWorld.h"

#include "display/DisplaySettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qfuzz::FreshModel();
    qfuzz::PutFile(qb::DisplaySettingsFile(), data, size);
    qfuzz::RunReader([] {
        qb::DisplaySettingsRead read;
        if (qb::ReadDisplaySettings(qb::DisplaySettingsFile(), read)) qb::RepairDisplaySettings();
    });
    return 0;
}
