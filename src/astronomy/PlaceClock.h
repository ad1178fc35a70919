#pragma once

#include "calendar/Instant.h"

namespace qv {

// What the astronomy routines need of a place: where it is and how its clocks read. The
// gazetteer's places provide it; tests use fixed-offset and daylight-saving stand-ins.
class PlaceClock {
  public:
    virtual ~PlaceClock() = default;
    // Degrees, north and east positive, read from the place's texts as leading decimal numbers.
    virtual double latitude() const = 0;
    virtual double longitude() const = 0;
    virtual LocalDate localTimeForGMT(Instant gmt) const = 0;
    virtual Instant gmtForLocalTime(LocalDate local) const = 0;
    // The instant of the midnight that begins the local day of `local`.
    virtual Instant gmtForLocalMidnight(LocalDate local) const = 0;
};

} // namespace qv
