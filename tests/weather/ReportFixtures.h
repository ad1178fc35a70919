#pragma once

#include "calendar/Instant.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTime>

// The fixture reports of tests/weather/data and an independent clock for expected instants.
inline QByteArray fixtureBytes(const char* name) {
    QFile file(QStringLiteral(QUORVANE_TEST_DATA "/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Seconds since 2001-01-01 GMT of a GMT calendar time, as Qt's own calendar counts them.
inline double gmtSeconds(int y, int mo, int d, int h, int mi, int s = 0) {
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch()) -
           978307200.0;
}
inline qv::Instant gmtInstant(int y, int mo, int d, int h, int mi, int s = 0) {
    return qv::Instant::fromSeconds(gmtSeconds(y, mo, d, h, mi, s));
}
// A station's wall-clock time of those calendar fields.
inline qv::LocalDate wallClockAt(int y, int mo, int d, int h, int mi) {
    return qv::LocalDate::fromSeconds(gmtSeconds(y, mo, d, h, mi));
}
