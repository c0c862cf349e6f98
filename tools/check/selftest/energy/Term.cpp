/*
 * Holds a single read-only constant and no changeable state.
 */
#include "energy/Term.h"
#include "model/Tables.h"
#include "analysis/Rings.h"
#include "dialogue/Ask.h"
#include "display/Redisplay.h"
namespace qb {
const double kHalf = 0.5;
}
