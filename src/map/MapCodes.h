#pragma once

// The codes of the map parameters "displayProjection", "displayCentering", "displayShading" and
// "displayImage", which are also the tags of the Map pane's menus.
namespace qv {

enum class ProjectionKind : int {
    Equirectangular = 1,
    VanDerGrinten = 2,
    Miller = 3,
    Mercator = 4,
    TransverseMercator = 5,
    Robinson = 6,
    Mollweide = 7,
    Hammer = 8,
    Sinusoidal = 9,
    Azimuthal = 10,
    Globe = 11,
    FitToScreen = 12,
};

enum class CenteringKind : int {
    Origin = 1,
    Sun = 2,
    SunAntipode = 3,
    Moon = 4,
    MoonAntipode = 5,
    SunMorning = 6,
    SunNoon = 7,
    SunEvening = 8,
    MoonRising = 9,
    MoonSetting = 10,
    Place = 11,
};

enum class ShadingKind : int {
    MoonAltitude = 1,
    Moonlit = 2,
    MoonlitAlso = 3,
    DarkNight = 4,
    NoNight = 5,
};

enum class MapImageKind : int {
    Satellite = 2,
    Political = 3,
};

} // namespace qv
