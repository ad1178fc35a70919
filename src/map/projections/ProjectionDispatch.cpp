#include "map/MapCodes.h"
#include "map/projections/Projections.h"

namespace qv {

RowProjection projectionForKind(int projectionKind) {
    switch (ProjectionKind(projectionKind)) {
    case ProjectionKind::Equirectangular:
        return projectEquirectangular;
    case ProjectionKind::VanDerGrinten:
        return projectVanDerGrinten;
    case ProjectionKind::Miller:
        return projectMiller;
    case ProjectionKind::Mercator:
        return projectMercator;
    case ProjectionKind::TransverseMercator:
        return projectTransMercator;
    case ProjectionKind::Robinson:
        return projectRobinson;
    case ProjectionKind::Mollweide:
        return projectMollweide;
    case ProjectionKind::Hammer:
        return projectHammer;
    case ProjectionKind::Sinusoidal:
        return projectSinusoidal;
    case ProjectionKind::Azimuthal:
        return projectAzimuthal;
    case ProjectionKind::Globe:
        return projectGlobe;
    case ProjectionKind::FitToScreen:
        return projectFitToScreen;
    }
    return nullptr;
}

} // namespace qv
