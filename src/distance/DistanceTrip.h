#pragma once

#include "places/GeoLocation.h"

#include <QList>

#include <optional>

namespace qv {

inline constexpr double kMilesPerKilometre = 0.621371192;

// One stop of an itinerary. `location` and `isBreak` are the stop's own data; the rest is
// derived by calculateTrip.
struct TripStop {
    LocationRef location;
    bool isBreak = false; // this stop begins a new trip: the leg arriving here does not exist
    double segment = 0;   // the leg from the previous stop, in the display unit
    double trip = 0;      // from the first stop of the current trip, in the display unit
    std::optional<double> heading; // initial heading toward the next stop, when there is a leg
};

// Rewrites every stop's segment, trip and heading and returns the total of all legs, in miles
// when `miles` is set, else in kilometres. The first stop always begins a trip. A leg that cannot
// be measured (coordinates out of any range) counts as 0 and has no heading.
double calculateTrip(QList<TripStop>& stops, bool miles);

} // namespace qv
