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
    // Whether the user default `key` is one of the four.
    static bool isOptionKey(const QString& key);

    friend bool operator==(const ClockOptions&, const ClockOptions&) = default;
};

// The date pattern (Qt's pattern language) of a clock's time by its 24-hour and seconds options.
QString clockTimePattern(const ClockOptions& options);

// A clock's text around its seconds, the only part that changes within a minute of its wall
// clock with the same zone abbreviation: the text is `before`, the seconds, then `after`.
struct ClockTextParts {
    QString before; // the whole text when the seconds are not shown
    QString after;
    int second = -1; // the wall clock's seconds when shown, else -1
};

// The parts of clockTimeText's text.
ClockTextParts clockTextParts(const Gazetteer& gazetteer, const GeoLocation& place, Instant gmt,
                              const ClockOptions& options, const QLocale& locale = QLocale());

// The seconds (0 to 59) as a clock writes them: two of the locale's digits.
QString clockSecondsText(int second, const QLocale& locale);

// A clock's text for a place at `gmt`: the abbreviated weekday and a blank when asked for, the
// wall-clock time, and a blank and the zone abbreviation in force when asked for.
QString clockTimeText(const Gazetteer& gazetteer, const GeoLocation& place, Instant gmt,
                      const ClockOptions& options, const QLocale& locale = QLocale());

} // namespace qv
