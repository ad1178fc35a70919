#pragma once

#include "map/MapCodes.h"
#include "map/projections/Projections.h"

#include <array>
#include <optional>

// Each projection once: its code, the Map pane's menu title, its inverse and the bounds of its
// plane. The menu lists the projections in this order.
namespace qv {

struct ProjectionInfo {
    ProjectionKind kind;
    const char* title; // translated in the "MapPane" context
    RowProjection project;
    // Normalised units between the centre row and the top row at 100 % (transverse Mercator: per
    // half-width).
    double halfRange;
    // How far the centre ordinate may move from the equator before the view's edge passes the
    // map's top or bottom; none where the centre stays on the place at any zoom.
    std::optional<double> centreBound;
    // The map is a disc, drawn with a rim.
    bool disc;
};

inline constexpr std::array<ProjectionInfo, 12> kProjections = {{
    {ProjectionKind::Equirectangular, "Equirectangular", projectEquirectangular, 1, 1, false},
    {ProjectionKind::FitToScreen, "Fit to Screen", projectFitToScreen, 1, 1, false},
    {ProjectionKind::Miller, "Miller Cylindrical", projectMiller, 1.45, 1.45, false},
    {ProjectionKind::Mercator, "Mercator", projectMercator, 1.5, std::nullopt, false},
    {ProjectionKind::TransverseMercator, "Transverse Mercator", projectTransMercator, 1.5,
     std::nullopt, false},
    {ProjectionKind::Robinson, "Robinson", projectRobinson, 1, 1, false},
    {ProjectionKind::VanDerGrinten, "Van der Grinten", projectVanDerGrinten, 1, 2, false},
    {ProjectionKind::Mollweide, "Mollweide", projectMollweide, 1, 1, false},
    {ProjectionKind::Hammer, "Hammer", projectHammer, 0.95, 0.95, false},
    {ProjectionKind::Sinusoidal, "Sinusoidal", projectSinusoidal, 1, 1, false},
    {ProjectionKind::Azimuthal, "Azimuthal Equidistant", projectAzimuthal, 1, std::nullopt, true},
    {ProjectionKind::Globe, "Globe", projectGlobe, 1, std::nullopt, true},
}};

// The entry of a code; null for a code that names no projection.
constexpr const ProjectionInfo* findProjection(ProjectionKind kind) {
    for (const ProjectionInfo& info : kProjections)
        if (info.kind == kind) return &info;
    return nullptr;
}

// The entry of a projection the table is known to hold.
constexpr const ProjectionInfo& projectionInfo(ProjectionKind kind) {
    return *findProjection(kind);
}

} // namespace qv
