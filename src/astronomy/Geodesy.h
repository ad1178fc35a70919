#pragma once

namespace qv {

class PlaceClock;

// Distance along the ellipsoid (a = 6378.14 km, f = 1/298.257) by Andoyer's method, kilometres.
// Antipodes, where the method has no answer, are half a meridian apart, and no result exceeds that.
double distanceBetweenLocations(const PlaceClock& from, const PlaceClock& to);

// Initial great-circle heading from the first place toward the second, degrees from north.
double bearingBetweenLocations(const PlaceClock& from, const PlaceClock& to);

} // namespace qv
