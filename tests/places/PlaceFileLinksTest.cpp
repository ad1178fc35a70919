#include "PlacesFixture.h"

#include "places/PlaceSnapshot.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qv;

namespace {

mode_t modeOf(const QString& path) {
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Resources of one core and one user place, and the installed folder, still empty.
void withOnePlaceEach(PlacesFixture& f) {
    f.corePlaces = {f.place("1", "Alpha", "ZZ/Earth")};
    f.userPlaces = {f.place("U1", "Mine", "ZZ/Earth")};
    f.writeResources();
    QDir().mkpath(f.installed());
}

} // namespace

// A place file kept elsewhere through a link (a dotfile, or a private copy of mode 0600) stays a
// link, keeps its mode through a start and a quit, and gets the places written into it.
TEST(PlaceFileLinks, ALinkedPlaceFileKeepsItsModeAndIsWrittenThrough) {
    for (const char* name :
         {"com.lomarvik.locations.core.plist", "com.lomarvik.locations.user.plist"}) {
        SCOPED_TRACE(name);
        PlacesFixture f;
        withOnePlaceEach(f);
        const QString target = f.home.path() + "/private/" + name;
        QDir().mkpath(f.home.path() + "/private");
        ASSERT_TRUE(QFile::copy(f.resources() + "/" + name, target));
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
        const QString path = f.installed() + "/" + name;
        ASSERT_TRUE(QFile::link(target, path));

        Gazetteer& g = f.open();
        EXPECT_EQ(modeOf(target), 0600u);
        auto added = GeoLocation::create(&g);
        added->setName("Added");
        g.addLocation(added);
        ASSERT_TRUE(g.writeLocations());
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(modeOf(target), 0600u);
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
        ASSERT_TRUE(plist::readFile(target));
    }
}

// A link to nothing at a place file's path stays so: the start installs nothing through it and
// the quit writes nothing there, while the places are read from the resources.
TEST(PlaceFileLinks, ALinkToNothingMakesNoFileWhereItPoints) {
    for (const char* name :
         {"com.lomarvik.locations.core.plist", "com.lomarvik.locations.user.plist"}) {
        SCOPED_TRACE(name);
        PlacesFixture f;
        withOnePlaceEach(f);
        const QString nowhere = f.home.path() + "/" + name;
        const QString path = f.installed() + "/" + name;
        ASSERT_TRUE(QFile::link(nowhere, path));

        Gazetteer& g = f.open();
        EXPECT_EQ(g.locations().size(), 2);
        EXPECT_FALSE(g.writeLocations());
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(nowhere));
    }
}

// A place file larger than any the program writes is kept aside unread, and the places come from
// the resources; the log says why.
TEST(PlaceFileSizes, APlaceFileOverTheLimitIsKeptAsideUnread) {
    PlacesFixture f;
    withOnePlaceEach(f);
    const QString path = f.installed() + "/com.lomarvik.locations.user.plist";
    {
        QFile source(f.resources() + "/com.lomarvik.locations.user.plist");
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source.readAll());
        ASSERT_TRUE(file.resize(kMaxPlaceFileBytes + 1)); // a hole, never written
    }
    static QStringList said;
    said.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { said << text; });
    Gazetteer& g = f.open();
    qInstallMessageHandler(previous);
    EXPECT_EQ(g.locations().size(), 2);
    EXPECT_TRUE(said.join('\n').contains(QString("it holds %1 bytes").arg(kMaxPlaceFileBytes + 1)))
        << said.join('\n').toStdString();
    const QStringList aside = QDir(f.installed()).entryList({"*.user.plist.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(QFileInfo(f.installed() + "/" + aside.first()).size(), kMaxPlaceFileBytes + 1);
}
