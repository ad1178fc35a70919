#pragma once

#include "calendar/Instant.h"

#include <QLocale>
#include <QString>

namespace qv {

class Gazetteer;
class GeoLocation;

// How a clock writes its time: the strip's four time options.
struct ClockOptions {
    bool use24Hour = false;
    bool showSeconds = false;
    bool showWeekday = false;
    bool showZone = false;

    // The options as the user defaults hold them now.
    static ClockOptions fromDefaults();
};

// The date pattern (Qt's pattern language) of a clock's time by its 24-hour and seconds options.
QString clockTimePattern(const ClockOptions& options);

// A clock's text for a place at `gmt`: the abbreviated weekday and a blank when asked for, the
// wall-clock time, and a blank and the zone abbreviation in force when asked for.
QString clockTimeText(const Gazetteer& gazetteer, const GeoLocation& place, Instant gmt,
                      const ClockOptions& options, const QLocale& locale = QLocale());

} // namespace qv
