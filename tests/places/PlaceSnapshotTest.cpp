// The core place file's snapshot: it gives back the tree it was made of, only for the file in
// the state it was made from, never when damaged or cut short; the gazetteer uses one that fits,
// reads the file past one that does not, and never writes a place file because of it.
#include "PlacesFixture.h"

#include "places/GazetteerPrefetch.h"
#include "places/PlaceSnapshot.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace qv;

namespace {

const QString kCore = "com.lomarvik.locations.core.plist";

FileStamp someStamp() {
    FileStamp s;
    s.device = 2049;
    s.inode = 123456;
    s.mode = 0100644;
    s.size = 1500000;
    s.modified = {1766000000, 123456789};
    s.changed = {1766000001, 987654321};
    return s;
}

// Every kind of value a property list holds, and texts that tell null from empty.
QVariantMap everyKind() {
    const QVariantMap item{{"City", QStringLiteral("Zürich \U0001F30D")},
                           {"Region", QString()},
                           {"Airport", QStringLiteral("")},
                           {"LocationID", "7"}};
    return {{"LocationItems", QVariantList{item, item, QVariantMap()}},
            {"Version", qint64(-3)},
            {"Big", qint64(Q_INT64_C(9007199254740993))},
            {"Real", 0.1},
            {"Yes", true},
            {"No", false},
            {"When", QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1766000000123), Qt::UTC)},
            {"Data", QByteArray("\0\1\2", 3)},
            {"Empty", QVariantList()}};
}

TEST(PlaceSnapshot, GivesBackTheTreeItWasMadeOf) {
    const QVariantMap tree = everyKind();
    const QByteArray bytes = encodePlaceSnapshot(tree, someStamp());
    ASSERT_FALSE(bytes.isEmpty());
    QString why;
    const std::optional<QVariant> back = decodePlaceSnapshot(bytes, someStamp(), &why);
    ASSERT_TRUE(back) << why.toStdString();
    EXPECT_EQ(back->typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(back->toMap(), tree);
    const QVariantMap item = back->toMap().value("LocationItems").toList().value(1).toMap();
    EXPECT_TRUE(item.value("Region").toString().isNull());
    EXPECT_FALSE(item.value("Airport").toString().isNull());
    EXPECT_EQ(back->toMap().value("Big").typeId(), QMetaType::LongLong);
}

TEST(PlaceSnapshot, AValueNoPropertyListHoldsMakesNone) {
    EXPECT_TRUE(encodePlaceSnapshot(QVariantMap{{"Point", QPoint(1, 2)}}, someStamp()).isEmpty());
}

TEST(PlaceSnapshot, OnlyTheStateOfTheFileItWasMadeFromFits) {
    const QByteArray bytes = encodePlaceSnapshot(everyKind(), someStamp());
    const std::function<void(FileStamp&)> changes[] = {
        [](FileStamp& s) { s.device += 1; },           [](FileStamp& s) { s.inode += 1; },
        [](FileStamp& s) { s.mode = 0100600; },        [](FileStamp& s) { s.size -= 1; },
        [](FileStamp& s) { s.modified.tv_nsec += 1; }, [](FileStamp& s) { s.changed.tv_sec += 1; },
    };
    for (const auto& change : changes) {
        FileStamp other = someStamp();
        change(other);
        QString why;
        EXPECT_FALSE(decodePlaceSnapshot(bytes, other, &why));
        EXPECT_EQ(why, "made from another state of the place file");
    }
}

TEST(PlaceSnapshot, DamagedOrCutShortIsNotUsed) {
    const QByteArray whole = encodePlaceSnapshot(everyKind(), someStamp());
    QList<QByteArray> broken;
    for (const qsizetype size : {qsizetype(0), qsizetype(7), qsizetype(60), qsizetype(103),
                                 whole.size() / 2, whole.size() - 1})
        broken.append(whole.left(size));
    broken.append(whole + '\0');
    for (const qsizetype at :
         {qsizetype(0), qsizetype(8), qsizetype(110), whole.size() / 2, whole.size() - 1}) {
        QByteArray flipped = whole;
        flipped[at] = char(flipped[at] ^ 0x10);
        broken.append(flipped);
    }
    for (const QByteArray& bytes : broken) {
        QString why;
        EXPECT_FALSE(decodePlaceSnapshot(bytes, someStamp(), &why)) << bytes.size();
        EXPECT_FALSE(why.isEmpty());
    }
}

// A date is read back only within the years a property list holds here; one beyond them (a
// crafted cache file) makes the snapshot unusable rather than overflow on its way to a date.
TEST(PlaceSnapshot, ADateBeyondTheHeldYearsIsNotRead) {
    for (const qint64 ms : {plist::kFirstDateMs, plist::kLastDateMs}) {
        const QVariantMap tree{{"When", QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)}};
        const auto back = decodePlaceSnapshot(encodePlaceSnapshot(tree, someStamp()), someStamp());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->toMap(), tree);
    }
    for (const qint64 ms :
         {plist::kFirstDateMs - 1, plist::kLastDateMs + 1, std::numeric_limits<qint64>::max() / 2,
          std::numeric_limits<qint64>::min() / 2}) {
        SCOPED_TRACE(ms);
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        const QByteArray bytes = encodePlaceSnapshot(QVariantMap{{"When", date}}, someStamp());
        if (bytes.isEmpty()) continue; // not even written
        QString why;
        EXPECT_FALSE(decodePlaceSnapshot(bytes, someStamp(), &why));
        EXPECT_EQ(why, "unreadable");
    }
}

// A gazetteer over small place files, with a cache folder for the snapshot.
struct SnapshotFixture : PlacesFixture {
    SnapshotFixture() {
        corePlaces = {place("1", "Alpha", "ZZ/Earth"), place("2", "Beta", "ZZ/Earth")};
        writeResources();
    }
    QString cache() const { return home.path() + "/cache"; }
    QString core() const { return installed() + "/" + kCore; }
    QString snapshot() const { return placeSnapshotPath(cache()); }
    Gazetteer& start() {
        gazetteer.reset();
        gazetteer = std::make_unique<Gazetteer>(
            Gazetteer::Files{installed(), resources(), defaults.get(), cache()});
        return *gazetteer;
    }
    QStringList cities() const {
        QStringList out;
        for (const LocationRef& place : gazetteer->locations())
            out << place->name();
        return out;
    }
    QByteArray bytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Starts and writes the places until a snapshot is kept: a write in the form the file already
    // has (at the latest the second) keeps one. Whether it was kept is the caller's to check.
    void startAndWriteUntilKept() {
        for (int i = 0; i < 2; ++i) {
            start();
            ASSERT_TRUE(gazetteer->writeLocations());
        }
    }
    // A snapshot that fits the installed file but holds other places: seen only when used.
    void writeSnapshotOfOtherPlaces() {
        const QVariantMap other{{"Version", qint64(1)},
                                {"LocationItems", QVariantList{place("9", "Gamma", "ZZ/Earth")}}};
        QDir().mkpath(cache());
        QFile file(snapshot());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodePlaceSnapshot(other, *fileStamp(core())));
    }
};

TEST(PlaceSnapshot, TheGazetteerKeepsOneAtTheWriteAndUsesItWhileTheFileIsAsWritten) {
    SnapshotFixture f;
    ASSERT_NO_FATAL_FAILURE(f.startAndWriteUntilKept());
    ASSERT_TRUE(QFile::exists(f.snapshot()));
    const std::optional<QVariant> tree = plist::readFile(f.core());
    ASSERT_TRUE(tree);
    EXPECT_EQ(decodePlaceSnapshot(f.bytes(f.snapshot()), *fileStamp(f.core())), tree);

    f.writeSnapshotOfOtherPlaces();
    const QByteArray before = f.bytes(f.core());
    const std::optional<FileStamp> stamp = fileStamp(f.core());
    f.start();
    EXPECT_EQ(f.cities(), QStringList{"Gamma"});
    EXPECT_EQ(fileStamp(f.core()), stamp);
    EXPECT_EQ(f.bytes(f.core()), before);
}

TEST(PlaceSnapshot, TheStartsReadAheadTakesItToo) {
    SnapshotFixture f;
    f.start();
    f.writeSnapshotOfOtherPlaces();
    f.gazetteer.reset();
    PrefetchedFiles reads = GazetteerPrefetch(f.installed(), f.resources(), f.cache()).take();
    f.gazetteer = std::make_unique<Gazetteer>(
        Gazetteer::Files{f.installed(), f.resources(), f.defaults.get(), f.cache()},
        std::move(reads));
    EXPECT_EQ(f.cities(), QStringList{"Gamma"});
}

TEST(PlaceSnapshot, TheGazetteerReadsTheFilePastOneThatDoesNotFit) {
    const std::function<void(SnapshotFixture&)> spoil[] = {
        // The file changed since.
        [](SnapshotFixture& f) {
            QVariantMap tree = plist::readFile(f.core())->toMap();
            tree.insert("LocationItems", QVariantList{f.place("3", "Delta", "ZZ/Earth")});
            ASSERT_TRUE(plist::writeFile(f.core(), tree));
        },
        // Cut short.
        [](SnapshotFixture& f) { QFile(f.snapshot()).resize(QFile(f.snapshot()).size() - 5); },
        // Not a snapshot at all.
        [](SnapshotFixture& f) { ASSERT_TRUE(plist::writeFile(f.snapshot(), QVariantMap())); },
    };
    for (const auto& change : spoil) {
        SnapshotFixture f;
        f.start();
        f.writeSnapshotOfOtherPlaces();
        change(f);
        const QStringList expected =
            plist::readFile(f.core())->toMap().value("LocationItems").toList().size() == 1
                ? QStringList{"Delta"}
                : QStringList{"Alpha", "Beta"};
        const QByteArray before = f.bytes(f.core());
        f.start();
        EXPECT_EQ(f.cities(), expected);
        EXPECT_EQ(f.bytes(f.core()), before);
    }
}

TEST(PlaceSnapshot, AnEditedCoreListLeavesTheSnapshotBehind) {
    SnapshotFixture f;
    ASSERT_NO_FATAL_FAILURE(f.startAndWriteUntilKept());
    ASSERT_TRUE(QFile::exists(f.snapshot()));
    f.start();
    f.gazetteer->removeLocation(f.gazetteer->locationForKey("1"));
    ASSERT_TRUE(f.gazetteer->writeLocations());
    EXPECT_FALSE(decodePlaceSnapshot(f.bytes(f.snapshot()), *fileStamp(f.core())));
    f.start();
    EXPECT_EQ(f.cities(), QStringList{"Beta"});
}

} // namespace
