/*
 * Writes a place's wall-clock time as text, driven by four user-default options. The text is built
 * with a marker in place of the seconds and split there, so a caller can keep the two halves and
 * swap only the digits; clockTimeText joins them again for a caller that wants the whole. Pattern,
 * marker and split must agree: the marker appears only when the pattern holds seconds.
 */
#include "strip/ClockText.h"

#include "places/Gazetteer.h"
#include "platform/UserDefaults.h"
#include "platform/WallClock.h"
#include "strip/StripSettings.h"

#include <QDateTime>

#include <algorithm>

namespace qv {

ClockOptions ClockOptions::fromDefaults() {
    const UserDefaults& d = UserDefaults::standard();
    // The order follows the fields of ClockOptions, which are filled by position.
    return {d.boolForKey(kStripUse24HourClockKey), d.boolForKey(kStripShowSecondsKey),
            d.boolForKey(kStripShowWeekdayKey), d.boolForKey(kStripShowZoneKey)};
}

bool ClockOptions::isOptionKey(const QString& key) {
    // The strip's options 1 to 4.
    return std::any_of(kStripOptionKeys, kStripOptionKeys + 4,
                       [&key](const char* option) { return key == QLatin1String(option); });
}

QString clockTimePattern(const ClockOptions& options) {
    // "H" is 0-23 and "h" with "AP" 1-12, both without a leading zero; "AP" is the locale's
    // AM or PM text.
    if (options.use24Hour)
        return options.showSeconds ? QStringLiteral("H:mm:ss") : QStringLiteral("H:mm");
    return options.showSeconds ? QStringLiteral("h:mm:ss AP") : QStringLiteral("h:mm AP");
}

ClockTextParts clockTextParts(const Gazetteer& gazetteer, const GeoLocation& place, Instant gmt,
                              const ClockOptions& options, const QLocale& locale) {
    // A character no locale writes marks where the seconds go.
    constexpr QChar kSecondsMark(0xe000);
    const LocalDate local = gazetteer.localTimeForGMT(gmt, place);
    const QDateTime wall = wallClockDateTime(local);
    QString text;
    if (options.showWeekday)
        text += locale.dayName(wall.date().dayOfWeek(), QLocale::ShortFormat) + u' ';
    QString pattern = clockTimePattern(options);
    // The quotes make the marker literal text in Qt's pattern. In an English locale "h:mm:ss AP"
    // then gives "3:07:", the marker and " PM", which become `before` and `after`.
    pattern.replace(QLatin1String("ss"), QStringLiteral("'\ue000'"));
    text += locale.toString(wall, pattern);
    if (options.showZone) text += u' ' + gazetteer.localZoneStringForGMT(gmt, place);
    const qsizetype mark = text.indexOf(kSecondsMark);
    // No marker means the seconds are off; -1 tells callers to use `before` alone.
    if (mark < 0) return {text, {}, -1};
    return {text.left(mark), text.mid(mark + 1), wall.time().second()};
}

QString clockSecondsText(int second, const QLocale& locale) {
    return locale.toString(QTime(0, 0, second), u"ss");
}

QString clockTimeText(const Gazetteer& gazetteer, const GeoLocation& place, Instant gmt,
                      const ClockOptions& options, const QLocale& locale) {
    const ClockTextParts parts = clockTextParts(gazetteer, place, gmt, options, locale);
    if (parts.second < 0) return parts.before;
    return parts.before + clockSecondsText(parts.second, locale) + parts.after;
}

} // namespace qv
