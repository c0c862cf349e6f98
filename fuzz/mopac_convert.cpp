// Fuzz target: the companion's MOPAC converter (see ConvertInput).
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return qfuzz::ConvertInput("mop", data, size); }
