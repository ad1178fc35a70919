/*
 * Checks single places: the names built from an item and its time zone, the reading and writing
 * back of the item's values, the parsing of coordinates, and use from two threads. Places are made
 * from a map, with or without a Gazetteer, or come from lookups of unknown keys. A place made from
 * an item of known keys with text values has to give back an equal dictionary.
 */
#include "PlacesFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace qv;

TEST(GeoLocation, NamesAndCountries) {
    PlacesFixture f;
    f.zones.append(f.zone("Europe/Paris", "+01:00", "", "", "", "France"));
    f.zones.append(f.zone("X/Short", "+01:00", "", "", "", "F"));
    f.writeResources();
    Gazetteer& g = f.open();
    struct Case {
        const char* region;
        const char* zone;
        const char* longName;
        const char* mediumName;
    } const cases[] = {
        {"", "Europe/Paris", "Paris, France", "Paris"},
        {"I", "Europe/Paris", "Paris, France", "Paris"},
        {"Ile-de-France", "Europe/Paris", "Paris, Ile-de-France, France", "Paris, Ile-de-France"},
        {"Ile-de-France", "No/Zone", "Paris, Ile-de-France", "Paris, Ile-de-France"},
        {"", "X/Short", "Paris", "Paris"},
    };
    for (const Case& c : cases) {
        const QVariantMap item = f.place("1", "Paris", c.zone, c.region);
        GeoLocation p(&g, &item);
        EXPECT_EQ(p.longName(), c.longName);
        EXPECT_EQ(p.mediumName(), c.mediumName);
    }
    // Each lookup of an unknown key makes its own default place: the pointers differ and the
    // contents are equal.
    const LocationRef a = g.locationForKey("no such place");
    const LocationRef b = g.locationForKey("no such place");
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->dictionary(), b->dictionary());
    EXPECT_EQ(a->longName(), QString::fromUtf8("Default Location, 0\u00B0N 0\u00B0E, Earth"));
    // The default place keeps the identifier asked for, so that it is stored back as it was.
    EXPECT_EQ(a->key(), "no such place");
    EXPECT_EQ(g.locationForKey("")->key(), "0");
    EXPECT_EQ(a->zoneKey(), "ZZ/Earth");
    EXPECT_FALSE(a->selected());
}

TEST(GeoLocation, DictionaryRoundTripsAndPropertiesRead) {
    PlacesFixture f;
    const QVariantMap item = f.place("42", "Zürich", "ZZ/Earth", "ZH");
    GeoLocation p(nullptr, &item);
    EXPECT_EQ(p.dictionary(), item);
    EXPECT_EQ(p.name(), QString::fromUtf8("Zürich"));
    EXPECT_FALSE(p.selected());
    EXPECT_DOUBLE_EQ(p.latitudeDegrees(), 10.5);
    EXPECT_DOUBLE_EQ(p.longitudeDegrees(), -20.25);

    QString text = "Bern";
    p.setName(text);
    text[0] = u'X';
    EXPECT_EQ(p.name(), "Bern");

    QSignalSpy spy(&p, &GeoLocation::latitudeChanged);
    // The second call sets the value already there, so it sends no signal and the count stays at
    // 1.
    p.setLatitude("46.95");
    p.setLatitude("46.95");
    EXPECT_EQ(spy.count(), 1);

    // Leading blanks are skipped and the number ends at the first character that does not fit, so
    // 12.5abc gives 12.5. Text without a number gives 0, as does 1e-400, which is too small for a
    // double; 1e400 is too large and gives infinity.
    for (const auto& [text, value] :
         std::initializer_list<std::pair<const char*, double>>{{"12.5abc", 12.5},
                                                               {"  -7", -7},
                                                               {"abc", 0},
                                                               {"", 0},
                                                               {"1e2", 100},
                                                               {".5", 0.5},
                                                               {"1e-400", 0},
                                                               {"1e400", HUGE_VAL},
                                                               {"-1e400x", -HUGE_VAL}})
        EXPECT_DOUBLE_EQ(leadingDouble(text), value) << text;
}

// The other names and the capital's mark are kept as the item has them, through edits; an item
// without them gets none.
TEST(GeoLocation, TheSearchsTextsAreKeptWhereTheItemHasThem) {
    PlacesFixture f;
    QVariantMap item = f.place("42", "Munich", "ZZ/Earth", "Bavaria");
    item.insert("OtherNames", QString::fromUtf8("München; Muenchen"));
    item.insert("Capital", "1");
    GeoLocation p(nullptr, &item);
    EXPECT_EQ(p.otherNames(), QString::fromUtf8("München; Muenchen"));
    EXPECT_TRUE(p.isCapital());
    EXPECT_EQ(p.dictionary(), item);
    p.setName("Monaco di Baviera");
    item.insert("City", "Monaco di Baviera");
    EXPECT_EQ(p.dictionary(), item);

    const struct {
        QVariant capital;
        bool isCapital;
        bool kept;
    } cases[] = {{"0", false, true},
                 {"", false, true},
                 {QVariant(), false, false},
                 {qint64(1), false, false}}; // a value no text: not ours to write back
    for (const auto& c : cases) {
        QVariantMap other = f.place("7", "Other", "ZZ/Earth");
        if (c.capital.isValid()) other.insert("Capital", c.capital);
        const GeoLocation q(nullptr, &other);
        EXPECT_EQ(q.isCapital(), c.isCapital) << c.capital.toString().toStdString();
        EXPECT_EQ(q.dictionary().contains("Capital"), c.kept) << c.capital.toString().toStdString();
        EXPECT_FALSE(q.dictionary().contains("OtherNames"));
    }
}

// A coordinate too large for a double is refused in a place file, never read as 0 degrees.
TEST(GeoLocation, ACoordinateBeyondTheDoublesIsAFault) {
    const QString digits = "1" + QString(400, '0');
    for (const QString& latitude : {QString("1e400"), QString("-1e400"), digits}) {
        SCOPED_TRACE(latitude.left(10).toStdString());
        const QVariantMap item{{"Latitude", latitude}, {"Longitude", "0"}};
        EXPECT_TRUE(coordinateFault(item).contains("is not a number from -90 to 90"));
    }
    // Too small for a double, this latitude becomes 0, which lies in the range, so the fault text
    // is empty.
    EXPECT_EQ(coordinateFault(QVariantMap{{"Latitude", "1e-400"}, {"Longitude", "0"}}), "");
}

TEST(GeoLocation, CoordinatesReadWholeWhileAnotherThreadWrites) {
    GeoLocation p(nullptr, nullptr);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop) {
            const QString lat = p.latitude();
            ASSERT_TRUE(lat == "0" || lat == "11.111111" || lat == "-22.22222222")
                << lat.toStdString();
        }
    });
    // The two texts differ in length and in their digits, so a mixture of them would match none of
    // the three values the reader accepts; 0 is the value before the first write.
    for (int i = 0; i < 20000; ++i)
        p.setLatitude(i % 2 ? "11.111111" : "-22.22222222");
    // The reader runs until this is set, so it comes before join, which would otherwise wait for
    // ever.
    stop = true;
    reader.join();
}

TEST(GeoLocation, LastHolderOnAnotherThreadLeavesTheDeletionToTheOwningThread) {
    LocationRef place = GeoLocation::create(nullptr);
    bool destroyed = false;
    QThread* destroyedOn = nullptr;
    // Connected without a context object, the lambda runs on the thread that destroys the place,
    // so currentThread names that thread.
    QObject::connect(place.get(), &QObject::destroyed, [&] {
        destroyed = true;
        destroyedOn = QThread::currentThread();
    });
    std::thread([held = std::move(place)]() mutable { held.reset(); }).join();
    EXPECT_FALSE(destroyed);
    // No event loop runs in the test, so the posted deletion is carried out by this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(destroyedOn, QThread::currentThread());
}
