#pragma once

#include "map/MapBuffers.h"
#include "map/MapCodes.h"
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

// The unit vector of a body's sub-point, divided by the scale of the pixels' vectors.
struct BodyVector {
    float x = 0, y = 0, z = 0;
};

// The shading of one frame over the records of its view's pixels.
struct ShadingFrame {
    const std::uint8_t* cache =
        nullptr; // null: no file to sample, on-map pixels keep the background
    const shading::PixelSample* samples = nullptr; // the view's, row by row
    // Or the view's position words, row by row: a row's records are made as it is shaded.
    const std::uint32_t* positions = nullptr;
    shading::GatheredPlanes gathered;  // when not empty, read instead of the file and the records
    bool allDay = false;               // shading 5
    bool moonFromAltitude = false;     // shading 1
    std::uint32_t fixedMoonWeight = 0; // shadings 2 to 4, x 65536
    BodyVector sun, moon;
    shading::WeightTable weights;
    bool dimmed = false;                        // brightness other than 100 %
    std::array<std::uint8_t, 256> brightness{}; // per channel value, when dimmed
    bool wide = false;                          // eight pixels at a time, where the processor can
    bool rim = false; // fade the disc's outer three pixels into the background
    double rimRadius = 0, rimCx = 0, rimCy = 0;
};

// The shading of a frame with the sub-solar and sub-lunar points in degrees, over `samples`.
ShadingFrame makeShadingFrame(GeoPoint sun, GeoPoint moon, ShadingKind shadingKind,
                              int brightnessPercent, ProjectionKind projectionKind,
                              const ProjectionFrame& geometry, const std::uint8_t* cache,
                              const shading::PixelSample* samples);
// The same over the records of a view's position words (a new view's, not gathered yet).
ShadingFrame makeShadingFrame(GeoPoint sun, GeoPoint moon, ShadingKind shadingKind,
                              int brightnessPercent, ProjectionKind projectionKind,
                              const ProjectionFrame& geometry, const std::uint8_t* cache,
                              const std::uint32_t* positions);
// The same over samples gathered from `cache` (a kept view's): none gathered keeps the background.
ShadingFrame makeShadingFrame(GeoPoint sun, GeoPoint moon, ShadingKind shadingKind,
                              int brightnessPercent, ProjectionKind projectionKind,
                              const ProjectionFrame& geometry, const std::uint8_t* cache,
                              const shading::GatheredPlanes& gathered);

// Paints row `row`, whose on-map pixels are `runs`: each of those gets its shaded colour, every
// other pixel the background's (the row of an image-sized background, or, when there is none,
// the colour it has), and every pixel becomes opaque. The rim fades into the background.
void shadeRow(const ShadingFrame& frame, const std::vector<OnMapRun>& runs, std::uint32_t row,
              MapBuffers& buffers, const std::uint8_t* background = nullptr);

} // namespace qv
