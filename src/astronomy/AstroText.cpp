#include "astronomy/AstroText.h"

#include <cmath>
#include <cstdio>

namespace qv {

namespace {

// Splits by whole units from the remaining seconds rather than from fractions of hours or days, so
// exact minutes stay exact (3660 s is 1:01, not 1:00 from 1.0166... hours).
struct Split {
    double whole;
    double rest;
};

Split splitOff(double seconds, double unit) {
    const double whole = std::floor(seconds / unit);
    return {whole, seconds - whole * unit};
}

// Values a display can show; anything else (NaN, infinities, absurd magnitudes) shows as zero.
bool showable(double seconds) {
    return std::isfinite(seconds) && std::fabs(seconds) < 1e12;
}

} // namespace

std::string hoursStringForDegrees(double degrees) {
    double seconds = degrees * 240.0; // 15 degrees to the hour
    if (!showable(seconds)) seconds = 0.0;
    // Round to the shown hundredths first so that 59.999 s becomes the next minute, not "60.00".
    seconds = std::round(seconds * 100.0) / 100.0;
    const Split h = splitOff(seconds, 3600.0);
    const Split m = splitOff(h.rest, 60.0);
    // Hundredths as whole numbers: printf's "%05.2f" would take the process's decimal point
    // (a comma under a German locale); callers show this text with the point of their choice.
    const long long hundredths = std::llround(m.rest * 100.0);
    char text[64];
    std::snprintf(text, sizeof text, "%d:%02d:%02lld.%02lld", static_cast<int>(h.whole),
                  static_cast<int>(m.whole), hundredths / 100, hundredths % 100);
    return text;
}

std::string hoursMinutesStringForSeconds(double seconds) {
    if (!showable(seconds)) seconds = 0.0;
    const Split h = splitOff(seconds, 3600.0);
    const Split m = splitOff(h.rest, 60.0);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(h.whole),
                  static_cast<int>(m.whole));
    return text;
}

std::string daysHoursMinutesStringForSeconds(double seconds) {
    if (!showable(seconds)) seconds = 0.0;
    const Split d = splitOff(seconds, 86400.0);
    const Split h = splitOff(d.rest, 3600.0);
    const Split m = splitOff(h.rest, 60.0);
    char text[48];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(d.whole),
                  static_cast<int>(h.whole), static_cast<int>(m.whole));
    return text;
}

} // namespace qv
