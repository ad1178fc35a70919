/*
 * Gives a test editable zone and place lists that writeResources() puts on disk and open() then
 * loads. A change to the lists after writeResources() reaches no file until it is called again.
 */
#pragma once

#include "places/Gazetteer.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <QVariantMap>

#include <memory>

// Zone and place files of our own in a temporary resource folder, and a gazetteer over them.
struct PlacesFixture {
    PlacesFixture();

    QVariantMap zone(const QString& id, const QString& offset, const QString& delta = {},
                     const QString& start = {}, const QString& end = {},
                     const QString& country = "Testland");
    QVariantMap place(const QString& id, const QString& city, const QString& zoneId,
                      const QString& region = {});

    void writeResources(int coreVersion = 1);
    qv::Gazetteer& open();

    QString resources() const { return home.path() + "/resources"; }
    QString installed() const { return home.dataHome() + "/Quorvane"; }

    // Declared first, so it is destroyed last; the gazetteer, declared last, goes before the
    // defaults it holds a pointer to.
    TempHome home;
    QVariantList zones;
    QVariantMap zoneTable;
    QVariantList corePlaces;
    QVariantList userPlaces;
    std::unique_ptr<qv::UserDefaults> defaults;
    std::unique_ptr<qv::Gazetteer> gazetteer;
};
