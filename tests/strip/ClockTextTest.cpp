#include "strip/ClockText.h"

#include "StripPlaces.h"
#include "calendar/Instant.h"
#include "strip/ClockTextCache.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <limits>

using namespace qv;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

Instant at(const char* isoUtc) {
    return instantFromUnix(double(QDateTime::fromString(isoUtc, Qt::ISODate).toSecsSinceEpoch()));
}

// The text a clock should show, made from the system's time-zone database.
QString fromTzdata(const char* ianaId, Instant gmt, bool use24Hour) {
    const QTimeZone zone(ianaId);
    const QDateTime utc =
        QDateTime::fromSecsSinceEpoch(qint64(unixFromInstant(gmt)), QTimeZone::utc());
    const QDateTime local = utc.toTimeZone(zone);
    const QTime t = local.time();
    const int hour = use24Hour ? t.hour() : (t.hour() % 12 == 0 ? 12 : t.hour() % 12);
    QString text = QStringLiteral("%1 %2:%3:%4")
                       .arg(kEnglish.dayName(local.date().dayOfWeek(), QLocale::ShortFormat))
                       .arg(hour)
                       .arg(t.minute(), 2, 10, QChar('0'))
                       .arg(t.second(), 2, 10, QChar('0'));
    if (!use24Hour) text += t.hour() < 12 ? " AM" : " PM";
    return text + ' ' + zone.abbreviation(local);
}

TEST(ClockText, AgreesWithTzdataAroundTheYear) {
    StripPlaces f;
    ASSERT_TRUE(QTimeZone("America/New_York").isValid());
    const char* instants[] = {
        "2026-01-15T03:30:00Z", "2026-07-01T12:00:00Z", "2026-03-08T06:59:59Z",
        "2026-03-08T07:00:00Z", "2026-11-01T05:59:59Z", "2026-11-01T06:00:00Z",
        "2026-03-29T00:59:59Z", "2026-03-29T01:00:00Z", "2026-10-25T00:59:59Z",
        "2026-10-25T01:00:00Z", "2025-12-31T23:59:59Z", "2030-06-30T18:45:07Z",
    };
    for (const bool use24 : {true, false}) {
        const ClockOptions all{use24, true, true, true};
        for (const auto& known : StripPlaces::kKnown)
            for (const char* when : instants)
                EXPECT_EQ(clockTimeText(*f.gazetteer, *f.at(known.key), at(when), all, kEnglish),
                          fromTzdata(known.ianaId, at(when), use24))
                    << known.ianaId << " " << when;
    }
}

TEST(ClockText, OptionsShapeTheText) {
    StripPlaces f;
    const qv::LocationRef earth = qv::GeoLocation::create(f.gazetteer.get()); // GMT, no daylight
    const struct {
        const char* when;
        ClockOptions options;
        const char* text;
    } cases[] = {
        {"2026-01-07T00:07:00Z", {}, "12:07 AM"},
        {"2026-01-07T00:07:00Z", {true, false, false, false}, "0:07"},
        {"2026-01-07T00:07:03Z", {true, true, false, false}, "0:07:03"},
        {"2026-01-07T09:30:00Z", {false, false, true, false}, "Wed 9:30 AM"},
        {"2026-01-06T21:05:09Z", {false, true, false, false}, "9:05:09 PM"},
        {"2026-01-06T21:05:09Z", {true, true, true, true}, "Tue 21:05:09 STD"},
        {"2026-01-06T12:00:59Z", {false, false, false, false}, "12:00 PM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clockTimeText(*f.gazetteer, *earth, at(c.when), c.options, kEnglish), c.text)
            << c.when;
    // The weekday is the place's own: late Tuesday in New York is already Wednesday in Tokyo.
    const ClockOptions weekday{true, false, true, false};
    EXPECT_EQ(
        clockTimeText(*f.gazetteer, *f.at("6104"), at("2026-01-07T03:00:00Z"), weekday, kEnglish),
        "Tue 22:00");
    EXPECT_EQ(
        clockTimeText(*f.gazetteer, *f.at("2933"), at("2026-01-07T03:00:00Z"), weekday, kEnglish),
        "Wed 12:00");
}

// A beat writes only the seconds within a minute: the text must be what clockTimeText writes
// whole, across seconds, minutes, midnight and both daylight changes, for every option, in
// locales with other digits, AM and PM texts and day names, and when the options or the locale
// change under a running clock.
TEST(ClockTextCache, WritesWhatClockTimeTextWrites) {
    StripPlaces f;
    const char* starts[] = {"2026-01-06T21:05:55Z", "2026-03-08T06:59:57Z", "2026-11-01T05:59:58Z",
                            "2026-01-07T14:59:58Z"};
    const QLocale locales[] = {kEnglish, QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::Arabic, QLocale::Egypt),
                               QLocale(QLocale::Japanese, QLocale::Japan)};
    for (const auto& known : StripPlaces::kKnown) {
        ClockTextCache cache; // one per place, as a tile keeps it, through every change below
        for (const QLocale& locale : locales)
            for (int o = 0; o < 16; ++o) {
                const ClockOptions options{bool(o & 1), bool(o & 2), bool(o & 4), bool(o & 8)};
                for (const char* start : starts)
                    for (double s = 0; s < 5; s += 0.5) { // each second asked twice
                        const Instant t = at(start).plusSeconds(s + 0.25);
                        EXPECT_EQ(cache.textAt(*f.gazetteer, *f.at(known.key), t, options, locale),
                                  clockTimeText(*f.gazetteer, *f.at(known.key), t, options, locale))
                            << known.ianaId << " " << start << "+" << s << " options " << o << " "
                            << locale.name().toStdString();
                    }
            }
        const Instant never = Instant::fromSeconds(std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(cache.textAt(*f.gazetteer, *f.at(known.key), never, {}, kEnglish),
                  clockTimeText(*f.gazetteer, *f.at(known.key), never, {}, kEnglish));
    }
}

} // namespace
