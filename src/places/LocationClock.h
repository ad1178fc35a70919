/*
 * Gives the astronomy routines one shared place's coordinates and its gazetteer's conversions
 * between local time and GMT, reading the place anew at each call so that an edit shows in the
 * next one.
 */
#pragma once

#include "astronomy/PlaceClock.h"
#include "places/Gazetteer.h"

namespace qv {

// A place seen by the astronomy routines: its coordinates and its gazetteer's conversions.
class LocationClock : public PlaceClock {
  public:
    // `location` must not be null: the coordinates and conversions dereference it without a check.
    explicit LocationClock(LocationRef location) : location_(std::move(location)) {}
    double latitude() const override { return location_->latitudeDegrees(); }
    double longitude() const override { return location_->longitudeDegrees(); }
    LocalDate localTimeForGMT(Instant gmt) const override {
        return gazetteer().localTimeForGMT(gmt, *location_);
    }
    Instant gmtForLocalTime(LocalDate local) const override {
        return gazetteer().gmtForLocalTime(local, *location_);
    }
    Instant gmtForLocalMidnight(LocalDate local) const override {
        return gazetteer().gmtForLocalMidnight(local, *location_);
    }
    const LocationRef& location() const { return location_; }

  private:
    // A place made without a gazetteer is converted by the shared one.
    Gazetteer& gazetteer() const {
        return location_->gazetteer() ? *location_->gazetteer() : Gazetteer::sharedGazetteer();
    }
    LocationRef location_;
};

} // namespace qv
