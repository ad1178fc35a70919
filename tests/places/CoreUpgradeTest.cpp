/*
 * Checks how an installed list of core places is brought up to a newer shipped one without losing
 * what the user changed. A digest recorded for each item as it was shipped tells an edited item
 * from an untouched one, and an item on record but no longer installed was removed by the user.
 * The first tests call the digest and the merge directly; the Upgrade fixture runs the whole path
 * through files, where opening a gazetteer compares versions, merges, rewrites the installed file
 * and leads dropped ids to their successors.
 */
#include "PlacesFixture.h"

#include "places/PlaceHistory.h"
#include "platform/PropertyList.h"
#include "support/LogRecorder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Reads the ids in file order, which the tests compare as well as the ids themselves.
QStringList idsOf(const QVariantList& items) {
    QStringList out;
    for (const QVariant& item : items)
        out << item.toMap().value("LocationID").toString();
    return out;
}

QStringList keys(const Gazetteer& g) {
    QStringList out;
    for (const LocationRef& p : g.locations())
        out << p->key();
    return out;
}

// The item comes by value, so the caller's original stays as shipped and can still give its
// digest.
QVariantMap renamed(QVariantMap item, const QString& city) {
    item.insert("City", city);
    return item;
}

// Gives id to digest, the form in which the history file holds one released version.
QVariantMap digestsOf(const QVariantList& items) {
    QVariantMap out;
    for (const QVariant& item : items)
        out.insert(item.toMap().value("LocationID").toString(), placeItemDigest(item.toMap()));
    return out;
}

} // namespace

// The expected digests were made by Python's hashlib from the same rule.
TEST(CoreUpgrade, DigestOfAnItem) {
    const struct {
        QVariantMap item;
        const char* digest;
    } cases[] = {
        {{{"LocationID", "1"},
          {"City", QString::fromUtf8("Zürich")},
          {"Region", ""},
          {"Latitude", "47.36667"},
          {"Longitude", "8.55"},
          {"Airport", "ZRH"},
          {"Weather", "LSZH"},
          {"ZoneID", "Europe/Zurich"}},
         "8c7985280879ace96d81bb7d04e70380"},
        // Keys in the order of their UTF-8 bytes, a key beyond ASCII last.
        {{{"b", "x"}, {"a", "y"}, {QString::fromUtf8("Ä"), "z"}},
         "d7d6afcd69c8115cd24f0b95ce18dd4b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeItemDigest(c.item), QLatin1String(c.digest));
    // A value that is no text never matches the text it would print as.
    QVariantMap number = cases[0].item;
    number.insert("Latitude", 47.36667);
    EXPECT_NE(placeItemDigest(number), placeItemDigest(cases[0].item));
}

// Every kind of item at once: unedited, edited, removed, dropped unedited, dropped edited, new.
TEST(CoreUpgrade, NewerItemsKeepTheUsersChanges) {
    // What should become of each item follows from three lists: the digests of what was shipped,
    // what is installed, and what is newer. Item 6 is in neither of the first two and is simply
    // added.
    PlacesFixture f;
    const QVariantMap kept = f.place("1", "Kept", "ZZ/Earth");
    const QVariantMap edited = f.place("2", "Edited", "ZZ/Earth");
    const QVariantMap removed = f.place("3", "Removed", "ZZ/Earth");
    const QVariantMap dropped = f.place("4", "Dropped", "ZZ/Earth");
    const QVariantMap droppedEdited = f.place("5", "Gone", "ZZ/Earth");
    const QVariantMap shippedItems[] = {kept, edited, removed, dropped, droppedEdited};
    QHash<QString, QString> shipped;
    for (const QVariantMap& item : shippedItems)
        shipped.insert(item.value("LocationID").toString(), placeItemDigest(item));
    // The user renamed 2 and 5 (an update moves the item to the end) and removed 3.
    const QVariantList installed{kept, dropped, renamed(edited, "Mine"),
                                 renamed(droppedEdited, "Still mine")};
    const QVariantList newer{renamed(kept, "Kept anew"), renamed(edited, "Edited anew"),
                             renamed(removed, "Removed anew"), f.place("6", "New", "ZZ/Earth")};

    // The result follows the newer list's order, so the edited 2 returns to second place although
    // it was installed third. The edited 5, which the newer list lacks, comes after all of these.
    const CoreUpgrade up = upgradeCoreItems(installed, shipped, newer);
    EXPECT_EQ(up.items, (QVariantList{renamed(kept, "Kept anew"), renamed(edited, "Mine"),
                                      f.place("6", "New", "ZZ/Earth"),
                                      renamed(droppedEdited, "Still mine")}));
    EXPECT_EQ(up.keptEdits, 1);
    EXPECT_EQ(up.keptRemovals, 1);
    EXPECT_EQ(up.keptDropped, 1);
    // Only 4 is really gone, so its old name is handed back for messages about it; 5 was dropped
    // from the newer list but kept.
    EXPECT_EQ(up.droppedNames, (QHash<QString, QString>{{"4", "Dropped"}}));
}

// SetUp() lays out the resources of Version 2. A test must still call writeHistory() and install()
// as it needs before open(), because the upgrade takes place while the gazetteer is opened.
class Upgrade : public ::testing::Test {
  protected:
    void SetUp() override {
        v1 = {f.place("1", "One", "ZZ/Earth"), f.place("2", "Two", "ZZ/Earth"),
              f.place("3", "Three", "ZZ/Earth"), f.place("4", "Four", "ZZ/Earth")};
        // Version 2 drops 3 (its successor is 1) and 4 (successor 2), and adds 5.
        f.corePlaces = {renamed(v1[0].toMap(), "One anew"), v1[1],
                        f.place("5", "Five", "ZZ/Earth")};
        f.writeResources(2);
    }
    // The released digests are keyed by version number as text, then by place id.
    void writeHistory(const QVariantMap& released) {
        plist::writeFile(f.resources() + "/com.lomarvik.locations.history.plist",
                         QVariantMap{{"Successors", QVariantMap{{"3", "1"}, {"4", "2"}}},
                                     {"Released", released}});
    }
    void install(const QVariantList& items, qint64 version) {
        QDir().mkpath(f.installed());
        plist::writeFile(f.installed() + "/com.lomarvik.locations.core.plist",
                         QVariantMap{{"Version", version}, {"LocationItems", items}});
    }
    PlacesFixture f;
    QVariantList v1;
};

TEST_F(Upgrade, EditsAndRemovalsSurviveAndDroppedIdsFollowTheirSuccessors) {
    writeHistory({{"1", digestsOf(v1)}, {"2", digestsOf(f.corePlaces)}});
    // The user removed 2 and renamed 4, which Version 2 drops.
    install({v1[0], v1[2], renamed(v1[3].toMap(), "My four")}, 1);
    f.defaults->setObject("GazetteerSelectedItems", QVariantList{"3", "nowhere", "4"});
    LogRecorder log;
    Gazetteer& g = f.open();
    EXPECT_EQ(keys(g), (QStringList{"1", "5", "4"}));
    EXPECT_EQ(g.locationForKey("1")->name(), "One anew");
    EXPECT_EQ(g.locationForKey("4")->name(), "My four"); // not its successor
    // A removed place is not brought back: asking for it gives the name of an empty location,
    // though the key asked for is kept.
    EXPECT_EQ(g.locationForKey("2")->name(), GeoLocation(nullptr, nullptr).name());
    EXPECT_EQ(g.locationForKey("2")->key(), "2");
    // Asked for twice, the dropped id gives the very same object as its successor, and the log
    // below may mention the change only once.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(g.locationForKey("3").get(), g.locationForKey("1").get());
    EXPECT_EQ(log.containing("the place 3 (Three) is now 1 (One anew)").size(), 1)
        << log.messages().join('\n').toStdString();
    EXPECT_EQ(log.containing("from Version 1 to 2").size(), 1);

    // Read before writeLocations(), so opening alone must have saved the merged list and its new
    // version.
    const QVariantMap installed =
        plist::readFile(f.installed() + "/com.lomarvik.locations.core.plist")->toMap();
    EXPECT_EQ(installed.value("Version").toLongLong(), 2);
    EXPECT_EQ(idsOf(installed.value("LocationItems").toList()), (QStringList{"1", "5", "4"}));
    g.writeLocations();
    // The selected 3 is saved as its successor 1, 4 stays because its edited item was kept, and
    // the unknown key is not lost but moves behind the known ones.
    EXPECT_EQ(f.defaults->arrayForKey("GazetteerSelectedItems"),
              (QVariantList{"1", "4", "nowhere"}));

    // The next start finds the file as it was left: nothing more to carry over.
    Gazetteer& again = f.open();
    EXPECT_EQ(keys(again), (QStringList{"1", "5", "4"}));
}

// Edits can only be told by comparing with what Version 1 shipped. With no history at all, or one
// that knows only Version 2, the renamed place can't be recognized as edited and gives way to the
// shipped list.
TEST_F(Upgrade, WithoutARecordOfTheInstalledVersionTheFileIsReplacedWhole) {
    const QVariantList edited{renamed(v1[0].toMap(), "Mine")};
    for (const bool withHistory : {false, true}) {
        SCOPED_TRACE(withHistory);
        QFile::remove(f.resources() + "/com.lomarvik.locations.history.plist");
        if (withHistory) writeHistory({{"2", digestsOf(f.corePlaces)}});
        // Needed in each pass, as the opening in the pass before has already replaced the
        // installed file.
        install(edited, 1);
        LogRecorder log;
        Gazetteer& g = f.open();
        EXPECT_EQ(keys(g), (QStringList{"1", "2", "5"}));
        EXPECT_EQ(g.locationForKey("1")->name(), "One anew");
        EXPECT_EQ(log.containing("no record of what Version 1").size(), 1);
    }
}
