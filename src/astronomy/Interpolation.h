#pragma once

namespace qv {

// Three values tabulated at n = -1, 0 and +1, and the parabola through them.

// The offset n at which the parabola reaches y0, by Meeus's iteration. When the iteration does not
// settle within the window (a flat or turning table), the parabola's own root within the window
// is taken (the one nearer 0 if it has two), and where it has none the straight line from y1 to
// y3 decides; the result is always within -1 to 1 (NaN only for NaN input).
double interpolateCrossing(double y1, double y2, double y3, double y0);

// The offset n of the parabola's vertex, held within -1 to 1; a straight line (no vertex) gives
// the end that is higher, or 0 when all three are equal.
double interpolateExtremum(double y1, double y2, double y3);

} // namespace qv
