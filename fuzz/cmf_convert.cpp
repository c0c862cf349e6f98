// Fuzz target: the companion's CMF (crystal) converter (see ConvertInput).
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return qfuzz::ConvertInput("cmf", data, size); }
