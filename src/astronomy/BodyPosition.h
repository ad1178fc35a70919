#pragma once

namespace qv {

// Which body a caller asks about.
enum class CelestialBody { Sun = 1, Moon = 2 };

// The point on the earth below a body.
struct SubPoint {
    double latitudeDeg = 0;
    double longitudeDeg = 0; // east
};

// Where the sun or the moon is at one instant: its direction in radians, its distance in
// kilometres, and the point below it in degrees.
struct BodyPosition {
    double rightAscensionRad = 0; // 0 <= a < 2 pi (apparent)
    double declinationRad = 0;
    double eclipticLatitudeRad = 0;  // 0 for the sun
    double eclipticLongitudeRad = 0; // the sun's apparent, the moon's geometric; not reduced
    double distanceKm = 0;
    SubPoint below; // latitude equals the declination; the moon's longitude is not reduced
};

// Kilometres in an astronomical unit.
inline constexpr double kKilometresPerAu = 149597870.0;

} // namespace qv
