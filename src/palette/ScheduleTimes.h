#pragma once

#include "calendar/Instant.h"

#include <QString>

namespace qv {

class Gazetteer;
class GeoLocation;

// The time-of-day slider: five-minute steps after local midnight, 288 being 24:00.
inline constexpr int kScheduleSteps = 288;
inline constexpr double kScheduleStepSeconds = 300;

// The GMT moment `steps` five-minute steps after the local midnight that begins `day` (read by
// its GMT calendar fields as a day of the place's own calendar). Steps are clamped to 0-288.
Instant scheduleMoment(const Gazetteer& gazetteer, LocalDate day, const GeoLocation& master,
                       int steps);

// A local date as the weekday and the wall-clock time: "Monday - 08:00 PM", or with the 24-hour
// clock "Monday - 20:00". Weekday names and the AM/PM marker follow the user's locale.
QString weekdayTimeText(LocalDate local, bool use24Hour);

} // namespace qv
