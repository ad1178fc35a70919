#pragma once

#include "astronomy/PlaceClock.h"
#include "calendar/CivilCalendar.h"

// Small stand-ins for the gazetteer's places.
namespace qv::test {

// A place whose clocks run at a fixed offset from GMT (GMT itself with offset 0).
class FixedOffsetPlace : public PlaceClock {
  public:
    FixedOffsetPlace(double latitude, double longitude, double offsetHours = 0)
        : lat_(latitude), lon_(longitude), offset_(offsetHours * 3600.0) {}
    double latitude() const override { return lat_; }
    double longitude() const override { return lon_; }
    LocalDate localTimeForGMT(Instant gmt) const override {
        return LocalDate::fromSeconds(gmt.seconds + offset_);
    }
    Instant gmtForLocalTime(LocalDate local) const override {
        return Instant::fromSeconds(local.seconds - offset_);
    }
    Instant gmtForLocalMidnight(LocalDate local) const override {
        return gmtForLocalTime(startOfDay(local));
    }

  private:
    double lat_, lon_, offset_;
};

// US Eastern time: -05:00, one hour more from the second Sunday of March 02:00 to the first
// Sunday of November 02:00, local time.
class UsEasternPlace : public PlaceClock {
  public:
    UsEasternPlace(double latitude, double longitude) : lat_(latitude), lon_(longitude) {}
    double latitude() const override { return lat_; }
    double longitude() const override { return lon_; }
    LocalDate localTimeForGMT(Instant gmt) const override {
        const LocalDate standard = LocalDate::fromSeconds(gmt.seconds - 5 * 3600.0);
        return standard.plusSeconds(inSummerTime(standard) ? 3600.0 : 0.0);
    }
    Instant gmtForLocalTime(LocalDate local) const override {
        // Wall times in the lost hour of March read as standard time.
        const Instant asSummer = Instant::fromSeconds(local.seconds + 4 * 3600.0);
        return localTimeForGMT(asSummer) == local ? asSummer : asSummer.plusSeconds(3600.0);
    }
    Instant gmtForLocalMidnight(LocalDate local) const override {
        return gmtForLocalTime(startOfDay(local));
    }

  private:
    // The n-th Sunday of a month at 02:00, as a standard-time wall clock.
    static LocalDate nthSunday(int year, int month, int n) {
        const LocalDate first = localDateForCivil(year, month, 1);
        const int toSunday = (8 - weekdayForLocalDate(first)) % 7;
        return first.plusSeconds((toSunday + 7 * (n - 1)) * 86400.0 + 2 * 3600.0);
    }
    // Both switches fall at 02:00 standard time by this reckoning: 01:00 summer time in November.
    static bool inSummerTime(LocalDate standard) {
        const int year = civilForLocalDate(standard).year;
        return standard >= nthSunday(year, 3, 2) &&
               standard < nthSunday(year, 11, 1).plusSeconds(-3600.0);
    }
    double lat_, lon_;
};

} // namespace qv::test
