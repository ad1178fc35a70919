// The place files read ahead, on a thread, while the program starts: reading changes nothing,
// a read is used only while its file is as it was, and a start with the reads ends as one
// without.
#include "PlacesFixture.h"

#include "places/GazetteerPrefetch.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

using namespace qv;

namespace {

const QString kCore = "com.lomarvik.locations.core.plist";
const QString kUser = "com.lomarvik.locations.user.plist";

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper; the calling
// test goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file of a folder by name (the time in a kept-aside name left out), with its contents.
QMap<QString, QByteArray> folderContents(const QString& folder) {
    QMap<QString, QByteArray> out;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QString name = info.fileName();
        // Two starts set a damaged file aside at different times, so the fourteen digits at the
        // end are cut and the names can be compared.
        name.replace(QRegularExpression("damaged-\\d{14}$"), "damaged-");
        QFile file(info.filePath());
        // A file that can't be read still gets an entry, so it differs from one that isn't there.
        out.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : "(unreadable)");
    }
    return out;
}

void restoreFolder(const QString& folder, const QMap<QString, QByteArray>& contents) {
    // Emptying the folder first also removes files that an earlier start added. A folder that did
    // not exist comes back empty, alike for both starts.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (auto it = contents.begin(); it != contents.end(); ++it)
        writeBytes(folder + "/" + it.key(), it.value());
}

// Kept in a function's static because a Qt message handler is a plain function pointer: the lambda
// installed in start() can't capture a list.
QStringList& messages() {
    static QStringList said;
    return said;
}

// What a start ended with, as text: its places, whether they could be written, the folder's
// files with their contents, and what it said.
struct Outcome {
    QStringList places;
    QStringList zones;
    bool written = false;
    QMap<QString, QByteArray> files;
    QStringList messages;

    // Joining everything into one string lets a single comparison cover the whole outcome and show
    // all of it on a mismatch.
    std::string text() const {
        QString out = places.join('\n') + "\nzones:\n" + zones.join('\n') +
                      (written ? "\nwritten\n" : "\nnot written\n");
        for (auto it = files.begin(); it != files.end(); ++it)
            out += "file " + it.key() + ":\n" + QString::fromUtf8(it.value()) + "\n";
        return (out + "said:\n" + messages.join('\n')).toStdString();
    }
};

// One start over the fixture's files, with the reads made ahead or without; `meanwhile` runs
// just before the gazetteer is made, after the reads.
Outcome start(PlacesFixture& f, bool ahead, const std::function<void()>& meanwhile) {
    // The list is shared by all starts, so what the last one said must go first.
    messages().clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages() << text; });
    Outcome out;
    {
        // The inner block ends the gazetteer's life before the handler is put back and the folder
        // is listed, so anything it says or writes on its way out belongs to the outcome.
        PrefetchedFiles reads;
        if (ahead) {
            // The folder is compared before and after the reads: setting aside damaged files or
            // clearing leftovers must wait for the gazetteer.
            const QMap<QString, QByteArray> before = folderContents(f.installed());
            GazetteerPrefetch prefetch(f.installed(), f.resources());
            reads = prefetch.take();
            EXPECT_FALSE(reads.isEmpty()); // the zone file at least
            EXPECT_TRUE(folderContents(f.installed()) == before) << "reading ahead changes nothing";
        }
        meanwhile();
        // Without reading ahead, reads is still empty here and the gazetteer has to read its files
        // itself.
        Gazetteer g({f.installed(), f.resources(), f.defaults.get()}, std::move(reads));
        // Seventeen significant digits tell any two doubles apart, so coordinates are compared
        // exactly.
        for (const LocationRef& p : g.locations())
            out.places << p->description() + QString(" at %1 %2")
                                                 .arg(p->latitudeDegrees(), 0, 'g', 17)
                                                 .arg(p->longitudeDegrees(), 0, 'g', 17);
        for (const std::shared_ptr<GeoZone>& zone : g.zones())
            out.zones << zone->description();
        // Sorted so that the comparison doesn't depend on the order in which the zones are handed
        // out.
        out.zones.sort();
        out.written = g.writeLocations();
    }
    qInstallMessageHandler(previous);
    // Taken by value, since replace() changes the string. The pattern isn't tied to the end here,
    // as a file name may stand in the middle of a message.
    for (QString text : messages())
        out.messages << text.replace(QRegularExpression("damaged-\\d{14}"), "damaged-");
    out.files = folderContents(f.installed());
    return out;
}

} // namespace

TEST(GazetteerPrefetch, AStartWithTheReadsMadeAheadEndsAsAPlainOne) {
    const auto userFile = [](PlacesFixture& f) { return f.installed() + "/" + kUser; };
    // setUp changes the files before they are recorded, so both starts begin with its changes;
    // meanwhile runs anew in each start, between the reads and their use.
    const struct Case {
        const char* what;
        std::function<void(PlacesFixture&)> setUp, meanwhile;
    } cases[] = {
        {"the files as installed", {}, {}},
        {"a damaged user file",
         [&](PlacesFixture& f) { writeBytes(userFile(f), "<plist><dict><key>Location"); },
         {}},
        {"a damaged core file",
         [](PlacesFixture& f) { writeBytes(f.installed() + "/" + kCore, "<plist><array>"); },
         {}},
        {"a user place off the globe",
         [&](PlacesFixture& f) {
             // A latitude can't go beyond 90, so the item is well-formed as a property list but
             // wrong as a place.
             QVariantMap odd = f.place("U9", "Odd", "ZZ/Earth");
             odd["Latitude"] = "95";
             plist::writeFile(userFile(f),
                              QVariantMap{{"LocationItems", QVariantList{odd}}, {"Increment", 9}});
         },
         {}},
        {"a leftover of an interrupted save",
         [&](PlacesFixture& f) { writeBytes(userFile(f) + ".new-2147483000-x1", "<plist>"); },
         {}},
        {"a newer core resource", [](PlacesFixture& f) { f.writeResources(8); }, {}},
        {"no installed files",
         [](PlacesFixture& f) { QDir(f.installed()).removeRecursively(); },
         {}},
        {"the user file replaced after the read",
         {},
         [&](PlacesFixture& f) {
             plist::writeFile(
                 userFile(f),
                 QVariantMap{{"LocationItems", QVariantList{f.place("U5", "New", "ZZ/Earth")}}});
         }},
        {"the user file damaged after the read",
         {},
         [&](PlacesFixture& f) { writeBytes(userFile(f), "<plist><dict><key>Location"); }},
        {"the core file removed after the read",
         {},
         [](PlacesFixture& f) { QFile::remove(f.installed() + "/" + kCore); }},
        {"the zone file replaced after the read",
         {},
         [](PlacesFixture& f) {
             f.zones.append(f.zone("ZZ/Mars", "+01:00", "", "", "", "Mars"));
             f.writeResources(5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlacesFixture f;
        f.corePlaces = {f.place("1", "Alpha", "ZZ/Earth"), f.place("2", "Beta", "ZZ/Earth")};
        f.userPlaces = {f.place("U7", "Mine", "ZZ/Earth")};
        f.writeResources(5);
        // Opening once installs the files; the gazetteer is then let go before the case changes
        // them under it.
        f.open();
        f.gazetteer.reset();
        // An empty std::function throws when called, and many cases leave one of the two out.
        if (c.setUp) c.setUp(f);
        const QMap<QString, QByteArray> files = folderContents(f.installed());
        const auto meanwhile = [&] {
            if (c.meanwhile) c.meanwhile(f);
        };
        // A start may repair, upgrade or rewrite the installed files, so each of the two gets them
        // back as recorded.
        restoreFolder(f.installed(), files);
        const Outcome plain = start(f, false, meanwhile);
        restoreFolder(f.installed(), files);
        const Outcome ahead = start(f, true, meanwhile);
        EXPECT_EQ(ahead.text(), plain.text());
    }
}

// Each case reads the file, may change it, then asks for the read. A damaged file counts as read,
// error included, so it need not be parsed again to learn that it fails.
TEST(GazetteerPrefetch, AReadStandsForOneReadOfTheFileAsItWas) {
    TempHome home;
    const QString path = home.path() + "/file.plist";
    const QByteArray good = plist::toXml(QVariantMap{{"Version", qint64(3)}});
    const struct Case {
        const char* what;
        QByteArray contents;
        std::function<void()> meanwhile;
        bool taken;
    } cases[] = {
        {"unchanged", good, {}, true},
        {"replaced whole", good,
         [&] {
             plist::writeFile(path, QVariantMap{{"Version", 4}});
         },
         false},
        {"removed", good, [&] { QFile::remove(path); }, false},
        {"grown in place", good,
         [&] {
             // The added line break leaves the property list's meaning as it was, yet the read is
             // refused: what counts is that the file changed, not whether its value did.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("\n");
         },
         false},
        {"damaged", "<plist><dict>", {}, true},
        {"missing", {}, [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        // A null array means no file at all, which an empty one would not.
        if (!c.contents.isNull()) writeBytes(path, c.contents);
        PrefetchedFiles files;
        files.read(path);
        if (c.meanwhile) c.meanwhile();
        const std::optional<PrefetchedFiles::Read> read = files.take(path);
        ASSERT_EQ(read.has_value(), c.taken);
        // Holds for refused reads too: asking again never brings one back.
        EXPECT_FALSE(files.take(path)) << "taken once";
        if (!read) continue;
        QString error;
        // The read must equal a direct parse of the same bytes, both in its value and in its error
        // text.
        const std::optional<QVariant> direct = plist::fromData(c.contents, &error);
        EXPECT_EQ(read->root, direct);
        EXPECT_EQ(read->error, error);
    }
}

TEST(GazetteerPrefetch, TheStartedPrefetchIsTakenOnceAndDroppedWithItsThread) {
    PlacesFixture f;
    f.writeResources();
    f.open();
    {
        GazetteerPrefetch prefetch(f.installed(), f.resources());
        // The static call finds the running prefetch without being given it. Both ways of taking
        // share the same reads, so after the first call the second and the object's own take()
        // come back empty.
        EXPECT_FALSE(GazetteerPrefetch::takeStarted().isEmpty());
        EXPECT_TRUE(GazetteerPrefetch::takeStarted().isEmpty());
        EXPECT_TRUE(prefetch.take().isEmpty());
    }
    // Left untaken, as by a copy that hands over to a running one.
    { GazetteerPrefetch prefetch(f.installed(), f.resources()); }
    // Once the object is gone, its untaken reads can't be reached through the static call either.
    EXPECT_TRUE(GazetteerPrefetch::takeStarted().isEmpty());
}
