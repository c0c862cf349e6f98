#pragma once
// The atom coordinate tables as one view for the loops that run over every atom (connectivity,
// drawing, moving): the range is checked once when the view is made, not at each read.
#include "model/ModelState.h"

namespace qb {

struct CoordSpans {
    plat::TableSpan<double> x, y, z;
};

// Coordinates of atoms first..last; a range outside the tables raises error 9 at once.
inline CoordSpans Coords(long first, long last)
{
    ModelState& m = ModelSt();
    return {m.AtomX.Span(first, last), m.AtomY.Span(first, last), m.AtomZ.Span(first, last)};
}

} // namespace qb
