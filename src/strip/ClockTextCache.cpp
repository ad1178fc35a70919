/*
 * Answers repeated requests for a clock's text from two levels of memory. textAt returns the last
 * text while the GMT second, place, zone, options and locale are unchanged; otherwise writeAt
 * reuses the minute's two halves and puts the current seconds between them.
 */
#include "strip/ClockTextCache.h"

#include "places/Gazetteer.h"

#include <array>
#include <cmath>

namespace qv {

namespace {

// The seconds as clockSecondsText writes them, made once per locale for every clock.
const QString& secondsText(int second, const QLocale& locale) {
    thread_local QLocale madeIn;
    thread_local std::array<QString, 60> texts;
    if (madeIn != locale) {
        madeIn = locale;
        texts = {};
    }
    QString& text = texts[size_t(second)];
    if (text.isEmpty()) text = clockSecondsText(second, locale);
    return text;
}

} // namespace

QString ClockTextCache::textAt(const Gazetteer& gazetteer, const GeoLocation& place, Instant gmt,
                               const ClockOptions& options, const QLocale& locale) {
    Second asked{std::floor(gmt.seconds), &place, place.zoneKey(), options, locale};
    if (second_ == asked) return text_;
    second_ = std::move(asked);
    text_ = writeAt(gazetteer, place, gmt, options, locale);
    return text_;
}

QString ClockTextCache::writeAt(const Gazetteer& gazetteer, const GeoLocation& place, Instant gmt,
                                const ClockOptions& options, const QLocale& locale) {
    // The wall clock's whole seconds, as wallClockDateTime counts them.
    const double wall =
        std::floor(gazetteer.localTimeForGMT(gmt, place).seconds + kUnixToInstantSeconds);
    // NaN or infinity has no minute to compare and cannot be cast to int, so the minute's parts
    // are bypassed.
    if (!std::isfinite(wall)) return clockTimeText(gazetteer, place, gmt, options, locale);
    const double minute = std::floor(wall / 60);
    Minute now{minute, options.showZone ? gazetteer.localZoneStringForGMT(gmt, place) : QString(),
               options, locale};
    if (minute_ != now) {
        parts_ = clockTextParts(gazetteer, place, gmt, options, locale);
        minute_ = std::move(now);
    }
    if (parts_.second < 0) return parts_.before;
    // parts_.second dates from when the parts were made, so the seconds are counted again: wall
    // 3725 gives minute 62 and second 5. Flooring keeps them in 0 to 59 before 1970 too: -1 gives
    // minute -1 and second 59.
    return parts_.before + secondsText(int(wall - minute * 60), locale) + parts_.after;
}

} // namespace qv
