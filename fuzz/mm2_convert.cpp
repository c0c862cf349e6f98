// Fuzz target: the companion's MM2 deck converter (see ConvertInput).
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return qfuzz::ConvertInput("mm2", data, size); }
