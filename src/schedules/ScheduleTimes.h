#pragma once

#include "calendar/Instant.h"
#include "platform/WallClock.h" // weekdayTimeText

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

} // namespace qv
