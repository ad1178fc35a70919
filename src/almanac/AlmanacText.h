#pragma once

#include "astronomy/MoonPhases.h"
#include "calendar/Instant.h"

#include <QDateTime>
#include <QString>

// The Almanac pane's texts of times, angles and ratios, in the user's locale where names appear.
namespace qv::almanac {

// Hour and minute in the locale's short form.
QString shortTimeText(LocalDate local);
// Abbreviated month, two-digit day, " - ", abbreviated weekday ("Mar 05 - Tue").
QString monthRowDateText(LocalDate day);

// printf's "%0.*f" followed by a degree sign; "-" for a value that is not a number.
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
