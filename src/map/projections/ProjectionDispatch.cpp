/*
 * Finds the row projection for a kind, or null if the table lacks it.
 */
#include "map/projections/ProjectionTable.h"

namespace qv {

RowProjection projectionForKind(ProjectionKind kind) {
    const ProjectionInfo* info = findProjection(kind);
    return info ? info->project : nullptr;
}

} // namespace qv
