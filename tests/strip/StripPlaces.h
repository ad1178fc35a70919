#pragma once

#include "places/PlacesFixture.h"

#include <QTimeZone>

// The strip's three first places in zones written with their real rules, so what a clock shows
// can be checked against the system's own time-zone database.
struct StripPlaces : PlacesFixture {
    StripPlaces();
    qv::LocationRef at(const char* id) { return gazetteer->locationForKey(id); }

    struct Known {
        const char* key;
        const char* ianaId;
    };
    static constexpr Known kKnown[3] = {
        {"6104", "America/New_York"}, {"4515", "Europe/London"}, {"2933", "Asia/Tokyo"}};
};
