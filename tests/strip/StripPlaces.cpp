/*
 * Sets up the places the strip tests run on: four cities in three time zones, two of them sharing
 * New York's. The zones and places are filled in first, because writeResources() and open() come
 * after them, and the defaults are reloaded last.
 */
#include "StripPlaces.h"

StripPlaces::StripPlaces() {
    const auto named = [](QVariantMap z, const char* standard, const char* daylight) {
        z["StandardAbbr"] = standard;
        z["DaylightAbbr"] = daylight;
        return z;
    };
    zones.append(named(zone("America/New_York", "-05:00", "+1:00", "REL 2ND SUN MAR 02:00",
                            "REL 1ST SUN NOV 02:00", "USA"),
                       "EST", "EDT"));
    zones.append(named(zone("Europe/London", "+00:00", "+1:00", "REL LST SUN MAR 01:00",
                            "REL LST SUN OCT 02:00", "United Kingdom"),
                       "GMT", "BST"));
    // Without daylight rules the zone keeps +09:00 all year, so both abbreviations are JST.
    zones.append(named(zone("Asia/Tokyo", "+09:00", "", "", "", "Japan"), "JST", "JST"));
    corePlaces.append(place("6104", "New York", "America/New_York", "New York"));
    corePlaces.append(place("4515", "London", "Europe/London", "England"));
    corePlaces.append(place("2933", "Tokyo", "Asia/Tokyo", "Tokyo"));
    corePlaces.append(place("77", "Boston", "America/New_York", "Massachusetts"));
    writeResources();
    open();
    // The strip reads the standard user defaults: point them at this test's own folder.
    qv::UserDefaults::standard().reload();
}
