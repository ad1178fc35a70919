#pragma once

#include "map/MapParameters.h"

#include <QVariantMap>

// The map parameters as the map view keeps them: a dictionary by these names. The place under
// "displayGeoLocation" is the gazetteer's own object (a LocationRef).
namespace qv::mapkeys {

inline constexpr const char* kZoomLevel = "displayZoomLevel";
inline constexpr const char* kGeoLocation = "displayGeoLocation";
inline constexpr const char* kCentering = "displayCentering";
inline constexpr const char* kImage = "displayImage";
inline constexpr const char* kProjection = "displayProjection";
inline constexpr const char* kShading = "displayShading";
inline constexpr const char* kUpdateFrequency = "displayUpdateFrequency";
inline constexpr const char* kBackground = "displayBackground";
inline constexpr const char* kBrightness = "displayBrightness";
inline constexpr const char* kInvert = "displayInvert";
inline constexpr const char* kPixelsWide = "displayPixelsWide";
inline constexpr const char* kPixelsHigh = "displayPixelsHigh";

// The user-defaults key under which the Map pane keeps its controls.
inline constexpr const char* kMapParametersDefaultsKey = "MapParameters";

} // namespace qv::mapkeys

namespace qv {

// The fields the engine reads; a missing entry reads 0 (false, no place).
MapParameters mapParametersFromDictionary(const QVariantMap& dictionary);

} // namespace qv
