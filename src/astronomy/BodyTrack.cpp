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

} // namespace

SkyPlace::SkyPlace(const PlaceClock& place)
    : latitude(place.latitude()), longitude(place.longitude()),
      sinLatitude(std::sin(latitude * kRadiansPerDegree)),
      cosLatitude(std::cos(latitude * kRadiansPerDegree)) {}

BodyTrack::BodyTrack(CelestialBody body, Instant from, Instant to)
    : body_(body), nodes_(nodesFor(body)) {
    const JulianDay a = julianDayForDate(from);
    const JulianDay b = julianDayForDate(to).plusDays(1.0 / kSecondsPerDay);
    middle_ = JulianDay{(a.days + b.days) / 2.0};
    halfSpan_ = b.daysSince(a) / 2.0;
    double deltaPsi = 0.0;
    double epsilon = 0.0;
    if (body == CelestialBody::Moon) {
        const double T = julianCenturiesSinceJ2000(middle_);
        const NutationAngles n = nutation(T);
        deltaPsi = n.longitudeRad;
        epsilon = meanObliquity(T) + n.obliquityRad;
    }
    // The positions at the nodes x_k, then the coefficients 2/n sum_k f(x_k) T_j(x_k), with
    // T_j(x_k) by the recurrence T_j+1 = 2 x T_j - T_j-1.
    double x[kMaxNodes];
    Direction at[kMaxNodes];
    for (int k = 0; k < nodes_; ++k) {
        x[k] = std::cos(kPi * (k + 0.5) / nodes_);
        const JulianDay jd = middle_.plusDays(halfSpan_ * x[k]);
        const BodyPosition p = body == CelestialBody::Moon
                                   ? moonPositionWithNutation(jd, deltaPsi, epsilon)
                                   : sunPosition(jd);
        const double delta = p.declinationRad, alpha = p.rightAscensionRad;
        at[k] = {std::cos(delta) * std::cos(alpha), std::cos(delta) * std::sin(alpha),
                 std::sin(delta)};
    }
    for (int k = 0; k < nodes_; ++k) {
        double previous = 1.0;
        double t = x[k];
        coefficients_[0] = coefficients_[0] + at[k];
        for (int j = 1; j < nodes_; ++j) {
            coefficients_[j] = coefficients_[j] + t * at[k];
            const double next = 2.0 * x[k] * t - previous;
            previous = t;
            t = next;
        }
    }
    for (Direction& c : coefficients_)
        c = (2.0 / nodes_) * c;
}

// c_0 / 2 + sum of c_j T_j(x) for the three components at once, by Clenshaw's recurrence.
BodyTrack::Direction BodyTrack::direction(JulianDay jd) const {
    const double x = jd.daysSince(middle_) / halfSpan_;
    Direction b1, b2;
    for (int j = nodes_ - 1; j >= 1; --j) {
        const Direction& c = coefficients_[j];
        const Direction b = (2.0 * x) * b1 - b2 + c;
        b2 = b1;
        b1 = b;
    }
    const Direction& c0 = coefficients_[0];
    return x * b1 - b2 + 0.5 * c0;
}

// The sidereal angles the two theories measure their points below the body from.
double BodyTrack::siderealAngle(JulianDay jd) const {
    if (body_ == CelestialBody::Moon)
        return greenwichMeanSiderealTime(julianCenturiesSinceJ2000(jd));
    return sunTheorySiderealHours(jd) * 15.0 * kRadiansPerDegree;
}

double BodyTrack::sinAltitude(const SkyPlace& place, Instant t) const {
    const JulianDay jd = julianDayForDate(t);
    const Direction d = direction(jd);
    // The local hour angle's cosine times cos(declination), from the direction's components.
    const double theta = siderealAngle(jd) + place.longitude * kRadiansPerDegree;
    const double equatorial = d.x * std::cos(theta) + d.y * std::sin(theta);
    return place.sinLatitude * d.z + place.cosLatitude * equatorial;
}

SubPoint BodyTrack::subPoint(Instant t) const {
    const JulianDay jd = julianDayForDate(t);
    const Direction d = direction(jd);
    return {std::atan2(d.z, std::hypot(d.x, d.y)) * kDegreesPerRadian,
            (std::atan2(d.y, d.x) - siderealAngle(jd)) * kDegreesPerRadian};
}

double altitudeFromSine(double s) {
    return std::asin(std::clamp(s, -1.0, 1.0)) * kDegreesPerRadian;
}

} // namespace qv
