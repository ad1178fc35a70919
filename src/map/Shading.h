#pragma once

#include "map/MapBuffers.h"
#include "map/ProjectionFrame.h"
#include "map/ShadingTables.h"

#include <array>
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

// Per 16-bit longitude word, the cosines of its longitude less the sun's and the moon's.
struct BodyCosines {
    float sun = 1;
    float moon = 1;
};

// What the shading of a frame fills and points into, kept between frames so that none allocates.
struct ShadingTables {
    std::vector<BodyCosines> cosines;
    std::array<std::uint8_t, 256> brightness{};
};

// The shading of one frame. The sine of a body's altitude at a pixel is the dot product of the
// unit vectors of the pixel's point and the body's sub-point: a + b x c, with a and b from the
// pixel's latitude and the body's, c from the difference of their longitudes.
struct ShadingFrame {
    const std::uint8_t* cache =
        nullptr;                       // null: no file to sample, on-map pixels keep the background
    bool allDay = false;               // shading 5
    bool moonFromAltitude = false;     // shading 1
    std::uint32_t fixedMoonWeight = 0; // shadings 2 to 4, x 65536
    float sinSunLat = 0, cosSunLat = 1; // sub-solar latitude
    float sinMoonLat = 0, cosMoonLat = 1;
    const BodyCosines* cosines = nullptr;
    const shading::LatitudeSample* latitudes = nullptr;
    const std::uint32_t* longitudes = nullptr;
    shading::WeightTable weights;
    const std::uint8_t* brightness = nullptr; // per channel value; null at 100 %
    bool rim = false; // fade the disc's outer three pixels into the background
    double rimRadius = 0, rimCx = 0, rimCy = 0;
};

// The shading of a frame with the sub-solar and sub-lunar points in degrees. It points into
// `tables`, whose cosines are then filled by fillBodyCosines.
ShadingFrame makeShadingFrame(GeoPoint sun, GeoPoint moon, int shadingKind, int brightnessPercent,
                              int projectionKind, const ProjectionFrame& geometry,
                              const std::uint8_t* cache, ShadingTables& tables);

// The cosines of longitude words first to last - 1 less the sun's longitude, and the moon's when
// `moonToo` (shading 1), in degrees.
void fillBodyCosines(ShadingTables& tables, GeoPoint sun, GeoPoint moon, bool moonToo,
                     std::uint32_t first, std::uint32_t last);

// Paints row `row`, whose on-map pixels are `runs`: each of those gets its shaded colour, every
// pixel of the row becomes opaque.
void shadeRow(const ShadingFrame& frame, const std::vector<OnMapRun>& runs, std::uint32_t row,
              MapBuffers& buffers);

} // namespace qv
