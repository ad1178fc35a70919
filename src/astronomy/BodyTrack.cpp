#include "astronomy/BodyTrack.h"

#include "astronomy/AngleMath.h"
#include "astronomy/EarthOrientation.h"
#include "astronomy/JulianDay.h"
#include "astronomy/PlaceClock.h"
#include "astronomy/Positions.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

constexpr double kPi = kTwoPi / 2.0;

// Over a search's 28 hours the sun's altitude from a cubic stays within 2e-7 degree of the full
// positions and the moon's from a quartic within 4e-4 degree (1.4", well inside the lunar theory's
// own error; a quintic gives 4e-5 for a fifth more work).
int nodesFor(CelestialBody body) {
    return body == CelestialBody::Moon ? 5 : 4;
}

// c[0] / 2 + sum of c[j] T_j(x), by Clenshaw's recurrence.
double chebyshev(const double* c, int n, double x) {
    double b1 = 0.0;
    double b2 = 0.0;
    for (int j = n - 1; j >= 1; --j) {
        const double b = 2.0 * x * b1 - b2 + c[j];
        b2 = b1;
        b1 = b;
    }
    return x * b1 - b2 + c[0] / 2.0;
}

} // namespace

SkyPlace::SkyPlace(const PlaceClock& place)
    : latitude(place.latitude()), longitude(place.longitude()),
      sinLatitude(std::sin(latitude * kRadiansPerDegree)),
      cosLatitude(std::cos(latitude * kRadiansPerDegree)) {}

BodyTrack::BodyTrack(CelestialBody body, Instant from, Instant to)
    : body_(body), nodes_(nodesFor(body)) {
    const double a = julianDayForDate(from);
    const double b = julianDayForDate(to) + 1.0 / kSecondsPerDay;
    middle_ = (a + b) / 2.0;
    halfSpan_ = (b - a) / 2.0;
    double deltaPsi = 0.0;
    double epsilon = 0.0;
    if (body == CelestialBody::Moon) {
        const double T = julianCenturiesSinceJ2000(middle_);
        double deltaEpsilon = 0.0;
        nutation(deltaPsi, deltaEpsilon, T);
        epsilon = meanObliquity(T) + deltaEpsilon;
    }
    Direction at[kMaxNodes];
    for (int k = 0; k < nodes_; ++k) {
        const double jd = middle_ + halfSpan_ * std::cos(kPi * (k + 0.5) / nodes_);
        BodyPosition p;
        if (body == CelestialBody::Moon)
            moonPositionWithNutation(p, jd, deltaPsi, epsilon);
        else
            sunPosition(p, jd);
        const double delta = p.declination * kRadiansPerDegree;
        at[k] = {std::cos(delta) * std::cos(p.rightAscension),
                 std::cos(delta) * std::sin(p.rightAscension), std::sin(delta)};
    }
    for (int j = 0; j < nodes_; ++j) {
        double x = 0.0, y = 0.0, z = 0.0;
        for (int k = 0; k < nodes_; ++k) {
            const double w = std::cos(kPi * j * (k + 0.5) / nodes_);
            x += w * at[k].x;
            y += w * at[k].y;
            z += w * at[k].z;
        }
        cx_[j] = 2.0 * x / nodes_;
        cy_[j] = 2.0 * y / nodes_;
        cz_[j] = 2.0 * z / nodes_;
    }
}

BodyTrack::Direction BodyTrack::direction(double jd) const {
    const double x = (jd - middle_) / halfSpan_;
    return {chebyshev(cx_, nodes_, x), chebyshev(cy_, nodes_, x), chebyshev(cz_, nodes_, x)};
}

// The sidereal angles the two theories measure their points below the body from.
double BodyTrack::siderealAngle(double jd) const {
    if (body_ == CelestialBody::Moon)
        return greenwichMeanSiderealTime(julianCenturiesSinceJ2000(jd));
    return sunTheorySiderealHours(jd) * 15.0 * kRadiansPerDegree;
}

double BodyTrack::sinAltitude(const SkyPlace& place, Instant t) const {
    const double jd = julianDayForDate(t);
    const Direction d = direction(jd);
    // The local hour angle's cosine times cos(declination), from the direction's components.
    const double theta = siderealAngle(jd) + place.longitude * kRadiansPerDegree;
    const double equatorial = d.x * std::cos(theta) + d.y * std::sin(theta);
    return place.sinLatitude * d.z + place.cosLatitude * equatorial;
}

void BodyTrack::subPoint(Instant t, double& latitude, double& longitude) const {
    const double jd = julianDayForDate(t);
    const Direction d = direction(jd);
    latitude = std::atan2(d.z, std::hypot(d.x, d.y)) * kDegreesPerRadian;
    longitude = (std::atan2(d.y, d.x) - siderealAngle(jd)) * kDegreesPerRadian;
}

double altitudeFromSine(double s) {
    return std::asin(std::clamp(s, -1.0, 1.0)) * kDegreesPerRadian;
}

} // namespace qv
