#include "strip/ClockText.h"

#include "places/Gazetteer.h"
#include "platform/UserDefaults.h"
#include "platform/WallClock.h"
#include "strip/StripSettings.h"

#include <QDateTime>

namespace qv {

ClockOptions ClockOptions::fromDefaults() {
    const UserDefaults& d = UserDefaults::standard();
    return {d.boolForKey(kStripUse24HourClockKey), d.boolForKey(kStripShowSecondsKey),
            d.boolForKey(kStripShowWeekdayKey), d.boolForKey(kStripShowZoneKey)};
}

QString clockTimePattern(const ClockOptions& options) {
    // "H" is 0-23 and "h" with "AP" 1-12, both without a leading zero; "AP" is the locale's
    // AM or PM text.
    if (options.use24Hour)
        return options.showSeconds ? QStringLiteral("H:mm:ss") : QStringLiteral("H:mm");
    return options.showSeconds ? QStringLiteral("h:mm:ss AP") : QStringLiteral("h:mm AP");
}

QString clockTimeText(const Gazetteer& gazetteer, const GeoLocation& place, Instant gmt,
                      const ClockOptions& options, const QLocale& locale) {
    const LocalDate local = gazetteer.localTimeForGMT(gmt, place);
    const QDateTime wall = wallClockDateTime(local);
    QString text;
    if (options.showWeekday)
        text += locale.dayName(wall.date().dayOfWeek(), QLocale::ShortFormat) + u' ';
    text += locale.toString(wall, clockTimePattern(options));
    if (options.showZone) text += u' ' + gazetteer.localZoneStringForGMT(gmt, place);
    return text;
}

} // namespace qv
