#pragma once

namespace qv {

// A moment in time: seconds since 2001-01-01 00:00:00 GMT.
using Instant = double;

// A place's wall-clock time carried as an instant whose GMT calendar fields equal that time.
// Kept as a separate name so signatures say which of the two they take.
using LocalDate = double;

// Julian Day of the Instant epoch (2001-01-01 00:00:00 GMT).
inline constexpr double kInstantEpochJulianDay = 2451910.5;
// Seconds between the Unix epoch and the Instant epoch.
inline constexpr double kUnixToInstantSeconds = 978307200.0;

inline Instant instantFromUnix(double unixSeconds) {
    return unixSeconds - kUnixToInstantSeconds;
}
inline double unixFromInstant(Instant t) {
    return t + kUnixToInstantSeconds;
}

// The current moment.
Instant now();

} // namespace qv
