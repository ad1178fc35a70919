#pragma once

#include "calendar/CivilCalendar.h"

#include <QString>

#include <optional>

namespace qv {

// Reads the calendar fields of a date with an old-style percent pattern; which clock they are on
// is the caller's to say. Understood: %a (an English abbreviated weekday, not checked against the
// date), %b (an English abbreviated month), %d, %H, %M, %S (one or two digits), %Y (one to four
// digits) and %%; any other character must stand in the text as it stands in the pattern. Text
// after the pattern's end (such as the zone of an RFC 822 time) is ignored. Nothing when the text
// does not fit or names an impossible date.
std::optional<CivilFields> parsePercentDate(const QString& pattern, const QString& text);

// The patterns of the two kinds of weather report.
inline constexpr const char* kXmlObservationTimePattern = "%a, %d %b %Y %H:%M:%S";
inline constexpr const char* kMetarObservationTimePattern = "%Y.%m.%d %H%M";

} // namespace qv
