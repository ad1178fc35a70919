#include "astronomy/Geodesy.h"

#include "astronomy/AngleMath.h"
#include "astronomy/Horizon.h"
#include "astronomy/PlaceClock.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

constexpr double kEquatorialRadius = 6378.14; // km
constexpr double kFlattening = 1.0 / 298.257;

double squared(double x) {
    return x * x;
}

// Half the length of a meridian, the distance between antipodes (series in the third
// flattening n, to n^4).
double halfMeridian() {
    const double b = kEquatorialRadius * (1.0 - kFlattening);
    const double n = (kEquatorialRadius - b) / (kEquatorialRadius + b);
    return kTwoPi / 4.0 * (kEquatorialRadius + b) * (1.0 + n * n / 4.0 + n * n * n * n / 64.0);
}

} // namespace

double distanceBetweenLocations(const PlaceClock& from, const PlaceClock& to) {
    const double lat1 = from.latitude(), lon1 = from.longitude();
    const double lat2 = to.latitude(), lon2 = to.longitude();
    if (lat1 == lat2 && lon1 == lon2) return 0.0;
    // Meeus, Astronomical Algorithms, chapter "The Earth's Globe".
    const double F = (lat1 + lat2) / 2.0 * kRadiansPerDegree;
    const double G = (lat1 - lat2) / 2.0 * kRadiansPerDegree;
    const double lambda = (lon1 - lon2) / 2.0 * kRadiansPerDegree;
    const double S =
        squared(std::sin(G) * std::cos(lambda)) + squared(std::cos(F) * std::sin(lambda));
    const double C =
        squared(std::cos(G) * std::cos(lambda)) + squared(std::sin(F) * std::sin(lambda));
    // The same point in other words (a pole at two longitudes, longitudes a turn apart).
    if (S == 0.0) return 0.0;
    if (C == 0.0) return halfMeridian();
    const double omega = std::atan(std::sqrt(S / C));
    const double R = std::sqrt(S * C) / omega;
    const double D = 2.0 * omega * kEquatorialRadius;
    const double H1 = (3.0 * R - 1.0) / (2.0 * C);
    const double H2 = (3.0 * R + 1.0) / (2.0 * S);
    const double distance = D * (1.0 + kFlattening * H1 * squared(std::sin(F) * std::cos(G)) -
                                 kFlattening * H2 * squared(std::cos(F) * std::sin(G)));
    // Close to the antipode the corrections grow without bound; no two points are further apart
    // than antipodes.
    if (std::isnan(distance)) return distance;
    return std::clamp(distance, 0.0, halfMeridian());
}

double bearingBetweenLocations(const PlaceClock& from, const PlaceClock& to) {
    return initialCourse(from.latitude(), from.longitude(), to.latitude(), to.longitude());
}

} // namespace qv
