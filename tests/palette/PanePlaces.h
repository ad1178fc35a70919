#pragma once

#include "places/PlacesFixture.h"
#include "platform/UserDefaults.h"

// Places for the panes with known coordinates and zones, and the settings of a temporary home.
// P and W are the places of the published distance example (Paris and Washington); Q stands on
// W's coordinates; N keeps a daylight-saving zone with the 2024 rules of America/New_York, F a
// fixed +05:30.
struct PanePlaces : PlacesFixture {
    PanePlaces() {
        qv::UserDefaults::standard().reload();
        zones.append(
            zone("T/North", "-05:00", "+1:00", "REL 2ND SUN MAR 02:00", "REL 1ST SUN NOV 02:00"));
        zones.append(zone("T/Fixed", "+05:30", "", "", "", "Fixedland"));
        add("P", "Paris", "48.8363888889", "2.3372222222", "T/Fixed");
        add("W", "Washington", "38.9213888889", "-77.0655555556", "T/North");
        add("T", "Tokyo", "35.6895", "139.6917", "T/Fixed");
        add("S", "Sydney", "-33.8688", "151.2093", "T/Fixed");
        add("Q", "Georgetown", "38.9213888889", "-77.0655555556", "T/North");
        add("N", "Northtown", "40", "-74", "T/North");
        add("F", "Fixedtown", "20", "78", "T/Fixed");
        writeResources();
        open();
    }
    ~PanePlaces() { qv::UserDefaults::standard().reload(); }
    void add(const char* id, const char* city, const char* lat, const char* lon, const char* z) {
        QVariantMap p = place(id, city, z);
        p["Latitude"] = lat;
        p["Longitude"] = lon;
        corePlaces.append(p);
    }
    qv::LocationRef at(const QString& id) { return gazetteer->locationForKey(id); }
};
