/*
 * Builds a repeatable tree of made-up places by recombining shipped ones through a single seeded
 * generator, so changing the number or order of draws alters the places that follow.
 */
#include "UserPlaces.h"

#include <QVariantList>

#include <random>

namespace bench {

QVariantMap userPlaceFile(const qv::Gazetteer& gazetteer, int count) {
    const QList<qv::LocationRef> shipped = gazetteer.locations();
    static const char* kFirstWords[] = {"North", "South", "East",  "West", "Upper", "Lower",
                                        "New",   "Old",   "Saint", "Port", "Lake",  "Mount"};
    std::mt19937 random(20261219u);
    const auto any = [&random](qsizetype n) {
        // The distribution includes both ends, hence n - 1; n must be at least 1, so the gazetteer
        // may not be empty.
        return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(random));
    };
    QVariantList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qv::GeoLocation& base = *shipped[any(shipped.size())];
        const QString a = shipped[any(shipped.size())]->name();
        const QString b = shipped[any(shipped.size())]->name();
        // Paris and London give "Pa" + "don", Padon; the minimum of 2 keeps "Ul" of Ulm, where
        // half would be one letter.
        QString name = a.left(std::max<qsizetype>(2, a.size() / 2)) + b.mid(b.size() / 2).toLower();
        if (any(5) == 0)
            name = QLatin1String(kFirstWords[any(std::size(kFirstWords))]) + u' ' + name;
        QVariantMap item;
        item.insert("LocationID", QStringLiteral("U%1").arg(i + 1));
        item.insert("City", name);
        item.insert("Region", base.region());
        item.insert("Latitude", base.latitude());
        item.insert("Longitude", base.longitude());
        item.insert("Airport", QString());
        item.insert("Weather", QString());
        item.insert("ZoneID", base.zoneKey());
        items.append(item);
    }
    QVariantMap tree;
    // Matches the number in the last LocationID, since these start at U1.
    tree.insert("Increment", qint64(count));
    tree.insert("LocationItems", items);
    return tree;
}

} // namespace bench
