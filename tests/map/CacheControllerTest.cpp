// The cache controller building real files from a small set of fixture strips.

#include "map/CacheController.h"
#include "map/CacheFile.h"
#include "map/CacheLayout.h"
#include "map/CacheRecord.h"

#include "CacheTestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace qv::cache;
using qv::CacheController;
using namespace cachetest;

// Each fixture strip is small (it is scaled up to 2700 x 225) and flat in each half, so its
// colours survive JPEG and scaling away from the middle: the left half one colour, the right
// half its complement.
QColor leftColour(int kind, int layer, int strip) {
    const bool shared = layer == kNightLayer; // "DRK-" strips serve both maps
    return QColor(20 + 35 * strip, 30 + 80 * layer, shared ? 100 : (kind == 2 ? 40 : 200));
}
QColor rightColour(int kind, int layer, int strip) {
    const QColor c = leftColour(kind, layer, strip);
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
}

// An ASSERT needs a void function and returns from this one only, so a strip that fails to save
// ends the writing here while the caller carries on.
void writeStrips(const QString& folder) {
    QDir().mkpath(folder);
    for (const int kind : {2, 3})
        for (int layer = 0; layer < kLayers; ++layer)
            for (int strip = 1; strip <= kBands; ++strip) {
                QImage image(180, 30, QImage::Format_RGB32);
                QPainter p(&image);
                p.fillRect(0, 0, 90, 30, leftColour(kind, layer, strip));
                p.fillRect(90, 0, 90, 30, rightColour(kind, layer, strip));
                // The painter has to let go of the image before it is saved. Quality 100 keeps the
                // JPEG loss within the tolerance of 4 that expectColour allows.
                p.end();
                const QString name = QString::fromStdString(filenameForMap(kind, layer, strip));
                ASSERT_TRUE(image.save(folder + '/' + name, "JPEG", 100));
            }
}

// The POSIX calls and the byte helpers take paths in the file system's encoding, which need not be
// the UTF-8 that QString::toStdString gives.
std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Records the progress and completion of the controllers it listens to.
struct Listener {
    QObject observer;
    std::vector<int> progress;
    int completions = 0;
    void listenTo(CacheController& controller) {
        QObject::connect(&controller, &CacheController::progress, &observer,
                         [this](int percent) { progress.push_back(percent); });
        QObject::connect(&controller, &CacheController::complete, &observer,
                         [this] { ++completions; });
    }
};

// Processing events here is what lets queued signals arrive; a plain sleep would hold them back
// until the time ran out. The condition is asked once more after the loop, so one that came true
// in the last turn still counts.
bool waitUntil(const std::function<bool()>& done, int ms = 120000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Tests read the completion count straight after this returns, with no further events processed,
// so the complete signal has to be delivered by the time isCachePrepared is true.
bool waitForPrepared(const CacheController& c) {
    return waitUntil([&] { return c.isCachePrepared(); });
}

// Channels are checked in the order red, green, blue. The tolerance of 4 covers JPEG and scaling,
// so the pixel asked for must lie well inside a flat half of a strip.
void expectColour(const std::uint8_t* base, int column, int row, int layer, const QColor& c) {
    const int expected[3] = {c.red(), c.green(), c.blue()};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(base[byteOffset(column, row, layer, k)], expected[k], 4)
            << "column " << column << " row " << row << " layer " << layer << " channel " << k;
}

// The folder is made once and shared by all the tests here, so files left by one test are there
// for the next. A test therefore either removes the cache folder first or calls launch() to start
// from two complete files.
class CacheControllerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        writeStrips(maps());
    }
    static void TearDownTestSuite() { delete dir; }
    static QString maps() { return dir->path() + "/Maps"; }
    // The parents of the last folder do not exist on a first launch, so the controller has to make
    // the whole path.
    static QString cache() { return dir->path() + "/cache/deeper/Quorvane"; }
    static QString file(int kind) {
        return cache() + '/' + QString::fromStdString(cacheFileName(kind));
    }

    // Runs one controller through its check and build, as a launch does.
    static void launch() {
        CacheController controller(cache(), maps());
        controller.initCache();
        ASSERT_TRUE(waitForPrepared(controller));
    }
    static QTemporaryDir* dir;
};
QTemporaryDir* CacheControllerTest::dir = nullptr;

TEST_F(CacheControllerTest, FirstLaunchBuildsBothFilesInTheirLayout) {
    QDir(dir->path() + "/cache").removeRecursively();
    Listener listener;
    CacheController controller(cache(), maps());
    listener.listenTo(controller);
    struct stat st {};
    // Nothing has been started yet: the constructor alone makes the folder and both files, at full
    // size and open to their owner only. They count as invalid until initCache has led to a
    // finished build.
    ASSERT_EQ(::stat(QFile::encodeName(cache()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (const int kind : {2, 3}) {
        ASSERT_EQ(::stat(QFile::encodeName(file(kind)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(std::size_t(st.st_size), kFileSize);
        EXPECT_FALSE(controller.cacheFileValidForMapType(kind));
    }
    EXPECT_FALSE(controller.isCachePrepared());
    controller.initCache();
    ASSERT_TRUE(waitForPrepared(controller));
    EXPECT_EQ(listener.completions, 1);

    for (const int kind : {2, 3}) {
        const std::uint8_t* base = controller.vmBaseAddressForMapType(kind);
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(controller.cacheFileValidForMapType(kind));
        for (int layer = 0; layer < kLayers; ++layer) {
            // Column 2700 repeats column 0, one past the 2700 columns of the picture. As the two
            // halves of a strip have different colours, a copy of column 2699 by mistake would not
            // match. Row 1350 below repeats the last picture row, 1349, over its whole width.
            for (int row = 0; row < kRows; row += 37)
                EXPECT_EQ(std::memcmp(base + byteOffset(2700, row, layer, 0),
                                      base + byteOffset(0, row, layer, 0), 3),
                          0)
                    << "row " << row << ", layer " << layer;
            EXPECT_EQ(std::memcmp(base + byteOffset(0, 1350, layer, 0),
                                  base + byteOffset(0, 1349, layer, 0), kRowBytes),
                      0)
                << "layer " << layer;
        }
        for (int layer = 0; layer < kLayers; ++layer)
            for (int strip = 1; strip <= kBands; ++strip) {
                // Each strip fills 225 rows, so strip 3 starts at row 450 and is read at row 455,
                // clear of the blending with the strip above. Columns 5 and 2690 are likewise far
                // from the change of colour at the middle, 1350.
                const int row = 225 * (strip - 1) + 5;
                expectColour(base, 5, row, layer, leftColour(kind, layer, strip));
                expectColour(base, 2690, row, layer, rightColour(kind, layer, strip));
            }
    }
    // Only kinds 2 and 3 have a file; the kinds on either side of them must give null.
    EXPECT_EQ(controller.vmBaseAddressForMapType(1), nullptr);
    EXPECT_EQ(controller.vmBaseAddressForMapType(4), nullptr);
    // The percent counts whole strips of 36, and never goes back.
    for (std::size_t i = 0; i < listener.progress.size(); ++i) {
        const int v = listener.progress[i];
        bool step = false;
        // The percent is cut down to a whole number: one strip gives 2 (from 2.77), two give 5 and
        // 36 give 100. A value such as 3 would mean that something other than finished strips was
        // counted.
        for (int n = 0; n <= 36; ++n)
            step = step || v == int(n / 36.0 * 100);
        EXPECT_TRUE(step) << v;
        if (i > 0) {
            EXPECT_GE(v, listener.progress[i - 1]);
        }
    }
}

TEST_F(CacheControllerTest, OnlyIncompleteFilesAreRebuilt) {
    launch();
    // Satellite: right size, marker spoilt, data changed; political: too short.
    bytesAtPut(local(file(2)), 0, {0x77});
    // Only the first of these four bytes is the marker. The 0x11 after it shows how the file was
    // rebuilt: emptying and extending it again would leave a zero there, while writing in place
    // keeps it.
    bytesAtPut(local(file(2)), kMarkerOffset, {0x00, 0x11, 0x22, 0x33});
    QFile::resize(file(3), 1000);
    {
        CacheController controller(cache(), maps());
        EXPECT_FALSE(controller.cacheFileValidForMapType(2));
        EXPECT_FALSE(controller.cacheFileValidForMapType(3));
        controller.initCache();
        ASSERT_TRUE(waitForPrepared(controller));
    }
    EXPECT_EQ(sizeOf(local(file(2))), kFileSize);
    EXPECT_NEAR(bytesAt(local(file(2)), 0, 1).at(0), leftColour(2, 0, 1).red(), 4) << "rebuilt";
    EXPECT_EQ(bytesAt(local(file(2)), kMarkerOffset, 2),
              (std::vector<std::uint8_t>{kMarkerComplete, 0x11}))
        << "not resized: the trailer stays";
    EXPECT_EQ(sizeOf(local(file(3))), kFileSize);
    EXPECT_EQ(bytesAt(local(file(3)), kMarkerOffset, 1).at(0), kMarkerComplete);

    // Both complete: nothing is rebuilt and the progress stays at 0.
    bytesAtPut(local(file(2)), 0, {0x77});
    Listener third;
    {
        CacheController controller(cache(), maps());
        third.listenTo(controller);
        controller.initCache();
        ASSERT_TRUE(waitForPrepared(controller));
        EXPECT_EQ(controller.progressValue(), 0);
    }
    EXPECT_EQ(bytesAt(local(file(2)), 0, 1).at(0), 0x77);
    EXPECT_EQ(third.completions, 1);
    // An empty list passes as well: the controller may report 0 or stay silent.
    for (const int v : third.progress)
        EXPECT_EQ(v, 0);
}

// A complete file is built again when what it was built from changed: new strips of a later
// release reach an existing cache.
TEST_F(CacheControllerTest, AFileBuiltFromOtherStripsOrAnotherLayoutIsRebuilt) {
    launch();
    // The strip is moved aside rather than deleted, so the very same file can come back for the
    // tests that follow.
    const QString strip = maps() + "/SOL-1.jpg", aside = strip + ".aside";
    struct Case {
        const char* change;
        std::function<void()> make, undo;
        bool satellite, political; // rebuilt
    };
    // The strip case has to stay last. Its undo puts the old strip back after the launch, so the
    // satellite file then differs from its strips again and the next launch rebuilds it, whatever
    // else that case changed.
    const Case cases[] = {
        {"nothing", [] {}, [] {}, false, false},
        {"the layout", [&] { writeBuiltFrom(local(file(3)) + ".built-from", "layout 0\n"); }, [] {},
         false, true},
        // As the release before the layers were kept apart left it: same strips, layout 1.
        {"the interleaved layout",
         [&] {
             const std::string record = local(file(3)) + ".built-from";
             std::string text = readBuiltFrom(record);
             ASSERT_EQ(text.rfind("layout 2\n", 0), 0u) << text;
             // Only the first 8 characters, "layout 2", are replaced. The rest of the record still
             // matches the strips, so the layout number alone must cause the rebuild.
             writeBuiltFrom(record, text.replace(0, 8, "layout 1"));
         },
         [] {}, false, true},
        {"a record gone", [&] { removeEntry(local(file(3)) + ".built-from"); }, [] {}, false, true},
        {"a satellite strip",
         [&] {
             QFile::rename(strip, aside);
             QImage image(180, 30, QImage::Format_RGB32);
             image.fill(QColor(1, 2, 3));
             image.save(strip, "JPEG", 100);
         },
         [&] {
             // QFile::rename does not replace an existing file, so the substitute has to go first.
             QFile::remove(strip);
             QFile::rename(aside, strip);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Both files are complete at this point, and the mark goes into each before the change is
        // made. After the launch a file that kept 0x77 was left alone, and one that lost it was
        // rebuilt.
        bytesAtPut(local(file(2)), 0, {0x77});
        bytesAtPut(local(file(3)), 0, {0x77});
        c.make();
        launch();
        c.undo();
        EXPECT_EQ(bytesAt(local(file(2)), 0, 1).at(0) != 0x77, c.satellite);
        EXPECT_EQ(bytesAt(local(file(3)), 0, 1).at(0) != 0x77, c.political);
    }
    launch(); // the strip is back: built again from it
    EXPECT_NEAR(bytesAt(local(file(2)), 0, 1).at(0), leftColour(2, 0, 1).red(), 4);
}

// What the controller makes of every kind of entry in place of the satellite file.
TEST_F(CacheControllerTest, EveryKindOfEntryInAFilesPlace) {
    launch();
    const std::string sat = local(file(2));
    const std::string document = local(dir->path() + "/document.txt");
    const std::string elsewhere = local(dir->path() + "/elsewhere");
    struct Case {
        const char* entry;
        std::function<bool()> make;
        bool drawn;  // offered for sampling
        bool intact; // the complete file there before is drawn from as it was
    };
    const Case cases[] = {
        {"link to a document of the user",
         [&] {
             return writeFile(document, {'k', 'e', 'e', 'p'}) && linkTo(document, sat);
         },
         true, false},
        {"dangling link", [&] { return linkTo(elsewhere, sat); }, true, false},
        {"full-size sparse file without its marker",
         [&] { return writeFile(sat, {}) && ::truncate(sat.c_str(), off_t(kFileSize)) == 0; }, true,
         false},
        {"complete file the user cannot write",
         [&] {
             // The loop has just removed the satellite file, so a complete one is built first. The
             // 0x77 then tells whether that file is used as it stands or replaced by a new one.
             launch();
             bytesAtPut(sat, 0, {0x77});
             return makeUnwritable(sat);
         },
         true, true},
        {"folder", [&] { return QDir().mkpath(file(2)); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The first call clears a folder and the second a file or link; whichever does not apply
        // has nothing to do. The link itself must go, not what it points to.
        QDir(file(2)).removeRecursively();
        removeEntry(sat);
        // An entry that this system or user cannot produce is reported and passed over, not
        // counted as a failure.
        if (!c.make()) {
            std::cout << "[ SKIPPED  ] " << c.entry << ": cannot be made here\n";
            continue;
        }
        {
            CacheController controller(cache(), maps());
            controller.initCache();
            ASSERT_TRUE(waitForPrepared(controller));
            const std::uint8_t* base = controller.vmBaseAddressForMapType(2);
            EXPECT_EQ(base != nullptr, c.drawn);
            if (base) {
                EXPECT_EQ(base[0] == 0x77, c.intact);
                EXPECT_EQ(base[kMarkerOffset], kMarkerComplete);
            }
            // The note is empty exactly when there is a file to draw from. The political file must
            // be offered in every case, whatever stands in the satellite file's place.
            EXPECT_EQ(controller.unpreparedNote(2).isEmpty(), c.drawn);
            EXPECT_NE(controller.vmBaseAddressForMapType(3), nullptr);
        }
        makeWritable(sat);
    }
    // Five bytes are asked for and four expected, so a document that had grown would fail as well
    // as one that was overwritten.
    EXPECT_EQ(bytesAt(document, 0, 5), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}))
        << "the linked document is untouched";
    EXPECT_FALSE(exists(elsewhere)) << "no file made where the dangling link pointed";
    QDir(file(2)).removeRecursively();
}

TEST_F(CacheControllerTest, AFileShrunkWhileRunningIsNoLongerDrawnFrom) {
    launch();
    CacheController controller(cache(), maps());
    controller.initCache();
    ASSERT_TRUE(waitForPrepared(controller));
    ASSERT_NE(controller.vmBaseAddressForMapType(2), nullptr);
    ASSERT_EQ(::truncate(local(file(2)).c_str(), 4096), 0); // another program
    // No events are processed between the truncation and this call, so the call itself has to look
    // at the file's present size.
    EXPECT_EQ(controller.vmBaseAddressForMapType(2), nullptr) << "checked at the next frame";
    EXPECT_NE(controller.vmBaseAddressForMapType(3), nullptr);
    EXPECT_FALSE(controller.unpreparedNote(2).isEmpty());

    // A frame under way holds the old address: the change is acted on as it is told, before
    // the next frame asks.
    const std::uint8_t* drawing = controller.vmBaseAddressForMapType(3);
    // A message handler is a plain function pointer, so its lambda can capture nothing and the
    // counter has to be static. It is atomic because Qt calls the handler on whichever thread logs
    // the message.
    static std::atomic<int> told{0};
    told = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (text.contains("shrunk")) ++told;
        });
    ASSERT_EQ(::truncate(local(file(3)).c_str(), 4096), 0);
    const bool noticed = waitUntil([] { return told > 0; }, 10000);
    // The handler is restored before the assertion, so a failed wait does not leave it swallowing
    // the messages of later tests.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(noticed);
    // Reading a mapped page that lies wholly past the end of its file normally raises SIGBUS. The
    // address taken before the truncation must therefore stay readable, and it may be read only
    // once the controller has told of the change.
    EXPECT_EQ(drawing[kFileSize - 10], 0) << "zeros, not a fault, past the new end";
}

TEST_F(CacheControllerTest, AFullDiscLeavesNothingToDrawFromAndTheNoteSaysWhere) {
    QDir(dir->path() + "/cache").removeRecursively();
    Listener listener;
    {
        // Declared before the controller, the limit outlasts it and covers the whole check and
        // build. It ends with this block, so the launch below can build the files at full size.
        const FileSizeLimit full(1 << 20);
        CacheController controller(cache(), maps());
        listener.listenTo(controller);
        controller.initCache();
        ASSERT_TRUE(waitForPrepared(controller));
        EXPECT_EQ(listener.completions, 1);
        for (const int kind : {2, 3}) {
            EXPECT_EQ(controller.vmBaseAddressForMapType(kind), nullptr);
            EXPECT_EQ(sizeOf(local(file(kind))), 0u) << "no sparse file left";
            EXPECT_EQ(controller.unpreparedNote(kind),
                      "The map images could not be prepared in " + cache() + ".");
        }
        EXPECT_EQ(controller.unpreparedNote(1), "") << "a kind without a file";
    }
    launch(); // room again: built
    EXPECT_EQ(bytesAt(local(file(2)), kMarkerOffset, 1).at(0), kMarkerComplete);
}

TEST_F(CacheControllerTest, AStripThatCannotBeLoadedLeavesItsFileIncomplete) {
    QDir(dir->path() + "/cache").removeRecursively();
    const QString strip = maps() + "/PNT-3.jpg", aside = strip + ".aside";
    // The missing strip belongs to the political map alone. The satellite file must still be
    // completed, and the controller must still finish and signal once.
    ASSERT_TRUE(QFile::rename(strip, aside));
    {
        Listener listener;
        CacheController controller(cache(), maps());
        listener.listenTo(controller);
        controller.initCache();
        ASSERT_TRUE(waitForPrepared(controller));
        EXPECT_EQ(listener.completions, 1);
        EXPECT_TRUE(controller.cacheFileValidForMapType(2));
        EXPECT_FALSE(controller.cacheFileValidForMapType(3));
        EXPECT_EQ(controller.vmBaseAddressForMapType(3), nullptr)
            << "an incomplete file is not drawn from";
    }
    ASSERT_TRUE(QFile::rename(aside, strip));
    CacheController controller(cache(), maps());
    controller.initCache();
    ASSERT_TRUE(waitForPrepared(controller));
    EXPECT_TRUE(controller.cacheFileValidForMapType(3)) << "tried again at the next launch";
}

TEST_F(CacheControllerTest, AFileThatCannotBeMappedIsNeitherBuiltNorOffered) {
    QDir(dir->path() + "/cache").removeRecursively();
    QDir().mkpath(file(2)); // a folder in the file's place
    Listener listener;
    CacheController controller(cache(), maps());
    listener.listenTo(controller);
    controller.initCache();
    ASSERT_TRUE(waitForPrepared(controller));
    EXPECT_EQ(listener.completions, 1);
    EXPECT_EQ(controller.vmBaseAddressForMapType(2), nullptr);
    EXPECT_FALSE(controller.cacheFileValidForMapType(2));
    EXPECT_TRUE(controller.cacheFileValidForMapType(3));
}

TEST_F(CacheControllerTest, WithoutItsFolderNoFileIsMadeAnywhere) {
    // An empty folder name would turn folder + '/' + name into a path at the root, which the last
    // check looks for. The second folder lies below a regular file, so it can never be created.
    for (const QString& folder : {QString(), dir->path() + "/Maps/SOL-1.jpg/Quorvane"}) {
        Listener listener;
        CacheController controller(folder, maps());
        listener.listenTo(controller);
        controller.initCache();
        ASSERT_TRUE(waitForPrepared(controller));
        EXPECT_EQ(listener.completions, 1);
        EXPECT_EQ(controller.vmBaseAddressForMapType(2), nullptr);
        EXPECT_EQ(controller.vmBaseAddressForMapType(3), nullptr);
        EXPECT_EQ(controller.progressValue(), 0);
        EXPECT_FALSE(controller.unpreparedNote(2).isEmpty());
        EXPECT_FALSE(QFile::exists("/Quorvane Satellite Map")) << "not at the root instead";
    }
}

TEST_F(CacheControllerTest, ABuildCutShortLeavesItsFileIncomplete) {
    QDir(dir->path() + "/cache").removeRecursively();
    {
        CacheController controller(cache(), maps());
        controller.initCache();
    } // destroyed at once: the builder stops at the next strip and is joined
    for (const int kind : {2, 3}) {
        // The size is already full because the constructor sets it before any strip is drawn. Size
        // alone therefore says nothing about completeness; the marker must stay unset until the
        // build is finished, so that the next launch starts the file again.
        EXPECT_EQ(sizeOf(local(file(kind))), kFileSize);
        EXPECT_NE(bytesAt(local(file(kind)), kMarkerOffset, 1).at(0), kMarkerComplete);
    }
}

} // namespace
