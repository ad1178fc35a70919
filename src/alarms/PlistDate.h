#pragma once

#include "calendar/Instant.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace qv {

// Instants as the date values of property lists and back. A non-finite instant gives 1970-01-01.
inline QDateTime dateTimeForInstant(Instant t) {
    const double ms = std::round(unixFromInstant(t) * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(std::isfinite(ms) ? qint64(ms) : 0, QTimeZone::utc());
}

inline Instant instantForDateTime(const QDateTime& d) {
    return instantFromUnix(double(d.toMSecsSinceEpoch()) / 1000.0);
}

// A wall-clock time is stored the same way, its fields standing for the local ones.
inline QDateTime dateTimeForLocalDate(LocalDate d) {
    return dateTimeForInstant(instantOnGmtWallClock(d));
}
inline LocalDate localDateForDateTime(const QDateTime& d) {
    return gmtWallClock(instantForDateTime(d));
}

} // namespace qv
