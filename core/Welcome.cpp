#include "core/Welcome.h"

namespace qb {

void WelcomeFFTest() {}

} // namespace qb
