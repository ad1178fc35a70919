#pragma once

namespace qv {

// A point in a source bitmap's pixels, x to the right, y downward from the top row, at fractional
// positions: what the moon's picture and the map's cache sampler read between pixels.
struct DoublePoint {
    double x = 0;
    double y = 0;
};

} // namespace qv
