#pragma once

#include "astronomy/BodyPosition.h"
#include "astronomy/JulianDay.h"
#include "calendar/Instant.h"

namespace qv {

class PlaceClock;

// A place as the sky formulas use it.
struct SkyPlace {
    explicit SkyPlace(const PlaceClock& place);
    double latitude, longitude; // degrees
    double sinLatitude, cosLatitude;
};

// Where the sun or the moon is through a stretch of a day or so, for one search: a few full
// positions at Chebyshev nodes, the body's direction among the stars interpolated between them
// (the moon's nutation taken once, at the middle) and the sidereal angle computed at each instant.
// Altitudes within 4e-4 degree of the full positions; instants outside the stretch are not meant.
class BodyTrack {
  public:
    BodyTrack(CelestialBody body, Instant from, Instant to);

    // Sine of the geocentric altitude at the place (the instant's whole seconds, as the Julian Day
    // reads it).
    double sinAltitude(const SkyPlace& place, Instant t) const;

    // The point below the body; the longitude not reduced.
    SubPoint subPoint(Instant t) const;

  private:
    static constexpr int kMaxNodes = 5;
    struct Direction {
        double x = 0.0, y = 0.0, z = 0.0; // unit vector, equatorial of date

        // Component by component, as the series sums them.
        friend Direction operator+(Direction a, Direction b) {
            return {a.x + b.x, a.y + b.y, a.z + b.z};
        }
        friend Direction operator-(Direction a, Direction b) {
            return {a.x - b.x, a.y - b.y, a.z - b.z};
        }
        friend Direction operator*(double s, Direction a) { return {s * a.x, s * a.y, s * a.z}; }
    };
    Direction direction(JulianDay jd) const;
    double siderealAngle(JulianDay jd) const; // radians

    CelestialBody body_;
    int nodes_;
    JulianDay middle_;
    double halfSpan_; // days
    // Chebyshev coefficients of the three components.
    Direction coefficients_[kMaxNodes];
};

// Altitude in degrees for its sine, safe against a sine a little beyond 1 from interpolation.
double altitudeFromSine(double s);

} // namespace qv
