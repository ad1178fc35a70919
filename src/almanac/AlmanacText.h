#pragma once

#include "astronomy/MoonPhases.h"
#include "calendar/Instant.h"

#include <QString>

// The Almanac pane's texts of times, angles and ratios. The patterns are the pane's own; names,
// decimal points and the short time follow the user's locale, as in every pane.
namespace qv::almanac {

// Abbreviated month, two-digit day, " - ", abbreviated weekday ("Mar 05 - Tue").
QString monthRowDateText(LocalDate day);

// The local sidereal time of an angle in degrees, "H:MM:SS.ss" with the locale's decimal point.
QString siderealTimeText(double degrees);
// "%0.*f" followed by a degree sign; "-" for a value that is not a number.
QString angleText(double degrees, int decimals);
// The length of a shadow per unit of height for an apparent sun altitude; "-" with the sun down.
QString shadowRatioText(double apparentAltitude);
// A fraction 0 to 1 as whole percent.
QString brightnessText(double fraction);
// A length of daylight rounded to the minute, "H:MM".
QString dayLengthText(double seconds);
// The sentence naming a principal phase and its short time.
QString phaseSentence(MoonPhaseKind kind, LocalDate when);
// The resource image name of a phase's icon.
QString phaseImageName(MoonPhaseKind kind);

} // namespace qv::almanac
