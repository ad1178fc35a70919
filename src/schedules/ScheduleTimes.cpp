/*
 * Finds the moment a slider position stands for by adding elapsed seconds to the place's local
 * midnight.
 */
#include "schedules/ScheduleTimes.h"

#include "places/Gazetteer.h"

#include <algorithm>

namespace qv {

Instant scheduleMoment(const Gazetteer& gazetteer, LocalDate day, const GeoLocation& master,
                       int steps) {
    // Step 144 adds 43200 s, which is noon unless the clocks change that morning.
    const int n = std::clamp(steps, 0, kScheduleSteps);
    return gazetteer.gmtForLocalMidnight(day, master).plusSeconds(n * kScheduleStepSeconds);
}

} // namespace qv
