#pragma once

#include "calendar/Instant.h"

#include <cstdint>

// The civil calendar in GMT: Julian up to 4 October 1582, Gregorian from 15 October 1582.
namespace qv {

struct CivilFields {
    int year = 2001;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;
    int minute = 0;
    double second = 0; // may hold a fraction
};

// Julian Day Number (the day that begins at noon) of a calendar day. Month and day may be out of
// range: months carry into years and days carry into the following months, as a lenient calendar
// composes them.
std::int64_t dayNumberForCivil(int year, int month, int day);

// The calendar day of a Julian Day Number.
void civilForDayNumber(std::int64_t dayNumber, int& year, int& month, int& day);

// Both time scales are read and composed through this calendar: an instant's fields are GMT's, a
// wall-clock time's fields are its place's.

// Composes a time leniently: any field beyond its range carries into the next larger one.
Instant instantForCivil(int year, int month, int day, int hour = 0, int minute = 0,
                        double second = 0);
LocalDate localDateForCivil(int year, int month, int day, int hour = 0, int minute = 0,
                            double second = 0);
inline Instant instantForCivil(const CivilFields& f) {
    return instantForCivil(f.year, f.month, f.day, f.hour, f.minute, f.second);
}
inline LocalDate localDateForCivil(const CivilFields& f) {
    return localDateForCivil(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

// The calendar fields of a time. Non-finite times give the fields of the epoch.
CivilFields civilForInstant(Instant t);
CivilFields civilForLocalDate(LocalDate d);

// 1 (Sunday) to 7 (Saturday).
int weekdayForLocalDate(LocalDate d);
int weekdayForDayNumber(std::int64_t dayNumber);

int daysInMonth(int year, int month);

// 00:00:00 of the same calendar day.
Instant startOfDay(Instant t);
LocalDate startOfDay(LocalDate d);

} // namespace qv
