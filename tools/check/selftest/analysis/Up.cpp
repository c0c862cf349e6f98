/*
 * Scales a number by a fixed factor and holds a few namespace-level variables.
 */
#include "analysis/Up.h"
#include "model/Tables.h"
#include "app/Window.h"
namespace qb {
namespace {
bool busy = false, again{true};
const char* const kName = "x";
}
int LooseCount = 0;
double Scale(double v)
{
    static double lastScale = 1;
    static const double kFactor = 2;
    // Three doublings: 1.5 becomes 12.
    for (int i = 0; i < 3; ++i) v *= kFactor;
    lastScale = v;
    return v;
}
}
