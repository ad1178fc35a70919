#pragma once

namespace qv {

// A moment in time: seconds since 2001-01-01 00:00:00 GMT.
using Instant = double;

// A place's wall-clock time: seconds since 2001-01-01 00:00:00 on that place's wall clock, so its
// GMT calendar fields read as the local date and time. A type of its own so that the compiler
// refuses to mix it with an Instant; going between the two takes a place's conversion.
struct LocalDate {
    double seconds = 0;

    static constexpr LocalDate fromSeconds(double s) { return LocalDate{s}; }
    // The same wall clock a duration later (or earlier, for a negative duration).
    constexpr LocalDate plusSeconds(double duration) const { return LocalDate{seconds + duration}; }
    // The duration from an earlier wall-clock time to this one.
    constexpr double secondsSince(LocalDate earlier) const { return seconds - earlier.seconds; }

    // Spelled out rather than <=>: moc cannot read the <compare> header.
    friend constexpr bool operator==(LocalDate, LocalDate) = default;
    friend constexpr bool operator<(LocalDate a, LocalDate b) { return a.seconds < b.seconds; }
    // Each on the seconds themselves, so that a NaN date compares false as a bare double did.
    friend constexpr bool operator>(LocalDate a, LocalDate b) { return a.seconds > b.seconds; }
    friend constexpr bool operator<=(LocalDate a, LocalDate b) { return a.seconds <= b.seconds; }
    friend constexpr bool operator>=(LocalDate a, LocalDate b) { return a.seconds >= b.seconds; }
};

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
