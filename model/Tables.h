#pragma once
// The checked tables under the names the modeller's code uses for them.
#include "platform/Array.h"

namespace qb {

using plat::VbArray;
using plat::VbArray2;
using plat::VbArray3;

} // namespace qb
