#pragma once

#include "map/MapBuffers.h"
#include "map/ProjectionFrame.h"

#include <cmath>
#include <cstdint>
#include <vector>

// What a projection computes per column of a frame, made once per frame on each thread that
// projects its rows rather than once a pixel.
namespace qv {

// Whether two frames have the same columns.
inline bool sameColumns(const ProjectionFrame& a, const ProjectionFrame& b) {
    return a.width == b.width && a.cx == b.cx && a.h == b.h && a.z == b.z && a.invert == b.invert &&
           a.viewLon == b.viewLon;
}

// The table that `make(frame, table)` fills for frame `f` and `param` (a table is the same for
// the same two), kept for the next row. Each type of `make` keeps a table of its own on each
// thread.
template <class Table, class Make>
const Table& columnTable(const ProjectionFrame& f, double param, Make make) {
    struct Kept {
        bool made = false;
        ProjectionFrame frame;
        double param = 0;
        Table table;
    };
    thread_local Kept kept;
    if (kept.made && kept.param == param && sameColumns(kept.frame, f)) return kept.table;
    kept.made = false;
    make(f, kept.table);
    kept.frame = f;
    kept.param = param;
    kept.made = true;
    return kept.table;
}

// Every column's offset from the centre (ProjectionFrame::columnOffset) at `halfRange`.
inline const std::vector<double>& columnOffsets(const ProjectionFrame& f, double halfRange) {
    return columnTable<std::vector<double>>(
        f, halfRange, [halfRange](const ProjectionFrame& g, std::vector<double>& offsets) {
            offsets.resize(g.width);
            for (std::uint32_t x = 0; x < g.width; ++x)
                offsets[x] = g.columnOffset(x, halfRange);
        });
}

// Whether column width - 1 - x lies at exactly the opposite offset of column x, so that a map
// symmetric about its centre column can compute half the row and mirror it.
inline bool mirroredColumns(const ProjectionFrame& f) {
    return f.width > 1 && 2 * f.cx == double(f.width - 1);
}

// The columns of a row such a map computes: the half up to the centre column when `mirrored`,
// else all of them.
inline std::uint32_t computedColumns(const ProjectionFrame& f, bool mirrored) {
    return mirrored ? (f.width + 1) / 2 : f.width;
}

// Sets column x of row y at latitude `lat` and longitude `lon` (degrees), and when `mirrored`
// the column opposite at the same latitude and longitude `oppositeLon`.
inline void setMirroredPoint(MapBuffers& out, std::uint32_t x, std::uint32_t y, double lat,
                             double lon, bool mirrored, double oppositeLon) {
    out.setPixelGeoPoint(x, y, lat, lon);
    const std::uint32_t opposite = out.width - 1 - x;
    if (mirrored && opposite != x) out.setPixelGeoPoint(opposite, y, lat, oppositeLon);
}

// The longitudes of a frame's columns, with their position words, for the maps in which a
// column's longitude is the same in every row (the cylindrical ones).
struct ColumnLongitudes {
    std::vector<double> degrees;
    std::vector<std::uint32_t> words; // MapBuffers::kNoWord for a longitude with no value

    void resize(std::uint32_t columns) {
        degrees.resize(columns);
        words.resize(columns);
    }
    void set(std::uint32_t x, double longitude) {
        degrees[x] = longitude;
        words[x] =
            std::isfinite(longitude) ? MapBuffers::longitudeWord(longitude) : MapBuffers::kNoWord;
    }
};

// The columns of the cylindrical maps whose longitude grows at the vertical scale, 90 degrees a
// normalised unit.
inline const ColumnLongitudes& cylinderColumns(const ProjectionFrame& f, double halfRange) {
    return columnTable<ColumnLongitudes>(
        f, halfRange, [halfRange](const ProjectionFrame& g, ColumnLongitudes& c) {
            c.resize(g.width);
            for (std::uint32_t x = 0; x < g.width; ++x)
                c.set(x, 90 * g.columnOffset(x, halfRange) + g.viewLon);
        });
}

} // namespace qv
