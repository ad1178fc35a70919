/*
 * Builds zone and place entries as string maps, writes them as the three resource property lists,
 * and starts a gazetteer on them. The lists in the fixture are the only link between the steps, so
 * a test fills them first.
 */
#include "PlacesFixture.h"

#include "platform/PropertyList.h"

#include <QDir>

PlacesFixture::PlacesFixture()
    : defaults(std::make_unique<qv::UserDefaults>(qv::UserDefaults::standardPath())) {
    zones.append(zone("ZZ/Earth", "+00:00", "", "", "", "Earth"));
}

QVariantMap PlacesFixture::zone(const QString& id, const QString& offset, const QString& delta,
                                const QString& start, const QString& end, const QString& country) {
    return {{"ZoneID", id},     {"Country", country},    {"Description", id},
            {"Offset", offset}, {"StandardAbbr", "STD"}, {"DaylightAbbr", "DST"},
            {"Delta", delta},   {"StartRule", start},    {"EndRule", end}};
}

QVariantMap PlacesFixture::place(const QString& id, const QString& city, const QString& zoneId,
                                 const QString& region) {
    return {{"LocationID", id},      {"City", city},  {"Region", region}, {"Latitude", "10.5"},
            {"Longitude", "-20.25"}, {"Airport", ""}, {"Weather", ""},    {"ZoneID", zoneId}};
}

// Rewrites the resource folder only: what is already in installed() stays, and a later open()
// meets it beside the new resources.
void PlacesFixture::writeResources(int coreVersion) {
    QDir().mkpath(resources());
    QVariantMap items;
    // Keyed by ZoneID, so a later zone replaces an earlier one of the same id, even the
    // constructor's ZZ/Earth.
    for (const QVariant& z : zones)
        items.insert(z.toMap().value("ZoneID").toString(), z);
    qv::plist::writeFile(resources() + "/com.lomarvik.zones.plist",
                         QVariantMap{{"ZoneItems", items}, {"ZoneTable", zoneTable}});
    qv::plist::writeFile(
        resources() + "/com.lomarvik.locations.core.plist",
        QVariantMap{{"Version", qint64(coreVersion)}, {"LocationItems", corePlaces}});
    qv::plist::writeFile(resources() + "/com.lomarvik.locations.user.plist",
                         QVariantMap{{"LocationItems", userPlaces}, {"Increment", qint64(0)}});
}

qv::Gazetteer& PlacesFixture::open() {
    // Without this, make_unique would build the new gazetteer while the old one still lived on the
    // same folders and defaults.
    gazetteer.reset();
    gazetteer = std::make_unique<qv::Gazetteer>(
        qv::Gazetteer::Files{installed(), resources(), defaults.get()});
    return *gazetteer;
}
