/*
 * Builds file names from map image kinds, layers and strip numbers without touching the disk; a
 * kind it does not know gives an empty name.
 */
#include "map/CacheLayout.h"

#include "map/MapCodes.h"

namespace qv::cache {

std::string filenameForMap(int mapImageKind, int layer, int strip) {
    const bool satellite = mapImageKind == int(MapImageKind::Satellite);
    if (!satellite && mapImageKind != int(MapImageKind::Political)) return {};
    // Both kinds share the night strips: strip 4 of layer 2 is "DRK-4.jpg" for either. A layer
    // number outside 0-2 gets the day prefix.
    const char* prefix = layer == kNightLayer   ? "DRK-"
                         : layer == kLunarLayer ? (satellite ? "LUN-" : "PNT-")
                                                : (satellite ? "SOL-" : "POL-");
    return prefix + std::to_string(strip) + ".jpg";
}

std::string cacheFileName(int mapImageKind) {
    switch (MapImageKind(mapImageKind)) {
    case MapImageKind::Satellite:
        return "Quorvane Satellite Map";
    case MapImageKind::Political:
        return "Quorvane Political Map";
    }
    return {};
}

} // namespace qv::cache
