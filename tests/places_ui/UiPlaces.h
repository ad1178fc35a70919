/*
 * Fills the fixture's lists of zones and places, then calls writeResources() and open(), all in
 * the constructor. A test only declares a UiPlaces and looks its places up by key.
 */
#pragma once

#include "places/PlacesFixture.h"

// A small gazetteer for the place widgets: accented names, regions, airports and station codes
// of several lengths.
struct UiPlaces : PlacesFixture {
    // Each place's zoneId names one of the four zones appended first. New rows belong above the
    // two closing calls.
    UiPlaces() {
        zones.append(zone("Europe/Zurich", "+01:00", "", "", "", "Switzerland"));
        zones.append(zone("America/Sao_Paulo", "-03:00", "", "", "", "Brazil"));
        zones.append(zone("America/New_York", "-05:00", "", "", "", "USA"));
        zones.append(zone("X/One", "+00:00", "", "", "", "Q"));
        add("1", "Zürich", "Europe/Zurich", "Zurich", "ZRH", "LSZH");
        add("2", "São Paulo", "America/Sao_Paulo", "SP", "GRU", "SBGR");
        add("3", "New York", "America/New_York", "New York", "JFK", "KJFK");
        add("4", "York", "America/New_York", "Pennsylvania", "THV", "KTHV1");
        add("5", "Newark", "America/New_York", "New Jersey", "EWR", "EWR");
        add("6", "Paulo Afonso", "America/Sao_Paulo", "Bahia", "PAV", "");
        add("7", "Tiny", "X/One", "R", "", "");
        writeResources();
        open();
    }
    // Only appends to corePlaces. City and region are decoded as UTF-8, for names such as
    // "Zürich".
    void add(const char* id, const char* city, const char* zoneId, const char* region,
             const char* airport, const char* weather) {
        QVariantMap p = place(id, QString::fromUtf8(city), zoneId, QString::fromUtf8(region));
        p["Airport"] = airport;
        p["Weather"] = weather;
        corePlaces.append(p);
    }
    // The keys are the ids given to add(), "1" to "7".
    qv::LocationRef at(const char* id) { return gazetteer->locationForKey(id); }
};
