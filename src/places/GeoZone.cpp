/*
 * Holds a time zone's nine texts and builds the table of zones by key from a zone file's items.
 * The key list, the constructor, `dictionary` and the header's accessors share one index order, so
 * a reordering must reach them all. Every setter goes through `set`, which drops the rules parsed
 * from the earlier texts.
 */
#include "places/GeoZone.h"

#include "places/ItemKeys.h"
#include "places/ZoneRules.h"

#include <QDebug>

namespace qv {

const char* const GeoZone::kItemKeys[9] = {"ZoneID", "Country",      "Description",
                                           "Offset", "StandardAbbr", "DaylightAbbr",
                                           "Delta",  "StartRule",    "EndRule"};

namespace {

const QString& itemKey(int index) {
    static const auto keys = itemKeyTexts(GeoZone::kItemKeys);
    return keys[index];
}

} // namespace

GeoZone::GeoZone(const QVariantMap* item) {
    if (!item) return;
    for (int i = 0; i < 9; ++i) {
        const auto it = item->find(itemKey(i));
        if (it != item->end()) texts_.set(i, it->toString());
    }
}

GeoZone::~GeoZone() = default;

void GeoZone::set(int index, const QString& v) {
    // Setting an equal text keeps the compiled rules; a changed one is stored first, then they are
    // dropped.
    if (texts_.set(index, v)) setCompiledRules(nullptr);
}

QVariantMap GeoZone::dictionary() const {
    QVariantMap d;
    for (int i = 0; i < 9; ++i)
        d.insert(itemKey(i), texts_.get(i));
    return d;
}

QString GeoZone::description() const {
    QString s;
    QDebug(&s) << dictionary();
    return s;
}

QHash<QString, std::shared_ptr<GeoZone>> makeZones(const QVariantMap& items) {
    QHash<QString, std::shared_ptr<GeoZone>> zones;
    zones.reserve(items.size());
    for (const QVariant& value : items) {
        const QVariantMap item = value.toMap();
        auto zone = std::make_shared<GeoZone>(&item);
        // When two items carry the same key, the later in the map's key order replaces the
        // earlier.
        zones.insert(zone->key(), zone);
    }
    return zones;
}

} // namespace qv
