#pragma once

#include "places/Gazetteer.h"
#include "places/GeoLocation.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <QHash>

// A gazetteer over the zone and place files the program ships, installed into a temporary home.
struct ShippedGazetteer {
    TempHome home;
    qv::UserDefaults defaults{qv::UserDefaults::standardPath()};
    qv::Gazetteer gazetteer{
        {home.dataHome() + "/Quorvane", QStringLiteral(QUORVANE_SOURCE_RESOURCES), &defaults}};

    // The first place of that name in that country (null when there is none).
    qv::LocationRef find(const QString& name, const QString& country) const {
        for (const qv::LocationRef& place : gazetteer.locations())
            if (place->name() == name && place->country() == country) return place;
        return {};
    }
};

// The places by their identifiers.
inline QHash<QString, qv::LocationRef> placesByKey(const qv::Gazetteer& g) {
    QHash<QString, qv::LocationRef> out;
    for (const qv::LocationRef& place : g.locations())
        out.insert(place->key(), place);
    return out;
}

// "Name, Country", as a test names a place.
inline QString nameAndCountry(const qv::GeoLocation& place) {
    return place.name() + ", " + place.country();
}
