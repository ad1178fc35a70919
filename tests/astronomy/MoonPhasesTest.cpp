#include "astronomy/MoonPhases.h"
#include "ReferenceTable.h"
#include "TestPlaces.h"
#include "astronomy/AltitudeEvents.h"
#include "astronomy/Horizon.h"
#include "astronomy/JulianDay.h"
#include "calendar/CivilCalendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {
namespace {

constexpr double kMinute = 1.0 / 1440.0; // days

// Meeus, Astronomical Algorithms, examples 47.a and 47.b.
TEST(MoonPhases, Examples47aAnd47b) {
    EXPECT_NEAR(moonPhaseJulianDay(MoonPhaseKind::NewMoon, JulianDay{2443184.5}).days,
                2443192.65118, 2e-5);
    EXPECT_NEAR(moonPhaseJulianDay(MoonPhaseKind::LastQuarter, JulianDay{2467640.5}).days,
                2467636.49186, 2e-5);
}

// The lunation in progress on 1 January 2000 at noon, and the new moon that ends it.
TEST(MoonPhases, LunationInProgress) {
    struct Case {
        MoonPhaseKind kind;
        int year, month, day, hour, minute;
    };
    const Case cases[] = {{MoonPhaseKind::FirstQuarter, 1999, 12, 16, 0, 51},
                          {MoonPhaseKind::FullMoon, 1999, 12, 22, 17, 32},
                          {MoonPhaseKind::LastQuarter, 1999, 12, 29, 14, 5},
                          {MoonPhaseKind::NewMoon, 2000, 1, 6, 18, 14}};
    for (const Case& c : cases) {
        const JulianDay jd = moonPhaseJulianDay(c.kind, kJ2000);
        const JulianDay expected =
            julianDayForDate(instantForCivil(c.year, c.month, c.day, c.hour, c.minute));
        EXPECT_NEAR(jd.days, expected.days, kMinute) << static_cast<int>(c.kind);
    }
}

TEST(MoonPhases, MeanArgumentsAtLunationZero) {
    EXPECT_DOUBLE_EQ(meanPhaseJulianDay(0, 0).days, 2451550.09765);
    EXPECT_DOUBLE_EQ(phaseMeanArguments(1, 0).moonAnomalyDeg, 201.5643 + 385.81693528);
    const double T = 0.5;
    EXPECT_NEAR(phaseMeanArguments(0, T).nodeDeg, 124.7746 + (0.0020691 + 0.00000215 * T) * T * T,
                1e-12);
}

// Against a modern ephemeris, 2019 to 2030. Meeus gives the phases to a few seconds of Dynamical
// Time; read as Universal Time they are late by Delta T (about 70 s in these years).
TEST(MoonPhases, AgreeWithAModernEphemerisOverTwelveYears) {
    const auto rows = test::readReferenceTable("moon_phases.tsv");
    ASSERT_GT(rows.size(), 580u);
    for (const test::Row& r : rows) {
        const int kind = std::stoi(r[0]);
        const JulianDay expected = julianDayForDate(instantFromUnix(std::stod(r[1])));
        // A day within the lunation whose phase this is.
        const JulianDay lunationStart =
            expected.plusDays(-(kind == 0 ? 4 : kind) * 29.530588853 / 4).plusDays(5);
        const JulianDay jd = moonPhaseJulianDay(static_cast<MoonPhaseKind>(kind), lunationStart);
        EXPECT_NEAR(jd.daysSince(expected) * 86400, 70, 30) << kind << " " << r[1];
    }
}

// The same ephemeris's phases, sorted by time, as kinds and instants.
std::vector<MoonPhaseEvent> ephemerisPhases() {
    std::vector<MoonPhaseEvent> phases;
    for (const test::Row& r : test::readReferenceTable("moon_phases.tsv"))
        phases.push_back(
            {static_cast<MoonPhaseKind>(std::stoi(r[0])), instantFromUnix(std::stod(r[1]))});
    std::sort(phases.begin(), phases.end(), [](const MoonPhaseEvent& a, const MoonPhaseEvent& b) {
        return a.instant < b.instant;
    });
    return phases;
}

// The walk finds each phase of a stretch once, in order, late by Delta T as above: every month
// of the ephemeris's twelve years, and the twelve years at once.
TEST(MoonPhases, PhasesOfAStretchAgreeWithAModernEphemeris) {
    const std::vector<MoonPhaseEvent> all = ephemerisPhases();
    ASSERT_GT(all.size(), 580u);
    auto check = [&](Instant from, Instant to) {
        SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
        std::vector<MoonPhaseEvent> expected;
        for (const MoonPhaseEvent& e : all)
            if (from <= e.instant && e.instant < to) expected.push_back(e);
        const std::vector<MoonPhaseEvent> found = moonPhasesBetween(from, to);
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].kind, expected[i].kind) << i;
            EXPECT_NEAR(found[i].instant.secondsSince(expected[i].instant), 70, 30) << i;
        }
    };
    for (int year = 2019; year <= 2030; ++year)
        for (int month = 1; month <= 12; ++month)
            check(instantForCivil(year, month, 1), instantForCivil(year, month + 1, 1));
    check(instantForCivil(2019, 1, 1), instantForCivil(2031, 1, 1));
}

TEST(MoonPhases, EmptyAndNotANumberStretches) {
    // Between the last quarter of 29 December 2018 and the new moon of 6 January 2019.
    EXPECT_TRUE(
        moonPhasesBetween(instantForCivil(2019, 1, 1), instantForCivil(2019, 1, 6)).empty());
    const Instant t = instantForCivil(2026, 3, 1);
    EXPECT_TRUE(moonPhasesBetween(t, t).empty());
    EXPECT_TRUE(moonPhasesBetween(t.plusSeconds(86400 * 40), t).empty());
    EXPECT_TRUE(moonPhasesBetween(Instant::fromSeconds(NAN), t).empty());
    EXPECT_TRUE(moonPhasesBetween(t, Instant::fromSeconds(INFINITY)).empty());
}

TEST(MoonAge, SinceTheLastNewMoon) {
    EXPECT_NEAR(moonAge(dateForJulianDay(kJ2000)) / 86400, 24.5606, 1e-4);
    EXPECT_NEAR(moonAge(instantForCivil(2000, 1, 7)) / 86400, 0.2398, 1e-4);
    // Never negative, never more than a lunation, through a year day by day.
    for (Instant t = instantForCivil(2026, 1, 1); t < instantForCivil(2027, 1, 1);
         t = t.plusSeconds(86400)) {
        const double age = moonAge(t) / 86400;
        ASSERT_GE(age, 0.0);
        ASSERT_LT(age, 29.9);
    }
}

TEST(MoonPhases, NotANumberStaysOne) {
    EXPECT_TRUE(std::isnan(moonPhaseJulianDay(MoonPhaseKind::FullMoon, JulianDay{NAN}).days));
    EXPECT_TRUE(std::isnan(moonAge(Instant::fromSeconds(NAN))));
    EXPECT_TRUE(std::isnan(
        moonIllumination(test::FixedOffsetPlace(0, 0), Instant::fromSeconds(NAN)).fraction));
}

// Meeus, example 46.a: 1992 April 12, 0h.
TEST(MoonIllumination, Example46a) {
    const test::FixedOffsetPlace place(0, 0);
    const Instant t = instantForCivil(1992, 4, 12);
    const MoonIllumination lit = moonIllumination(place, t);
    EXPECT_NEAR(lit.fraction, 0.6785, 1e-4);
    EXPECT_NEAR(lit.brightLimbDeg, 285.04, 0.01);
}

// Against the same expressions over a modern ephemeris's positions, 1950 to 2050. The positions
// here are good to about 0.01 degree and the moon's is behind by Delta T; together they move the
// phase angle by up to about 0.05 degree, the fraction by up to 5e-4.
TEST(MoonIllumination, FractionAgreesWithAModernEphemeris) {
    const test::FixedOffsetPlace greenwich(51.48, 0);
    int checked = 0;
    for (const test::Row& r : test::readReferenceTable("positions.tsv")) {
        if (r[0] != "moon") continue;
        const double fraction =
            moonIllumination(greenwich, instantFromUnix(std::stod(r[1]))).fraction;
        EXPECT_NEAR(fraction, std::stod(r[6]), 5e-4) << r[1];
        ++checked;
    }
    EXPECT_GT(checked, 350);
}

// On the meridian, south of the zenith, the parallactic angle is zero; east of it (rising) it is
// negative, west of it (setting) positive.
TEST(MoonIllumination, ParallacticAngleAroundTheMeridian) {
    const test::FixedOffsetPlace place(52, 5);
    const LocalDate day = localDateForCivil(2026, 5, 10);
    const auto found =
        findAltitudeEvent(CelestialBody::Moon, AltitudeEvent::Transit, place, day, 0);
    ASSERT_TRUE(found);
    const Instant transit = place.gmtForLocalTime(found->date);
    auto q = [&](double offset) {
        const double angle =
            moonIllumination(place, transit.plusSeconds(offset)).parallacticAngleDeg;
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 360.0);
        return angle;
    };
    // The highest point comes a little off the meridian as the moon moves in declination.
    EXPECT_NEAR(std::remainder(q(0), 360.0), 0.0, 2.0);
    EXPECT_GT(q(-3 * 3600), 180.0);
    EXPECT_LT(q(3 * 3600), 180.0);
    EXPECT_GT(q(3 * 3600), 0.0);
}

} // namespace
} // namespace qv
