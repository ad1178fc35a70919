#pragma once

#include "map/MapBuffers.h"
#include "map/MapCodes.h"
#include "map/ProjectionFrame.h"

#include <cstdint>

// The twelve projections. Each inverse projection visits rows y0 to y1 - 1 of the frame and, for
// every pixel that shows a point of the earth, stores that point in the buffers (which marks the
// pixel on the map). The forward projections turn a point in degrees into normalised x and y;
// they serve to find the centre ordinate.
namespace qv {

struct PlanePoint {
    double x = 0;
    double y = 0;
};

using RowProjection = void (*)(const ProjectionFrame&, std::uint32_t y0, std::uint32_t y1,
                               MapBuffers&);

PlanePoint equirectangularGeoToXY(GeoPoint p);
void projectEquirectangular(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);
void projectFitToScreen(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);

PlanePoint vanDerGrintenGeoToXY(GeoPoint p);
void projectVanDerGrinten(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);

PlanePoint millerGeoToXY(GeoPoint p);
void projectMiller(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);

PlanePoint mercatorGeoToXY(GeoPoint p);
void projectMercator(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);

void projectTransMercator(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);

PlanePoint robinsonGeoToXY(GeoPoint p);
void projectRobinson(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);

PlanePoint mollweideGeoToXY(GeoPoint p);
void projectMollweide(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);

PlanePoint hammerGeoToXY(GeoPoint p);
void projectHammer(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);

PlanePoint sinusoidalGeoToXY(GeoPoint p);
void projectSinusoidal(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);

void projectAzimuthal(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);
void projectGlobe(const ProjectionFrame&, std::uint32_t, std::uint32_t, MapBuffers&);

// The inverse projection of a code; null for a code that names no projection.
RowProjection projectionForKind(ProjectionKind kind);

} // namespace qv
