/*
 * Runs a Gazetteer against real files and checks which places it lists and what it leaves on disk.
 * The fixture holds the shared state: the resource files, the installed folder and the defaults
 * with the selected keys. A test prepares these before open, which reads them and brings the
 * installed files up to date; it may then change places in memory and save them with
 * writeLocations. A second open, or a direct look at the files, shows what has reached the disk.
 */
#include "PlacesFixture.h"

#include "platform/PropertyList.h"
#include "support/FullDisk.h"
#include "support/InChild.h"
#include "support/SpecialFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <iterator>

using namespace qv;

namespace {

QVariantMap readInstalled(const PlacesFixture& f, const char* name) {
    return plist::readFile(f.installed() + "/" + name)->toMap();
}

QStringList keys(const Gazetteer& g) {
    QStringList out;
    for (const LocationRef& p : g.locations())
        out << p->key();
    return out;
}

// Googletest makes a new object for each test and runs SetUp before the body. A test that alters
// corePlaces afterwards has to call writeResources again before open, or the files still hold the
// places set here.
class Store : public ::testing::Test {
  protected:
    void SetUp() override {
        f.corePlaces = {f.place("1", "Alpha", "ZZ/Earth"), f.place("2", "Beta", "ZZ/Earth")};
        f.userPlaces = {f.place("U7", "Mine", "ZZ/Earth")};
        f.writeResources(5);
    }
    PlacesFixture f;
};

} // namespace

TEST_F(Store, FirstLaunchInstallsBothFilesAndListsCoreThenUser) {
    Gazetteer& g = f.open();
    EXPECT_TRUE(QFile::exists(f.installed() + "/com.lomarvik.locations.core.plist"));
    EXPECT_TRUE(QFile::exists(f.installed() + "/com.lomarvik.locations.user.plist"));
    EXPECT_EQ(keys(g), (QStringList{"1", "2", "U7"}));
    EXPECT_EQ(g.places()->rowCount(), 3);
    EXPECT_TRUE(g.zones().contains("ZZ/Earth"));
}

TEST_F(Store, CoreFileReplacedOnlyByAHigherVersion) {
    // Against the resource's version 5, a stored 4 is lower and gives way, while 5 is equal and
    // stays. A file without a version gives way too. A version stored as text is compared as a
    // number: "4" gives way, "7" stays.
    struct Case {
        QVariant installedVersion;
        bool replaced;
    } const cases[] = {{qint64(4), true},
                       {qint64(5), false},
                       {QVariant(), true},
                       {QString("4"), true},
                       {QString("7"), false}};
    for (const Case& c : cases) {
        QDir().mkpath(f.installed());
        // No resource here has the key 9, so the first key tells which file was read: 1 after a
        // replacement, 9 if the installed file stayed.
        QVariantMap installed{{"LocationItems", QVariantList{f.place("9", "Old", "ZZ/Earth")}}};
        if (c.installedVersion.isValid()) installed.insert("Version", c.installedVersion);
        plist::writeFile(f.installed() + "/com.lomarvik.locations.core.plist", installed);
        Gazetteer& g = f.open();
        EXPECT_EQ(keys(g).first(), c.replaced ? "1" : "9")
            << c.installedVersion.toString().toStdString();
    }
}

TEST_F(Store, AddRemoveUpdateKeepFilesInStep) {
    Gazetteer& g = f.open();
    QSignalSpy inserted(g.places(), &QAbstractItemModel::rowsInserted);
    const LocationRef added = GeoLocation::create(&g);
    added->setName("New");
    g.addLocation(added);
    // The number comes from a running count and not from the keys in use: U7 is already listed,
    // yet the first place added gets U1 and the second U2. The count is saved as Increment, hence
    // the 2 read from the user file further down.
    EXPECT_EQ(added->key(), "U1");
    EXPECT_EQ(g.locations().last(), added);
    EXPECT_EQ(inserted.count(), 1);
    const LocationRef second = GeoLocation::create(&g);
    g.addLocation(second);
    EXPECT_EQ(second->key(), "U2");

    QStringList removed, updated;
    // The observer is the context of both connections and is declared after the two lists, so it
    // is destroyed first and its lambdas are disconnected before the lists they refer to go away.
    QObject observer;
    QObject::connect(&g, &Gazetteer::locationRemoved, &observer, [&](const QString& key) {
        removed << key;
        EXPECT_FALSE(keys(g).contains(key)); // already gone from the list
    });
    QObject::connect(&g, &Gazetteer::locationUpdated, &observer,
                     [&](const QString& key) { updated << key; });

    g.removeLocation(g.locationForKey("2"));
    const LocationRef alpha = g.locationForKey("1");
    alpha->setName("Alpha Prime");
    g.updateLocation(alpha);
    // This place was not added to the list. Updating it still sends locationUpdated with its key,
    // but does not list it: the reopened files show no such key.
    const LocationRef stranger = GeoLocation::create(&g);
    stranger->setKey("nowhere");
    g.updateLocation(stranger);
    EXPECT_EQ(removed, QStringList{"2"});
    EXPECT_EQ(updated, (QStringList{"1", "nowhere"}));

    // Selected in the order U7, 1 but stored as 1, U7: the saved keys follow the list of places,
    // not the order of selection.
    g.locationForKey("U7")->setSelected(true);
    g.locationForKey("1")->setSelected(true);
    ASSERT_TRUE(g.writeLocations());
    EXPECT_EQ(f.defaults->arrayForKey("GazetteerSelectedItems"), (QVariantList{"1", "U7"}));
    EXPECT_EQ(readInstalled(f, "com.lomarvik.locations.user.plist").value("Increment").toLongLong(),
              2);

    // The core file now holds what the save wrote, and the resource's version is no higher, so it
    // is not replaced. Place 2, still in the resource, therefore does not come back.
    Gazetteer& again = f.open();
    // The updated core place moved to the end of the core list; user places follow.
    EXPECT_EQ(keys(again), (QStringList{"1", "U7", "U1", "U2"}));
    EXPECT_EQ(again.locationForKey("1")->name(), "Alpha Prime");
    EXPECT_TRUE(again.locationForKey("1")->selected());
    EXPECT_TRUE(again.locationForKey("U7")->selected());
    EXPECT_FALSE(again.locationForKey("U1")->selected());
}

// Places by identifier: the first of equal ones, none of the list for an unknown one, an edited
// identifier followed at once; alike for the first lookups (a scan) and the later ones (a table).
TEST_F(Store, PlacesAreFoundByIdentifierAlikeBeforeAndAfterTheirTableIsBuilt) {
    f.corePlaces = {f.place("1", "Alpha", "ZZ/Earth"), f.place("2", "Beta", "ZZ/Earth"),
                    f.place("1", "Second", "ZZ/Earth")};
    f.writeResources(5);
    Gazetteer& g = f.open();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(g.locationForKey("1")->name(), "Alpha");
        EXPECT_EQ(g.locationForKey("2")->name(), "Beta");
        EXPECT_FALSE(g.locations().contains(g.locationForKey("3")));
        const LocationRef alpha = g.locationForKey("1");
        // With Alpha renamed to 9, key 1 falls to the next place that has it, Second. The key is
        // set straight on the place, without updateLocation, and the lookups must still follow.
        // Setting it back to 1 restores the state the next round starts from.
        alpha->setKey("9");
        EXPECT_EQ(g.locationForKey("1")->name(), "Second");
        EXPECT_EQ(g.locationForKey("9")->name(), "Alpha");
        alpha->setKey("1");
    }
}

TEST_F(Store, ItemWithExtraKeysSurvivesRemovalOnDisk) {
    QVariantMap odd = f.place("3", "Odd", "ZZ/Earth");
    // The extra key keeps the item in the file: removal takes the place out of the list at once,
    // but after the save and a new open, key 3 is listed again.
    odd.insert("Extra", "kept");
    f.corePlaces.append(odd);
    f.writeResources(5);
    Gazetteer& g = f.open();
    g.removeLocation(g.locationForKey("3"));
    EXPECT_FALSE(keys(g).contains("3"));
    g.writeLocations();
    EXPECT_TRUE(keys(f.open()).contains("3"));
}

// The other names and the capital's mark of a core place stay in its item when the place is
// updated and the files are written and read again; removing the place removes its item.
TEST_F(Store, TheSearchsTextsStayWithTheirPlaceInTheFiles) {
    QVariantMap capital = f.place("3", "Capital", "ZZ/Earth");
    capital.insert("OtherNames", "Old Name; Local Name");
    capital.insert("Capital", "1");
    f.corePlaces.append(capital);
    f.writeResources(5);
    Gazetteer& g = f.open();
    const LocationRef place = g.locationForKey("3");
    place->setName("Renamed");
    g.updateLocation(place);
    ASSERT_TRUE(g.writeLocations());
    const QVariantList items =
        readInstalled(f, kCorePlacesFileName).value("LocationItems").toList();
    ASSERT_EQ(items.size(), 3);
    const QVariantMap written = items.last().toMap();
    EXPECT_EQ(written.value("City"), "Renamed");
    EXPECT_EQ(written.value("OtherNames"), "Old Name; Local Name");
    EXPECT_EQ(written.value("Capital"), "1");
    EXPECT_FALSE(items.first().toMap().contains("OtherNames"));
    EXPECT_FALSE(items.first().toMap().contains("Capital"));

    Gazetteer& again = f.open();
    EXPECT_EQ(again.locationForKey("3")->otherNames(), "Old Name; Local Name");
    EXPECT_TRUE(again.locationForKey("3")->isCapital());
    // Unlike the item with the key Extra above, one with these two texts is taken out of the file,
    // which leaves the three places from SetUp.
    again.removeLocation(again.locationForKey("3"));
    ASSERT_TRUE(again.writeLocations());
    EXPECT_EQ(keys(f.open()), (QStringList{"1", "2", "U7"}));
}

TEST_F(Store, DamagedInstalledFileIsKeptAsideNeverOverwritten) {
    QDir().mkpath(f.installed());
    const QString user = f.installed() + "/com.lomarvik.locations.user.plist";
    QFile file(user);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text stops inside the first item with nothing closed, so parsing fails. Its last bytes
    // serve below to recognise the file kept aside.
    file.write("<?xml version=\"1.0\"?><plist><dict><key>LocationItems</key><array><dict>");
    file.close();
    Gazetteer& g = f.open();
    EXPECT_EQ(keys(g), (QStringList{"1", "2", "U7"})); // went on with the resource's places
    ASSERT_TRUE(g.writeLocations());
    const QStringList aside = QDir(f.installed()).entryList({"*.user.plist.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(f.installed() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().endsWith("<array><dict>"));
}

TEST_F(Store, FailedWritesAreReported) {
    Gazetteer& g = f.open();
    // A folder where the file should be makes the atomic write fail.
    QFile::remove(f.installed() + "/com.lomarvik.locations.core.plist");
    QDir().mkpath(f.installed() + "/com.lomarvik.locations.core.plist");
    EXPECT_FALSE(g.writeLocations());
}

TEST_F(Store, FavouritesStoredTwiceOrUnknownAreHarmless) {
    // The stored keys are read at open, so they are set before it. Key 2 stands twice but selects
    // one place, and the save stores it once.
    f.defaults->setObject("GazetteerSelectedItems", QVariantList{"2", "2", "nothing"});
    Gazetteer& g = f.open();
    EXPECT_TRUE(g.locationForKey("2")->selected());
    EXPECT_FALSE(g.locationForKey("1")->selected());
    g.writeLocations();
    // One that names no place is kept, after the places' own.
    EXPECT_EQ(f.defaults->arrayForKey("GazetteerSelectedItems"), (QVariantList{"2", "nothing"}));
}

TEST_F(Store, OnlyAReadableNewerResourceReplacesTheCoreFile) {
    const QString resource = f.resources() + "/com.lomarvik.locations.core.plist";
    // A map is written in the order of its keys, so Version follows LocationItems and stands last.
    // In the case with Zone, which sorts after it, Version is no longer at the end.
    const QByteArray good =
        plist::toXml(QVariantMap{{"LocationItems", QVariantList{f.place("1", "Alpha", "ZZ/Earth")}},
                                 {"Version", qint64(9)}});
    // Each resource claims version 9 against the installed 5. First key 9 means the installed file
    // stayed, 1 that the resource took its place; the key 9 has nothing to do with the version 9.
    // In the damaged case the added dict is not closed, which makes the document malformed.
    struct Case {
        const char* what;
        QByteArray resource;
        QString firstKey;
    } const cases[] = {
        // Its version stands at its end, but what comes before is damaged.
        {"damaged", QByteArray(good).replace("<dict>\n\t\t\t<key>", "<dict><dict><key>"), "9"},
        // The version between other keys is found by the full parse.
        {"version inside",
         plist::toXml(QVariantMap{{"LocationItems", QVariantList{f.place("1", "A", "ZZ/Earth")}},
                                  {"Version", qint64(9)},
                                  {"Zone", "x"}}),
         "1"},
        {"version last", good, "1"},
    };
    for (const Case& c : cases) {
        QDir().mkpath(f.installed());
        plist::writeFile(
            f.installed() + "/com.lomarvik.locations.core.plist",
            QVariantMap{{"LocationItems", QVariantList{f.place("9", "Old", "ZZ/Earth")}},
                        {"Version", qint64(5)}});
        QFile file(resource);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.resource);
        file.close();
        EXPECT_EQ(keys(f.open()).first(), c.firstKey) << c.what;
    }
}

TEST_F(Store, AFullDiskKeepsBothPlaceFilesAsTheyWere) {
    Gazetteer& g = f.open();
    g.writeLocations();
    const QStringList names{"com.lomarvik.locations.core.plist",
                            "com.lomarvik.locations.user.plist"};
    QList<QByteArray> before;
    for (const QString& name : names) {
        QFile file(f.installed() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        before << file.readAll();
    }
    for (int i = 0; i < 50; ++i)
        g.addLocation(GeoLocation::create(&g));
    {
        FullDisk full(512);
        EXPECT_FALSE(g.writeLocations());
    }
    for (int i = 0; i < names.size(); ++i) {
        QFile file(f.installed() + "/" + names[i]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before[i]) << names[i].toStdString();
    }
    // Hidden files are listed too, so a temporary file left by the failed save would show up. The
    // lists compare in order, which works as entryList sorts by name and core comes before user.
    EXPECT_EQ(QDir(f.installed()).entryList(QDir::Files | QDir::Hidden), names);
}

TEST_F(Store, DeeplyNestedPlaceFilesAreKeptAside) {
    for (const char* name :
         {"com.lomarvik.locations.core.plist", "com.lomarvik.locations.user.plist"}) {
        QDir(f.installed()).removeRecursively();
        QDir().mkpath(f.installed());
        QFile file(f.installed() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each of the 100000 arrays is closed again, so the tags balance and it is the depth that
        // is put to the test. Reading it by plain recursion would take a stack frame per level.
        file.write("<plist><dict><key>LocationItems</key>" +
                   QByteArray("<array>").repeated(100000) +
                   QByteArray("</array>").repeated(100000) + "</dict></plist>");
        file.close();
        EXPECT_EQ(keys(f.open()), (QStringList{"1", "2", "U7"})) << name;
        EXPECT_EQ(QDir(f.installed()).entryList({QString(name) + ".damaged-*"}).size(), 1) << name;
    }
}

TEST_F(Store, PlacesOffTheGlobeAreLeftOutAndTheFileKept) {
    struct Case {
        QVariant latitude, longitude;
    };
    // Latitudes must lie from -90 to 90 and longitudes from -180 to 180. So 91 and -90.5 fail, as
    // does 1e308, a finite number far out of range. The last case has no longitude value. The
    // limits themselves are allowed, which the place U8 at -90 and 180 checks.
    const Case bad[] = {
        {"nan-as-real", "1"}, {"abc", "1"},   {"91", "1"},     {"-90.5", "1"},
        {"1e308", "1"},       {"1", "200 E"}, {"1", "-180.1"}, {"1", QVariant()},
    };
    QVariantList user{f.place("U7", "Mine", "ZZ/Earth")};
    QVariantMap edge = f.place("U8", "Pole", "ZZ/Earth");
    edge["Latitude"] = "-90";
    edge["Longitude"] = "180";
    user.append(edge);
    for (int i = 0; i < int(std::size(bad)); ++i) {
        QVariantMap p = f.place(QString("B%1").arg(i), "Bad", "ZZ/Earth");
        p["Latitude"] = bad[i].latitude;
        p["Longitude"] = bad[i].longitude;
        user.append(p);
    }
    QDir().mkpath(f.installed());
    const QString path = f.installed() + "/com.lomarvik.locations.user.plist";
    // A real that is not a number, as another writer may store it.
    QByteArray before = plist::toXml(QVariantMap{{"LocationItems", user}, {"Increment", 9}});
    before.replace("<string>nan-as-real</string>", "<real>nan</real>");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    Gazetteer& g = f.open();
    EXPECT_EQ(keys(g), (QStringList{"1", "2", "U7", "U8"}));
    // The file as it was, kept aside; the installed one holds what could be read.
    const QStringList aside = QDir(f.installed()).entryList({"*.user.plist.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(f.installed() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    const QVariantMap installed = readInstalled(f, "com.lomarvik.locations.user.plist");
    // Of the ten stored items, U7 and U8 are left and B0 to B7 dropped. Increment stays 9 through
    // the rewriting, so the count for new keys is not lost.
    EXPECT_EQ(installed["LocationItems"].toList().size(), 2);
    EXPECT_EQ(installed["Increment"].toLongLong(), 9);
    // Read again, nothing more is refused or kept aside.
    f.open();
    EXPECT_EQ(QDir(f.installed()).entryList({"*.damaged-*"}).size(), 1);
}

TEST_F(Store, APipeInPlaceOfAPlaceFileIsKeptAsideWithoutWaiting) {
    for (const char* name :
         {"com.lomarvik.locations.core.plist", "com.lomarvik.locations.user.plist"}) {
        QDir(f.installed()).removeRecursively();
        QDir().mkpath(f.installed());
        const QString path = f.installed() + "/" + name;
        ASSERT_TRUE(makeSpecialFile(path, SpecialFile::NamedPipe));
        // In a child: a blocking open of the pipe would wait there for ever.
        const std::optional<int> result = resultInChild([&] {
            Gazetteer& g = f.open();
            return keys(g) == QStringList{"1", "2", "U7"} && g.writeLocations() ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << name;
        EXPECT_EQ(fileKind(path), S_IFREG) << name;
        // QDir::System is needed because entryList does not list a pipe among the regular files.
        // Finding a pipe under the new name shows that it was moved there, not read and copied.
        const QStringList aside =
            QDir(f.installed()).entryList({QString(name) + ".damaged-*"}, QDir::System);
        ASSERT_EQ(aside.size(), 1) << name;
        EXPECT_EQ(fileKind(f.installed() + "/" + aside.first()), S_IFIFO) << name;
    }
}

TEST_F(Store, TheStartRemovesTemporaryFilesOfAnInterruptedSave) {
    QDir().mkpath(f.installed());
    // As an older version named them: no process id, so only their age tells.
    const QString leftover = f.installed() + "/com.lomarvik.locations.user.plist.new-1dzq8f";
    QFile file(leftover);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><plist><dict><key>LocationItems</key><array>");
    // The text has to reach the file before the time is set, since a buffered write at close would
    // set the modification time to now again.
    file.flush();
    file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                     QFileDevice::FileModificationTime);
    file.close();
    f.open();
    EXPECT_FALSE(QFile::exists(leftover));
}

TEST_F(Store, WithoutAFolderThePlacesAreReadFromTheResourcesAndNothingIsWritten) {
    // What a run without a home folder gets.
    Gazetteer g(Gazetteer::Files{QString(), f.resources(), f.defaults.get()});
    EXPECT_EQ(keys(g), (QStringList{"1", "2", "U7"}));
    // Places can be listed without a folder, but a save has nowhere to go and must say so.
    EXPECT_FALSE(g.writeLocations());
    EXPECT_FALSE(QFileInfo::exists(f.installed()));
}
