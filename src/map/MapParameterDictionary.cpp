/*
 * Converts the loosely typed dictionary into the plain struct, entry by entry, copying the place's
 * coordinates out of the shared object.
 */
#include "map/MapParameterDictionary.h"

#include "places/GeoLocation.h"
#include "places/LocationPicker.h" // the LocationRef metatype

namespace qv {

MapParameters mapParametersFromDictionary(const QVariantMap& d) {
    using namespace mapkeys;
    MapParameters p;
    p.displayZoomLevel = d.value(kZoomLevel).toInt();
    // A missing entry or one of another type gives a null reference, and the optional stays empty.
    if (const LocationRef place = d.value(kGeoLocation).value<LocationRef>())
        p.displayGeoLocation = GeoPoint{place->latitudeDegrees(), place->longitudeDegrees()};
    // The casts check nothing: a number that names no enumerator passes through as it is.
    p.displayCentering = CenteringKind(d.value(kCentering).toInt());
    p.displayImage = MapImageKind(d.value(kImage).toInt());
    p.displayProjection = ProjectionKind(d.value(kProjection).toInt());
    p.displayShading = ShadingKind(d.value(kShading).toInt());
    p.displayUpdateFrequency = d.value(kUpdateFrequency).toInt();
    p.displayBackground = d.value(kBackground).toInt();
    p.displayBrightness = d.value(kBrightness).toInt();
    p.displayInvert = d.value(kInvert).toBool();
    p.displayPixelsWide = d.value(kPixelsWide).toInt();
    p.displayPixelsHigh = d.value(kPixelsHigh).toInt();
    return p;
}

} // namespace qv
