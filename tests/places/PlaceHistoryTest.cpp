#include "places/PlaceHistory.h"
#include "platform/PropertyList.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QVariantMap readResource(const char* name) {
    QString error;
    const auto root =
        qv::plist::readFile(QStringLiteral(QUORVANE_SOURCE_RESOURCES "/") + name, &error);
    EXPECT_TRUE(root) << name << ": " << error.toStdString();
    return root ? root->toMap() : QVariantMap();
}

struct ShippedHistory {
    QVariantMap core = readResource("com.lomarvik.locations.core.plist");
    QVariantMap history = readResource("com.lomarvik.locations.history.plist");
    QVariantMap successors = history.value("Successors").toMap();
    QVariantMap released = history.value("Released").toMap();
    QSet<QString> shipped = [this] {
        QSet<QString> out;
        for (const QVariant& item : core.value("LocationItems").toList())
            out.insert(item.toMap().value("LocationID").toString());
        return out;
    }();
};

} // namespace

// Every identifier any core file shipped still leads to a shipped place: its own, or the one its
// successor names, so an upgrade never leaves a stored clock on the default place.
TEST(PlaceHistory, EveryReleasedIdentifierLeadsToAShippedPlace) {
    const ShippedHistory h;
    ASSERT_FALSE(h.shipped.isEmpty());
    const int version = h.core.value("Version").toInt();
    for (int v = 1; v <= version; ++v)
        EXPECT_TRUE(h.released.contains(QString::number(v))) << "version " << v;
    int earlier = 0;
    for (auto v = h.released.begin(); v != h.released.end(); ++v) {
        const QVariantMap digests = v.value().toMap();
        EXPECT_FALSE(digests.isEmpty()) << v.key().toStdString();
        for (auto it = digests.begin(); it != digests.end(); ++it) {
            if (h.shipped.contains(it.key())) continue;
            ++earlier;
            EXPECT_TRUE(h.successors.contains(it.key()))
                << it.key().toStdString() << " of version " << v.key().toStdString();
        }
    }
    EXPECT_GT(earlier, 0);
    for (auto it = h.successors.begin(); it != h.successors.end(); ++it) {
        EXPECT_FALSE(h.shipped.contains(it.key())) << it.key().toStdString();
        EXPECT_TRUE(h.shipped.contains(it.value().toString()))
            << it.key().toStdString() << " -> " << it.value().toString().toStdString();
    }
}

// The current version's digests are those of the shipped items, each worked out here again.
TEST(PlaceHistory, CurrentVersionsDigestsAreThoseOfTheShippedItems) {
    const ShippedHistory h;
    const QVariantMap digests = h.released.value(h.core.value("Version").toString()).toMap();
    for (const QVariant& value : h.core.value("LocationItems").toList()) {
        const QVariantMap item = value.toMap();
        const QString key = item.value("LocationID").toString();
        ASSERT_TRUE(digests.contains(key)) << key.toStdString();
        EXPECT_EQ(digests.value(key).toString(), qv::placeItemDigest(item)) << key.toStdString();
    }
    // Keys in byte order ("B" before "a"), values in UTF-8; by coreutils' sha256sum of
    // "B" 1F "Łódź" 1E "a" 1F "1" 1E.
    EXPECT_EQ(qv::placeItemDigest({{"a", "1"}, {"B", QString::fromUtf8("Łódź")}}),
              "e82a8d86a39020c79c1a24a978f1742f");
}

// A district, a second entry or a renumbered entry that a release shipped leads to the place a
// user meant by it: its city, the entry that stays, the city under its new identifier.
TEST(PlaceHistory, DroppedPlacesLeadToTheirCities) {
    const ShippedHistory h;
    const struct {
        const char* gone;
        const char* successor;
    } cases[] = {
        {"2422488", "2422465"}, // Camayenne: Conakry
        {"2646003", "4515"},    // Islington: London
        {"11777624", "4515"},   // Archway: London
        {"3173529", "3164603"}, // Mestre: Venice
        {"953781", "993800"},   // Soweto: Johannesburg
        {"1671467", "1668341"}, // Neihu: Taipei
        {"5110302", "6104"},    // Brooklyn: New York City
        {"3526683", "3530597"}, // Iztapalapa: Mexico City
        {"4333190", "4333177"}, // Metairie Terrace: Metairie
        {"8740017", "1271850"}, // Gadag-Betageri: Gadag
        {"2244799", "2244802"}, // Thiès Nones: Thiès
        {"1711082", "1711084"}, // Iligan City: Iligan
        {"6986104", "1915223"}, // Zhongshan, shipped once under its new GeoNames entry
    };
    for (const auto& c : cases) {
        EXPECT_EQ(h.successors.value(c.gone).toString(), c.successor) << c.gone;
        EXPECT_TRUE(h.shipped.contains(c.successor)) << c.successor;
    }
}
