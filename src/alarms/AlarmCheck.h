#pragma once

#include "calendar/Instant.h"
#include "places/GeoLocation.h"

namespace qv {

// One daily alarm at a place's wall-clock time.
struct AlarmRow {
    LocationRef location;
    LocalDate localTime; // only the hour and minute of its GMT calendar fields count
    bool active = false;
    LocalDate previousCheck; // the place's wall-clock time at the row's last check
};

// Whether the once-a-minute check is due: the GMT hour or minute of `now` differs from that of
// the previous check.
bool minuteChanged(Instant now, Instant previous);

// The alarm's hour and minute on the calendar day of `current`, seconds 0.
LocalDate alarmTimeOnDay(LocalDate alarmTime, LocalDate current);

// Whether an alarm at `alarmTime` came due between the previous check (excluded) and the
// current local time (included). The spans of successive checks meet without a gap, so an
// alarm whose minute begins exactly at a check still rings, once.
bool alarmCameDue(LocalDate alarmTime, LocalDate previousCheck, LocalDate current);

// The same calendar day with another hour and minute, seconds 0.
LocalDate withHourMinute(LocalDate date, int hour, int minute);

} // namespace qv
