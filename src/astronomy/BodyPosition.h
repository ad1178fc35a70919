#pragma once

namespace qv {

// Which body a caller asks about.
enum class CelestialBody { Sun = 1, Moon = 2 };

// Where the sun or the moon is at one instant.
struct BodyPosition {
    double rightAscension = 0;    // radians, 0 <= a < 2 pi (apparent)
    double declination = 0;       // degrees
    double eclipticLatitude = 0;  // radians; 0 for the sun
    double eclipticLongitude = 0; // radians; the sun's apparent, the moon's geometric; not reduced
    double distance = 0;          // sun: astronomical units; moon: kilometres
    double subLatitude = 0;       // degrees, the point below the body; equals declination
    double subLongitude = 0;      // degrees east; the moon's is not reduced (-360 to 360)
};

} // namespace qv
