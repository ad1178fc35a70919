/*
 * Works out an itinerary's legs, running trip distances, headings and total in a single pass over
 * the stops.
 */
#include "distance/DistanceTrip.h"

#include "astronomy/Geodesy.h"
#include "places/LocationClock.h"
#include "platform/Logging.h"

#include <cmath>

namespace qv {

double calculateTrip(QList<TripStop>& stops, bool miles) {
    double trip = 0, total = 0;
    const qsizetype n = stops.size();
    for (qsizetype i = 0; i < n; ++i) {
        TripStop& stop = stops[i];
        // Legs of 10 and 5, a break, then a leg of 7 give trips of 0, 10, 15, 0, 7 and a total of
        // 22.
        if (i == 0 || stop.isBreak) {
            trip = 0;
            stop.segment = stop.trip = 0;
        } else {
            double d = distanceBetweenLocations(LocationClock(stops[i - 1].location),
                                                LocationClock(stop.location));
            if (!std::isfinite(d)) {
                qCWarning(lcPalette) << "no distance between" << stops[i - 1].location->key()
                                     << "and" << stop.location->key();
                // Left as NaN, one leg would spoil each later sum.
                d = 0;
            }
            if (miles) d *= kMilesPerKilometre;
            stop.segment = d;
            trip += d;
            stop.trip = trip;
            total += d;
        }
        // Clears the previous pass's heading, which would otherwise remain on a last stop or one
        // before a break.
        stop.heading.reset();
        if (i + 1 < n && !stops[i + 1].isBreak) {
            const double h = bearingBetweenLocations(LocationClock(stop.location),
                                                     LocationClock(stops[i + 1].location));
            if (std::isfinite(h)) stop.heading = h;
        }
    }
    return total;
}

} // namespace qv
