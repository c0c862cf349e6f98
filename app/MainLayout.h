#pragma once
// The main window's layout.
#include "display/Layout.h"

namespace qb {

void LayoutForm1();

} // namespace qb
