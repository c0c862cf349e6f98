// Fuzz target: the companion's Schakal converter (see ConvertInput).
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return qfuzz::ConvertInput("sch", data, size); }
