/*
 * Turns a place's local date into a QDateTime labelled UTC, so that formatting applies no further
 * zone shift, and into weekday-and-time text in the default locale.
 */
#include "platform/WallClock.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace qv {

QDateTime wallClockDateTime(LocalDate local) {
    // Floor, not truncation, keeps times before 1970 right: -0.5 s becomes -1 s, which reads
    // 23:59:59 and not 00:00:00.
    const double ms = std::floor(local.seconds + kUnixToInstantSeconds) * 1000.0;
    return QDateTime::fromMSecsSinceEpoch(std::isfinite(ms) ? qint64(ms) : 0, QTimeZone::utc());
}

QString weekdayTimeText(LocalDate local, bool use24Hour) {
    return QLocale().toString(wallClockDateTime(local), use24Hour
                                                            ? QStringLiteral("dddd - HH:mm")
                                                            : QStringLiteral("dddd - hh:mm AP"));
}

} // namespace qv
