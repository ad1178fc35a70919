#pragma once

#include "places/PlacesFixture.h"

// New York with the United States' rules since 2007, a high-arctic town without daylight saving
// and a southern city, for the almanac and the moon view.
struct AlmanacPlaces : PlacesFixture {
    AlmanacPlaces() {
        zones.append(zone("T/NewYork", "-05:00", "+1:00", "REL 2ND SUN MAR 02:00",
                          "REL 1ST SUN NOV 02:00", "USA"));
        zones.append(zone("T/Svalbard", "+01:00"));
        zones.append(zone("T/Cape", "+02:00"));
        QVariantMap ny = place("1", "New York", "T/NewYork");
        ny["Latitude"] = "40.7128";
        ny["Longitude"] = "-74.0060";
        QVariantMap north = place("2", "Longyearbyen", "T/Svalbard");
        north["Latitude"] = "78.22";
        north["Longitude"] = "15.65";
        QVariantMap south = place("3", "Cape Town", "T/Cape");
        south["Latitude"] = "-33.92";
        south["Longitude"] = "18.42";
        corePlaces = {ny, north, south};
        writeResources();
        open();
    }
};
