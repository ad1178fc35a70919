/*
 * Converts between calendar fields, day numbers and seconds since 2001, switching from the Julian
 * to the Gregorian calendar in October 1582. Composing goes from fields to a day number and then
 * to seconds; reading goes back the same way. Both time scales share the helpers on bare seconds,
 * and the public functions only wrap or unwrap the scale's type.
 */
#include "calendar/CivilCalendar.h"

#include <cmath>

namespace qv {

namespace {

// Half a day above kInstantEpochJulianDay, because a day number stands for the noon within the
// day.
constexpr std::int64_t kEpochDayNumber = 2451911;          // 2001-01-01
constexpr std::int64_t kFirstGregorianDayNumber = 2299161; // 1582-10-15

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Built-in division rounds toward zero, but carrying needs rounding down: -1 / 12 is 0, while
    // floorDiv(-1, 12) is -1.
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Day numbers with day 1 of the month; day offsets are added afterwards, linearly.
std::int64_t gregorianDayNumber(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March, so January and February become months 10 and 11 of the year
    // before and the leap day falls at the end.
    const std::int64_t a = floorDiv(14 - m, 12);
    const std::int64_t yy = y + 4800 - a;
    const std::int64_t mm = m + 12 * a - 3;
    // The term in 153 counts the days before the month: 0 for March, 31 for April, 61 for May. For
    // 2001-01-01, yy is 6800 and mm is 10, giving 1 + 306 + 2482000 + 1700 - 68 + 17 - 32045 =
    // 2451911.
    return d + floorDiv(153 * mm + 2, 5) + 365 * yy + floorDiv(yy, 4) - floorDiv(yy, 100) +
           floorDiv(yy, 400) - 32045;
}

std::int64_t julianCalendarDayNumber(std::int64_t y, std::int64_t m, std::int64_t d) {
    const std::int64_t a = floorDiv(14 - m, 12);
    const std::int64_t yy = y + 4800 - a;
    const std::int64_t mm = m + 12 * a - 3;
    return d + floorDiv(153 * mm + 2, 5) + 365 * yy + floorDiv(yy, 4) - 32083;
}

bool isJulianLeap(int y) {
    return floorDiv(y, 4) * 4 == y;
}
bool isGregorianLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The calendar reads both time scales alike; these work on their seconds.
double secondsForCivil(int year, int month, int day, int hour, int minute, double second) {
    const std::int64_t jdn = dayNumberForCivil(year, month, day);
    return static_cast<double>(jdn - kEpochDayNumber) * 86400.0 + hour * 3600.0 + minute * 60.0 +
           second;
}

CivilFields civilForSeconds(double t) {
    CivilFields f;
    // Must come before the casts to integer, which are undefined for NaN and infinity.
    if (!std::isfinite(t)) return f;
    // Rounding down keeps the time of day positive before the epoch: t = -1 gives day -1 and 86399
    // seconds, that is 23:59:59 on 2000-12-31.
    const double days = std::floor(t / 86400.0);
    double secs = t - days * 86400.0;
    std::int64_t jdn = kEpochDayNumber + static_cast<std::int64_t>(days);
    if (secs >= 86400.0) { // rounding at the very end of a day
        secs -= 86400.0;
        ++jdn;
    }
    civilForDayNumber(jdn, f.year, f.month, f.day);
    f.hour = static_cast<int>(secs / 3600.0);
    secs -= f.hour * 3600.0;
    f.minute = static_cast<int>(secs / 60.0);
    f.second = secs - f.minute * 60.0;
    return f;
}

int weekdayForSeconds(double t) {
    if (!std::isfinite(t)) return weekdayForDayNumber(kEpochDayNumber);
    return weekdayForDayNumber(kEpochDayNumber +
                               static_cast<std::int64_t>(std::floor(t / 86400.0)));
}

double startOfDaySeconds(double t) {
    // A non-finite time is handed back unchanged, whereas the field and weekday readers fall back
    // to the epoch.
    if (!std::isfinite(t)) return t;
    return std::floor(t / 86400.0) * 86400.0;
}

} // namespace

std::int64_t dayNumberForCivil(int year, int month, int day) {
    // Carry months into years so that month is 1-12.
    std::int64_t y = year;
    std::int64_t m = month;
    // The year is carried first, since it needs the month as given: month 14 of 2020 becomes month
    // 2 of 2021, and month 0 becomes December of the year before.
    y += floorDiv(m - 1, 12);
    m = m - 12 * floorDiv(m - 1, 12);
    // The calendar is chosen by the first of the month; days then count on from there, so day 40
    // of a month is the 9th or 10th of the next.
    const bool gregorian =
        (y > 1582) || (y == 1582 && m > 10) || (y == 1582 && m == 10 && day >= 15);
    if (gregorian) return gregorianDayNumber(y, m, day);
    // 5 October 1582 gives 2299161, which civilForDayNumber reads back as 15 October.
    if (y == 1582 && m == 10 && day > 4) {
        // Days 5-14 October 1582 never happened; lenient composition carries them on.
        return julianCalendarDayNumber(y, m, 4) + (day - 4);
    }
    return julianCalendarDayNumber(y, m, day);
}

void civilForDayNumber(std::int64_t jdn, int& year, int& month, int& day) {
    std::int64_t a;
    if (jdn >= kFirstGregorianDayNumber) {
        // Peels off centuries (c), years (e) and March-based months (m) in turn. Day 2451911 gives
        // c = 68, d0 = 306, e = 0, f = 306 and m = 10, hence 2001-01-01.
        const std::int64_t b = jdn + 32044;
        const std::int64_t c = floorDiv(4 * b + 3, 146097);
        const std::int64_t d0 = b - floorDiv(146097 * c, 4);
        const std::int64_t e = floorDiv(4 * d0 + 3, 1461);
        const std::int64_t f = d0 - floorDiv(1461 * e, 4);
        const std::int64_t m = floorDiv(5 * f + 2, 153);
        day = static_cast<int>(f - floorDiv(153 * m + 2, 5) + 1);
        // Months 10 and 11 are January and February, so the month drops by 12 and the year below
        // rises by one.
        month = static_cast<int>(m + 3 - 12 * floorDiv(m, 10));
        year = static_cast<int>(100 * c + e - 4800 + floorDiv(m, 10));
        return;
    }
    // The Julian calendar has no century rule, so the four-year cycle of 1461 days is enough.
    a = jdn + 32082;
    const std::int64_t e = floorDiv(4 * a + 3, 1461);
    const std::int64_t f = a - floorDiv(1461 * e, 4);
    const std::int64_t m = floorDiv(5 * f + 2, 153);
    day = static_cast<int>(f - floorDiv(153 * m + 2, 5) + 1);
    month = static_cast<int>(m + 3 - 12 * floorDiv(m, 10));
    year = static_cast<int>(e - 4800 + floorDiv(m, 10));
}

int weekdayForDayNumber(std::int64_t jdn) {
    // JDN 0 was a Monday; Sunday is 1.
    return static_cast<int>(((jdn + 1) % 7 + 7) % 7) + 1;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Unlike dayNumberForCivil, an out-of-range month is not carried into another year.
    if (month < 1 || month > 12) return 30;
    if (month == 2) {
        // February 1582 came before the change, so 1582 itself follows the Julian rule; 1500 has
        // 29 days, 1900 has 28.
        const bool leap = year > 1582 ? isGregorianLeap(year) : isJulianLeap(year);
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

Instant instantForCivil(int year, int month, int day, int hour, int minute, double second) {
    return Instant::fromSeconds(secondsForCivil(year, month, day, hour, minute, second));
}
LocalDate localDateForCivil(int year, int month, int day, int hour, int minute, double second) {
    return LocalDate::fromSeconds(secondsForCivil(year, month, day, hour, minute, second));
}
CivilFields civilForInstant(Instant t) {
    return civilForSeconds(t.seconds);
}
CivilFields civilForLocalDate(LocalDate d) {
    return civilForSeconds(d.seconds);
}
int weekdayForLocalDate(LocalDate d) {
    return weekdayForSeconds(d.seconds);
}
// This is midnight in GMT; a place's own midnight needs its wall-clock time or
// PlaceClock::gmtForLocalMidnight.
Instant startOfDay(Instant t) {
    return Instant::fromSeconds(startOfDaySeconds(t.seconds));
}
LocalDate startOfDay(LocalDate d) {
    return LocalDate::fromSeconds(startOfDaySeconds(d.seconds));
}

} // namespace qv
