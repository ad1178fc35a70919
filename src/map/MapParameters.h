#pragma once

#include "map/MapBuffers.h"
#include "map/MapCodes.h"

#include <optional>

namespace qv {

// The map parameters of one run of frames, as the map view builds them. A field the view leaves
// unset reads as 0 (false, no place, a code that names no choice), as a missing parameter does.
struct MapParameters {
    int displayZoomLevel = 0; // percent
    // The centre for CenteringKind::Place, degrees: the place's coordinates as they were when the
    // parameters were made, so the render thread never reads the place itself.
    std::optional<GeoPoint> displayGeoLocation;
    CenteringKind displayCentering{};
    MapImageKind displayImage{};
    ProjectionKind displayProjection{};
    ShadingKind displayShading{};
    int displayUpdateFrequency = 0; // minutes
    int displayBackground = 0;
    int displayBrightness = 0; // percent
    bool displayInvert = false;
    int displayPixelsWide = 0;
    int displayPixelsHigh = 0;
};

} // namespace qv
