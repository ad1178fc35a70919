/*
 * Turns a slider position into a moment and a local date into display text.
 */
#include "palette/ScheduleTimes.h"

#include "places/Gazetteer.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace qv {

Instant scheduleMoment(const Gazetteer& gazetteer, LocalDate day, const GeoLocation& master,
                       int steps) {
    const int n = std::clamp(steps, 0, kScheduleSteps);
    // Steps count elapsed seconds from local midnight: step 240 is 240 * 300 = 72000 seconds, or
    // 20 hours, later.
    return gazetteer.gmtForLocalMidnight(day, master) + n * kScheduleStepSeconds;
}

QString weekdayTimeText(LocalDate local, bool use24Hour) {
    // The local date's GMT fields are the wall-clock time; whole seconds, cut toward the past.
    const double ms = std::floor(unixFromInstant(local)) * 1000.0;
    // Casting a non-finite value to qint64 would be undefined, so it is shown as the epoch, a
    // Thursday at midnight.
    const QDateTime wall =
        QDateTime::fromMSecsSinceEpoch(std::isfinite(ms) ? qint64(ms) : 0, QTimeZone::utc());
    return QLocale().toString(wall, use24Hour ? QStringLiteral("dddd - HH:mm")
                                              : QStringLiteral("dddd - hh:mm AP"));
}

} // namespace qv
