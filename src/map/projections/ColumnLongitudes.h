#pragma once

#include "map/MapBuffers.h"
#include "map/MapCodes.h"
#include "map/ProjectionFrame.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace qv {

// The longitudes of a frame's columns, with their position words, for the maps in which a
// column's longitude is the same in every row (the cylindrical ones).
struct ColumnLongitudes {
    std::vector<double> degrees;
    std::vector<std::uint32_t> words; // MapBuffers::kNoWord for a longitude with no value
};

// Made once per frame on each thread that projects its rows, not once a pixel: a row then costs
// its one latitude and a copy. `longitudeOf(x)` gives column x's longitude in degrees; the
// columns are those of `kind` in frame `f`.
template <class LongitudeOf>
const ColumnLongitudes& columnLongitudes(ProjectionKind kind, const ProjectionFrame& f,
                                         LongitudeOf longitudeOf) {
    struct Kept {
        bool made = false;
        ProjectionKind kind{};
        ProjectionFrame frame;
        ColumnLongitudes columns;
    };
    thread_local Kept kept;
    const ProjectionFrame& k = kept.frame;
    if (kept.made && kept.kind == kind && k.width == f.width && k.cx == f.cx && k.h == f.h &&
        k.z == f.z && k.invert == f.invert && k.viewLon == f.viewLon)
        return kept.columns;
    kept.made = false;
    ColumnLongitudes& c = kept.columns;
    c.degrees.resize(f.width);
    c.words.resize(f.width);
    for (std::uint32_t x = 0; x < f.width; ++x) {
        const double lon = longitudeOf(x);
        c.degrees[x] = lon;
        c.words[x] = std::isfinite(lon) ? MapBuffers::longitudeWord(lon) : MapBuffers::kNoWord;
    }
    kept.kind = kind;
    kept.frame = f;
    kept.made = true;
    return c;
}

// The columns of the cylindrical maps whose longitude grows at the vertical scale, 90 degrees a
// normalised unit.
inline const ColumnLongitudes& cylinderColumns(ProjectionKind kind, const ProjectionFrame& f,
                                               double halfRange) {
    return columnLongitudes(
        kind, f, [&](std::uint32_t x) { return 90 * f.columnOffset(x, halfRange) + f.viewLon; });
}

} // namespace qv
