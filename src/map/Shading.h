#pragma once

#include "map/MapBuffers.h"
#include "map/ProjectionFrame.h"

#include <cstdint>
#include <vector>

// Painting the on-map pixels of a projected frame: day, twilight and moonlight from the cache
// file's three layers, the fading rim of the round maps, and the brightness.
namespace qv {

// Day weight for the sun's altitude in degrees: 0 at -12 and below, 0.75 at the horizon, 1 at 6
// and above. No value (NaN) counts as night.
double dayWeight(double sunAltitude);
// Moonlight weight for the moon's altitude in degrees: 0 below the horizon, 1 from 6 up. No
// value counts as no moonlight.
double moonWeight(double moonAltitude);

// The altitude in degrees of a body whose sub-point has latitude sine and cosine (sinD, cosD),
// seen from a point of latitude sine and cosine (sinP, cosP) whose longitude differs from the
// sub-point's by an angle of cosine cosDeltaLon.
double bodyAltitude(double sinD, double cosD, double sinP, double cosP, double cosDeltaLon);

// Per 16-bit longitude word of a position, the cosine of its longitude less a body's, filled once
// per frame, so that a pixel needs no trigonometry but one arc cosine.
struct LongitudeCosines {
    std::vector<double> sun;
    std::vector<double> moon; // only for shading 1
};

struct ShadingFrame {
    double sinSunLat = 0, cosSunLat = 1; // sub-solar latitude
    double sinMoonLat = 0, cosMoonLat = 1;
    const double* sunLonCos = nullptr; // from LongitudeCosines
    const double* moonLonCos = nullptr;
    int shading = 4;
    bool moonFromAltitude = false; // shading 1
    double fixedMoonWeight = 0;    // shadings 2 to 4
    double brightness = 1;         // factor, at least 0
    const std::uint8_t* cache =
        nullptr;      // null: no file to sample, on-map pixels keep the background
    bool rim = false; // fade the disc's outer three pixels into the background
    double rimRadius = 0, rimCx = 0, rimCy = 0;
};

// The shading of a frame with the sub-solar and sub-lunar points in degrees; fills `tables`,
// which the frame points into.
ShadingFrame makeShadingFrame(GeoPoint sun, GeoPoint moon, int shadingKind, int brightnessPercent,
                              int projectionKind, const ProjectionFrame& geometry,
                              const std::uint8_t* cache, LongitudeCosines& tables);

// Paints row `row`: every on-map pixel gets its shaded colour, every pixel becomes opaque.
void shadeRow(const ShadingFrame& frame, std::uint32_t row, MapBuffers& buffers);

} // namespace qv
