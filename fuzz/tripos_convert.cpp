// Fuzz target: the companion's Tripos mol2 converter (see ConvertInput).
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return qfuzz::ConvertInput("mol2", data, size); }
