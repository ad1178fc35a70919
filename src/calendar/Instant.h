#pragma once

#include <cmath>
#include <compare>
#include <concepts>
#include <iosfwd>

class QDebug;

namespace qv {

// The streams the time types are written to: the log's (QDebug) and the standard ones, to which
// a test's message writes too. Only these: a catch-all would compete with the stream operators
// of other libraries' message types.
template <class Stream>
concept TextStream = std::derived_from<Stream, std::ostream> || std::same_as<Stream, QDebug>;

// Seconds on one of the program's two time scales. Each scale is a type of its own, so that the
// compiler refuses to mix a GMT moment with a place's wall-clock time; going between the two
// takes a place's conversion, and bare seconds are reached only through `seconds`.
template <class Scale> struct TimeOnScale {
    double seconds = 0;

    static constexpr TimeOnScale fromSeconds(double s) { return TimeOnScale{s}; }
    // The same scale a duration later (or earlier, for a negative duration).
    constexpr TimeOnScale plusSeconds(double duration) const {
        return TimeOnScale{seconds + duration};
    }
    // The duration from an earlier time to this one.
    constexpr double secondsSince(TimeOnScale earlier) const { return seconds - earlier.seconds; }
    bool isFinite() const { return std::isfinite(seconds); }

    // On the seconds themselves, so that a NaN time compares false, as a bare double does.
    friend constexpr auto operator<=>(TimeOnScale, TimeOnScale) = default;
    // Written as its seconds (a log line, a test's message).
    template <TextStream Stream> friend auto& operator<<(Stream& out, TimeOnScale t) {
        return out << t.seconds;
    }
};

struct GmtScale {};
struct WallClockScale {};

// A moment in time: seconds since 2001-01-01 00:00:00 GMT.
using Instant = TimeOnScale<GmtScale>;

// A place's wall-clock time: seconds since 2001-01-01 00:00:00 on that place's wall clock, so its
// GMT calendar fields read as the local date and time.
using LocalDate = TimeOnScale<WallClockScale>;

// GMT's own wall clock, whose local time has the instant's calendar fields: for a day read where no
// place is chosen, and for wall-clock times stored as dates, which carry GMT fields.
constexpr LocalDate gmtWallClock(Instant t) {
    return LocalDate::fromSeconds(t.seconds);
}
constexpr Instant instantOnGmtWallClock(LocalDate d) {
    return Instant::fromSeconds(d.seconds);
}

// Julian Day of the Instant epoch (2001-01-01 00:00:00 GMT).
inline constexpr double kInstantEpochJulianDay = 2451910.5;
// Seconds between the Unix epoch and the Instant epoch.
inline constexpr double kUnixToInstantSeconds = 978307200.0;

inline constexpr Instant instantFromUnix(double unixSeconds) {
    return Instant::fromSeconds(unixSeconds - kUnixToInstantSeconds);
}
inline constexpr double unixFromInstant(Instant t) {
    return t.seconds + kUnixToInstantSeconds;
}

// The current moment: the system clock's, or that of the clock source a test put in its place.
Instant now();

// Replaces the clock now() reads, for tests that fix the instant they depend on; null restores the
// system clock. The source is called from any thread.
using ClockSource = Instant (*)();
void setClockSource(ClockSource source);

} // namespace qv
