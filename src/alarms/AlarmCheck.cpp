/*
 * Reduces an alarm to its hour and minute on the current day and tests whether that moment lies
 * after the last check.
 */
#include "alarms/AlarmCheck.h"

#include "calendar/CivilCalendar.h"

namespace qv {

bool minuteChanged(Instant now, Instant previous) {
    const CivilFields a = civilForInstant(now), b = civilForInstant(previous);
    return a.hour != b.hour || a.minute != b.minute;
}

LocalDate withHourMinute(LocalDate date, int hour, int minute) {
    const CivilFields d = civilForLocalDate(date);
    return localDateForCivil(d.year, d.month, d.day, hour, minute, 0);
}

LocalDate alarmTimeOnDay(LocalDate alarmTime, LocalDate current) {
    const CivilFields t = civilForLocalDate(alarmTime);
    return withHourMinute(current, t.hour, t.minute);
}

// For 07:30, a check at 07:30:00 after one at 07:29:00 gives true; the next, with 07:30:00 as its
// previous check, gives false.
bool alarmCameDue(LocalDate alarmTime, LocalDate previousCheck, LocalDate current) {
    const LocalDate due = alarmTimeOnDay(alarmTime, current);
    return due > previousCheck && due <= current;
}

} // namespace qv
