/*
 * Drives a real WeatherPane against local HTTP servers and checks its rows, spinner, settings, log
 * and requests. The fixture prepares places, settings and canned answers before it makes the pane;
 * a test then inserts places or calls updateWeather and runs the event loop until activityCount is
 * back at 0. Only then are the rows complete, as answers arrive through that loop. Changing what
 * the server serves between two updates shows how a row moves from one report to the next, and
 * answers held back until release() expose the states in between.
 */
#include "weather/WeatherPane.h"

#include "FixtureServer.h"
#include "FloodServer.h"
#include "ReportFixtures.h"
#include "places/GazetteerSelectSheet.h"
#include "places/PlacesFixture.h"
#include "support/PinnedClock.h"
#include "weather/WeatherPaneView.h"
#include "weather/WeatherService.h"
#include "weather/WeatherSettings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The addresses that the pane has to build from the station codes KJFK and LSZH. The server is
// given its answers under these paths, and its list of requests is compared with them.
const QString kXmlPath = QStringLiteral("/xml/current_obs/KJFK.xml");
const QString kMetarPath = QStringLiteral("/pub/data/observations/metar/decoded/LSZH.TXT");
const QString kIcons = QStringLiteral(QUORVANE_SOURCE_RESOURCES "/WeatherIcons/");

// The log lines of the pane's download callbacks, in order.
QStringList* callbackLog = nullptr;
// Qt takes a plain function as message handler, so it cannot carry the fixture with it and reaches
// the log through the global pointer. Messages of other categories are dropped while it is
// installed.
void recordCallbacks(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (callbackLog && QLatin1String(context.category) == QLatin1String("quorvane.weather"))
        callbackLog->append(message);
}

// A figure of /proc/self/status, in kB; 0 when it is not there.
qint64 residentKb(const char* label) {
    // For a line such as "VmHWM:   12345 kB" the label is cut off, the blanks are trimmed and the
    // part before the next blank gives 12345.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(label))
            return line.mid(qstrlen(label)).trimmed().split(' ')[0].toLongLong();
    return 0;
}

struct WeatherPaneTest : ::testing::Test {
    WeatherPaneTest() {
        places.zones.append(places.zone("America/New_York", "-05:00", "", "", "", "USA"));
        places.zones.append(places.zone("Europe/Zurich", "+01:00", "", "", "", "Switzerland"));
        add("1", "New York", "America/New_York", "40.6398", "-73.7789", "KJFK");
        add("2", "Zurich", "Europe/Zurich", "47.4647", "8.5492", "LSZH");
        // Sydney borrows the Swiss zone: the choice of service needs only a country other than the
        // USA.
        add("3", "Sydney", "Europe/Zurich", "-33.9461", "151.1772", "YSSY");
        // This station code is a climbing path, not four characters, so it must neither enter an
        // address nor be offered in the sheet.
        add("4", "Nowhere", "Europe/Zurich", "0", "0", "../../x");
        places.writeResources();
        places.open();
        // Both services are pointed at the fixture server before the first pane exists, so its
        // downloads go there from the start.
        places.defaults->setObject(kWeatherXmlHostKey, server.host());
        places.defaults->setObject(kWeatherMetarHostKey, server.host());
        server.serve(kXmlPath, {200, fixtureBytes("KJFK.xml")});
        server.serve(kMetarPath, {200, fixtureBytes("LSZH.TXT")});
        pane = makePane();
        callbackLog = &log;
        previousHandler = qInstallMessageHandler(recordCallbacks);
        // A message that is switched off never reaches the handler, so the info messages of this
        // category are enabled for the checks on the log.
        QLoggingCategory::setFilterRules(QStringLiteral("quorvane.weather.info=true"));
    }
    // Runs before the members are destroyed. The log goes before the pane does, so the handler has
    // to be taken out and the pointer cleared first, or a message from the dying pane would be
    // appended to a destroyed list.
    ~WeatherPaneTest() override {
        qInstallMessageHandler(previousHandler);
        callbackLog = nullptr;
    }
    void add(const char* id, const char* city, const char* zone, const char* lat, const char* lon,
             const char* station) {
        // The base record comes from the places fixture; the coordinates feed the sun's altitude,
        // and "Weather" holds the station code.
        QVariantMap p = places.place(id, city, zone);
        p["Latitude"] = lat;
        p["Longitude"] = lon;
        p["Weather"] = station;
        places.corePlaces.append(p);
    }
    std::unique_ptr<WeatherPane> makePane() {
        return std::make_unique<WeatherPane>(places.gazetteer.get(), places.defaults.get(),
                                             QStringLiteral(QUORVANE_SOURCE_RESOURCES));
    }
    LocationRef at(const char* id) { return places.gazetteer->locationForKey(id); }
    const WeatherRow& row(int i) { return pane->wxArrayController()->rows()[i]; }
    // Asks for the spinner's own hidden state. isVisible would also be false whenever the
    // surrounding window is not shown, whatever the pane had done.
    bool spinnerShown() { return !pane->paneView()->activity()->isHidden(); }
    // Waits until no download of the pane is under way.
    void waitForDownloads() {
        // The wait runs the event loop, which the answers need to arrive. After 5 seconds it
        // records a failure, but the assertion leaves only this helper and the test goes on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->activityCount() == 0; }, 5000));
    }
    void select(int rowIndex) { pane->paneView()->table()->selectRow(rowIndex); }

    // Members are destroyed in reverse order, so the pane goes before the server and before the
    // places, whose gazetteer and settings it holds by plain pointer.
    PlacesFixture places;
    FixtureServer server;
    std::unique_ptr<WeatherPane> pane;
    QStringList log;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(WeatherPaneTest, XmlReportFillsTheRowInTheUnitOfItsDownload) {
    pane->insertLocation(at("1"));
    // No event has been handled yet: the download is already counted when insertLocation returns.
    EXPECT_EQ(pane->activityCount(), 1);
    EXPECT_TRUE(spinnerShown());
    waitForDownloads();
    EXPECT_FALSE(spinnerShown());
    EXPECT_EQ(server.requests(), QStringList{kXmlPath});
    const WeatherRow& r = row(0);
    EXPECT_FALSE(r.connection);
    // The station's wall clock (EST), carried as GMT fields.
    EXPECT_EQ(r.observationTime, wallClockAt(2026, 12, 18, 4, 51));
    EXPECT_EQ(r.station, "New York/John F. Kennedy Intl Airport, NY");
    EXPECT_EQ(r.temperature, "38.0° F");
    EXPECT_EQ(r.dewPoint, "36.0° F");
    EXPECT_EQ(r.pressure, "30.01 inHg / 1016.4 hPa");
    EXPECT_EQ(r.type, "nra");
    EXPECT_EQ(r.iconPath, kIcons + "weather-showers-night.png");
    // The exact list also shows that each callback came once, in this order, with the whole body
    // in a single piece.
    EXPECT_EQ(log,
              (QStringList{"didReceiveResponse", "didReceiveData", "connectionDidFinishLoading"}));

    // The unit applies from the next download on, and its buttons say so. A screen reader's
    // Toggle chooses a unit as a click does.
    QAbstractButton* celsius = pane->paneView()->unitButton(1);
    EXPECT_TRUE(celsius->toolTip().contains("next download")) << celsius->toolTip().toStdString();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(celsius);
    ASSERT_TRUE(face && face->actionInterface());
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Unit 0 is Fahrenheit and 1 is Celsius, for the buttons as for the stored setting.
    EXPECT_EQ(places.defaults->integerForKey(kWeatherUnitsKey), 1);
    QTest::mouseClick(pane->paneView()->unitButton(0), Qt::LeftButton);
    EXPECT_EQ(places.defaults->integerForKey(kWeatherUnitsKey), 0);
    QTest::mouseClick(celsius, Qt::LeftButton);
    EXPECT_EQ(places.defaults->integerForKey(kWeatherUnitsKey), 1);
    // The row keeps the text made when its report was read; changing the setting does not rewrite
    // it.
    EXPECT_EQ(row(0).temperature, "38.0° F");
    pane->updateWeather();
    waitForDownloads();
    // 38.0° F is 3.33° C and 36.0° F is 2.22° C, each shown with one decimal.
    EXPECT_EQ(row(0).temperature, "3.3° C");
    EXPECT_EQ(row(0).dewPoint, "2.2° C");
    // The detail fields show the selected row, so the selection has to come before they are read.
    select(0);
    EXPECT_EQ(pane->paneView()->fieldText("Temperature"), "3.3° C");
    EXPECT_EQ(pane->paneView()->fieldText("Wind"), "Northeast (50°) at 13.8 mph / 12 kts");
}

TEST_F(WeatherPaneTest, MetarIconFollowsTheSunAtTheObservation) {
    // Sun altitude at Zurich-Kloten by python3-ephem: +16.2° at 09:50 UTC, -59.7° at 21:50 UTC.
    pane->insertLocation(at("2"));
    waitForDownloads();
    EXPECT_EQ(server.requests(), QStringList{kMetarPath});
    EXPECT_EQ(row(0).conditions, "Mostly Cloudy, Light Rain");
    EXPECT_EQ(row(0).iconPath, kIcons + "weather-showers-day.png");
    // 09:50 UTC is one hour later in Zurich in December, hence 10:50.
    EXPECT_EQ(row(0).observationTime, wallClockAt(2026, 12, 18, 10, 50)); // Zurich's wall clock
    EXPECT_EQ(row(0).type, "");

    QByteArray night = fixtureBytes("LSZH.TXT");
    // Only the time changes and the conditions stay, so the different icon below can come only
    // from the sun's altitude.
    night.replace("2026.12.18 0950 UTC", "2026.12.18 2150 UTC");
    server.serve(kMetarPath, {200, night});
    pane->updateWeather();
    waitForDownloads();
    EXPECT_EQ(row(0).iconPath, kIcons + "weather-showers-night.png");
    EXPECT_EQ(row(0).observationTime, wallClockAt(2026, 12, 18, 22, 50));

    // Without a time the report is stamped with the place's present wall clock.
    QByteArray undated = fixtureBytes("LSZH.TXT");
    // The time no longer ends in its zone mark, so the report counts as undated.
    undated.replace(" UTC", " ---");
    server.serve(kMetarPath, {200, undated});
    // Pinned before the update, because the stamp is taken while the report is handled. 14:00 GMT
    // gives 15:00 in Zurich.
    const PinnedClock pinned(gmtInstant(2026, 12, 18, 14, 0));
    pane->updateWeather();
    waitForDownloads();
    EXPECT_EQ(row(0).observationTime, wallClockAt(2026, 12, 18, 15, 0));
}

TEST_F(WeatherPaneTest, IconsComeOnlyFromTheTranslationFile) {
    QByteArray unlisted = fixtureBytes("KJFK.xml");
    // The row's type is this name without its ".png", so it changes even though the table has no
    // icon for it.
    unlisted.replace("<icon_url_name>nra.png", "<icon_url_name>hurricane_x.png");
    server.serve(kXmlPath, {200, unlisted});
    pane->insertLocation(at("1"));
    waitForDownloads();
    EXPECT_EQ(row(0).type, "hurricane_x");
    EXPECT_EQ(row(0).iconPath, ""); // a name the file does not list: no icon

    // Without the translation file neither kind of report gets an icon; the texts still come.
    QTemporaryDir empty;
    // The new pane starts without rows, as preparePane, which brings back saved places, is not
    // called. The two insertions below are therefore rows 0 and 1.
    pane =
        std::make_unique<WeatherPane>(places.gazetteer.get(), places.defaults.get(), empty.path());
    server.serve(kXmlPath, {200, fixtureBytes("KJFK.xml")});
    pane->insertLocation(at("1"));
    pane->insertLocation(at("2"));
    waitForDownloads();
    EXPECT_EQ(row(0).iconPath, "");
    EXPECT_EQ(row(0).type, "nra");
    EXPECT_EQ(row(1).iconPath, "");
    EXPECT_EQ(row(1).conditions, "Mostly Cloudy, Light Rain");
}

TEST_F(WeatherPaneTest, FailedDownloadsKeepTheLastReport) {
    // Short enough that the answer trickling in is given up long before the 5 seconds of
    // waitForDownloads run out.
    pane->setDownloadDeadline(300);
    pane->insertLocation(at("1"));
    pane->insertLocation(at("2"));
    waitForDownloads();
    // Copies, since the rows themselves go through every failed update below and have to be
    // compared with their state before it.
    const WeatherRow good[] = {row(0), row(1)};
    FixtureServer elsewhere;
    elsewhere.serve(kMetarPath, {200, fixtureBytes("LSZH.TXT")});
    // The same machine under another name: the host differs as text, yet a redirect wrongly
    // followed would still reach this second server and show up in its requests.
    const QByteArray away =
        "Location: " + elsewhere.url(kMetarPath).replace("127.0.0.1", "localhost").toUtf8() +
        "\r\n";
    const struct {
        const char* what;
        FixtureServer::Response response;
        const char* reason; // a part of the logged reason, for both rows
    } failures[] = {
        {"error page", {404, "<html><body>Not Found</body></html>"}, "answered with status 404"},
        {"server error", {503, "Service Unavailable"}, "answered with status 503"},
        {"moved, with no new address", {302, "<html>Moved</html>"}, "answered with status 302"},
        {"moved to another host", {302, {}, false, away}, "redirected to another host (localhost)"},
        {"oversized body", {200, QByteArray(kMaxWeatherReportBytes + 1, 'x')}, "larger than 1 MiB"},
        {"a page sent as a success",
         {200, "<html><head><title>Closed (maintenance)</title></head><body>Soon</body></html>"},
         "holds none of the report's"},
        {"an answer trickling in",
         {200, QByteArray(100, ' '), false, {}, 20},
         "no complete answer within 0.3 seconds"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        server.serve(kXmlPath, f.response);
        server.serve(kMetarPath, f.response);
        // Emptied for each failure, so the counts below cover this update alone.
        log.clear();
        pane->updateWeather();
        waitForDownloads();
        EXPECT_FALSE(spinnerShown());
        // One line for each row, naming its station and the reason.
        const QStringList failed = log.filter(QStringLiteral("didFailWithError: "));
        // An assertion, because log.last() on the next line needs a log that is not empty.
        ASSERT_EQ(failed.size(), 2) << log.join('\n').toStdString();
        EXPECT_TRUE(log.last().startsWith("didFailWithError: "));
        EXPECT_EQ(failed.filter(QString::fromUtf8(f.reason)).size(), 2)
            << failed.join('\n').toStdString();
        // Two lines alone could both belong to one row; finding each station once shows that every
        // row reported its own failure.
        EXPECT_EQ(failed.filter("the station KJFK (New York").size(), 1);
        EXPECT_EQ(failed.filter("the station LSZH (Zurich").size(), 1);
        for (int i : {0, 1}) {
            EXPECT_EQ(row(i).station, good[i].station);
            EXPECT_EQ(row(i).temperature, good[i].temperature);
            EXPECT_EQ(row(i).observationTime, good[i].observationTime);
            EXPECT_EQ(row(i).iconPath, good[i].iconPath);
            // A failed download must let go of its connection, or the next update would skip the
            // row as still loading.
            EXPECT_FALSE(row(i).connection);
        }
    }
    // Covers the redirect case: the other host was named in the log but never asked.
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    // No server at all.
    places.defaults->setObject(kWeatherMetarHostKey, QStringLiteral("127.0.0.1:1"));
    pane->updateWeather();
    waitForDownloads();
    EXPECT_EQ(row(1).station, good[1].station);
}

// Resets the process's peak resident memory and gives what it is now, in bytes; -1 where the
// system keeps no peak that can be reset.
qint64 resetPeakResident() {
    // Writing 5 to this Linux file sets the recorded peak back to the present resident size, so
    // the peak read afterwards leaves out what earlier tests used.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1) return -1;
    // QFile buffers the write; closing hands it to the kernel before the peak is read.
    refs.close();
    return residentKb("VmHWM:") * 1024;
}

TEST_F(WeatherPaneTest, AnAnswerPastTheLimitIsNeverHeld) {
    const struct {
        const char* what;
        // The declared length of 2147483648 is 2 GiB, one more than a signed 32-bit integer holds,
        // so the count in the log also shows that the length was not cut short.
        std::int64_t declaredLength; // 0: chunked, no length
        const char* reason;
    } cases[] = {
        {"a length over the limit declared", 2147483648,
         "larger than 1 MiB (it declares 2147483648 bytes)"},
        {"an endless answer in chunks", 0, "larger than 1 MiB"},
    };
    // Long enough that the size limit, not the deadline, ends these downloads; the reason checked
    // below would differ otherwise.
    pane->setDownloadDeadline(20000);
    pane->insertLocation(at("1"));
    waitForDownloads();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FloodServer flood(c.declaredLength);
        // The host is read at each download, so the row filled from the fixture server asks the
        // flood server at the next update.
        places.defaults->setObject(kWeatherXmlHostKey, QString("127.0.0.1:%1").arg(flood.port()));
        log.clear();
        const qint64 before = resetPeakResident();
        pane->updateWeather();
        // A main thread kept busy a while: the network's own thread must not read on meanwhile.
        QTest::qWait(50);
        QThread::msleep(400);
        waitForDownloads();
        const QStringList failed = log.filter(QStringLiteral("didFailWithError: "));
        ASSERT_EQ(failed.size(), 1) << log.join('\n').toStdString();
        EXPECT_TRUE(failed[0].contains(c.reason)) << failed[0].toStdString();
        // Besides the limit, what the loopback's socket buffers hold; never the endless body.
        constexpr qint64 kSlack = 24 << 20;
        EXPECT_LT(flood.bodyBytesSent(), kMaxWeatherReportBytes + kSlack);
        // The memory's own slack is wider: a sanitizer's bookkeeping is counted in it too. The
        // endless body held took hundreds of megabytes.
        constexpr qint64 kMemorySlack = 64 << 20;
        // Where the peak cannot be reset, only the count of bytes sent is checked. Otherwise it
        // may grow by less than 66 MiB: twice the limit and the 64 MiB of slack.
        if (before >= 0) {
            EXPECT_LT(residentKb("VmHWM:") * 1024 - before,
                      2 * kMaxWeatherReportBytes + kMemorySlack);
        }
    }
}

TEST_F(WeatherPaneTest, ARedirectOnTheSameHostIsFollowed) {
    QByteArray night = fixtureBytes("LSZH.TXT");
    night.replace("2026.12.18 0950 UTC", "2026.12.18 2150 UTC");
    server.serve("/mirror/LSZH.TXT", {200, night});
    // The new address has no host, so it is resolved against the server that sent it and counts as
    // the same one.
    server.serve(kMetarPath, {301, {}, false, "Location: /mirror/LSZH.TXT\r\n"});
    pane->insertLocation(at("2"));
    waitForDownloads();
    EXPECT_EQ(server.requests(), (QStringList{kMetarPath, "/mirror/LSZH.TXT"}));
    // 22:50 comes from the changed copy under /mirror, so the row was filled from the second
    // answer.
    EXPECT_EQ(row(0).observationTime, wallClockAt(2026, 12, 18, 22, 50));
}

TEST_F(WeatherPaneTest, RemovingALoadingRowEndsOnlyItsDownload) {
    // The third value holds the answer back until release(), which keeps both rows loading for as
    // long as the test needs.
    server.serve(kXmlPath, {200, fixtureBytes("KJFK.xml"), true});
    server.serve(kMetarPath, {200, fixtureBytes("LSZH.TXT"), true});
    pane->insertLocation(at("1"));
    pane->insertLocation(at("2"));
    // Waits for the requests to arrive, so that both downloads are truly under way when one row is
    // removed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().size() == 2; }, 5000));
    EXPECT_EQ(pane->activityCount(), 2);
    // removeLocation works on the selected row, so New York has to be selected first.
    select(0);
    pane->removeLocation();
    EXPECT_EQ(pane->wxArrayController()->rowCount(), 1);
    // The count falls at once, without waiting for the network, and the spinner stays for the
    // other download.
    EXPECT_EQ(pane->activityCount(), 1);
    EXPECT_TRUE(spinnerShown());
    server.release();
    waitForDownloads();
    EXPECT_FALSE(spinnerShown());
    ASSERT_EQ(pane->wxArrayController()->rowCount(), 1);
    // Zurich has moved up from row 1 to row 0 during its download, so its answer must find the row
    // by something other than the old index, and New York's must not land there.
    EXPECT_EQ(row(0).location, at("2"));
    EXPECT_EQ(row(0).station, "Zurich-Kloten, Switzerland");
}

TEST_F(WeatherPaneTest, UpdateSkipsRowsStillLoading) {
    pane->insertLocation(at("2"));
    waitForDownloads();
    // Only New York's answer is held; Zurich's is still sent at once, so the update below can
    // finish one row and leave the other loading.
    server.serve(kXmlPath, {200, fixtureBytes("KJFK.xml"), true});
    pane->insertLocation(at("1"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().size() == 2; }, 5000));
    pane->updateWeather();
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().size() == 3; }, 5000));
    // Zurich's second download has ended and the one still counted is New York's first.
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->activityCount() == 1; }, 5000));
    // Zurich is asked twice and New York once: the row still loading was passed over.
    EXPECT_EQ(server.requests(), (QStringList{kMetarPath, kXmlPath, kMetarPath}));
    EXPECT_TRUE(spinnerShown());
    server.release();
    waitForDownloads();
    EXPECT_EQ(row(1).station, "New York/John F. Kennedy Intl Airport, NY");
}

TEST_F(WeatherPaneTest, ServiceFollowsTheCountryAndStationCodesStayInTheirSegment) {
    pane->insertLocation(at("3")); // not in the USA: decoded METAR, whatever the code
    pane->insertLocation(at("4")); // "../../x" never becomes part of an address
    // A null location adds no row, while a place with an unusable code does, as the count of 2
    // shows.
    pane->insertLocation(nullptr);
    EXPECT_EQ(pane->wxArrayController()->rowCount(), 2);
    waitForDownloads();
    // One request for two rows: the one with the unusable code starts no download.
    EXPECT_EQ(server.requests(),
              QStringList{QStringLiteral("/pub/data/observations/metar/decoded/YSSY.TXT")});
    // What the README's network section says goes out.
    EXPECT_EQ(server.headerNames(0),
              (QStringList{"accept-encoding", "accept-language", "cache-control", "connection",
                           "host", "pragma", "user-agent"}));
    EXPECT_FALSE(row(1).connection);
    EXPECT_FALSE(spinnerShown());
}

TEST_F(WeatherPaneTest, PlacesComeBackInOrderAndAreFetchedAtOnce) {
    EXPECT_EQ(places.defaults->integerForKey(kWeatherUnitsKey), 0);
    // The key itself has to be present, not merely read as 0.
    EXPECT_TRUE(places.defaults->contains(kWeatherUnitsKey));
    for (const char* id : {"2", "1", "2"})
        pane->insertLocation(at(id));
    waitForDownloads();
    // Disposing stores the keys of the rows in their order, and a place listed twice is stored
    // twice.
    pane->disposePane();
    EXPECT_EQ(places.defaults->arrayForKey(kWeatherLocationsKey), (QVariantList{"2", "1", "2"}));

    pane = makePane();
    pane->preparePane();
    // All three downloads have started by the time preparePane returns, before any event is
    // handled.
    EXPECT_EQ(pane->activityCount(), 3);
    waitForDownloads();
    ASSERT_EQ(pane->wxArrayController()->rowCount(), 3);
    EXPECT_EQ(row(0).location, at("2"));
    EXPECT_EQ(row(1).location, at("1"));
    EXPECT_EQ(row(2).station, "Zurich-Kloten, Switzerland");
    // Three requests from the first pane and three from the second: a repeated place is fetched
    // for each of its rows.
    EXPECT_EQ(server.requests().size(), 6);
}

TEST_F(WeatherPaneTest, AddingThroughTheSheetOffersFourCharacterStationsOnly) {
    pane->addLocation();
    // The sheet is looked up among the children of the pane's view once addLocation has opened it.
    auto* sheet = pane->paneView()->findChild<GazetteerSelectSheet*>();
    ASSERT_TRUE(sheet);
    QStringList offered;
    for (int i = 0; i < sheet->itemsController()->rowCount(); ++i)
        offered << sheet->itemsController()->placeAt(i)->key();
    // Sorted because this test is about which places are offered, not about their order.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"1", "2", "3"})); // not "../../x"
    // Typed in small letters: the search finds "Zurich" regardless of case, and Return takes it.
    sheet->searchField()->setText(QStringLiteral("zurich"));
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    ASSERT_EQ(pane->wxArrayController()->rowCount(), 1);
    EXPECT_EQ(row(0).location, at("2"));
    EXPECT_TRUE(spinnerShown());
    waitForDownloads();
    EXPECT_FALSE(spinnerShown());
    // Column 3 of the table shows the conditions.
    EXPECT_EQ(
        pane->wxArrayController()->data(pane->wxArrayController()->index(0, 3), Qt::DisplayRole),
        "Mostly Cloudy, Light Rain");
}

TEST_F(WeatherPaneTest, APaneGoingAwayWithDownloadsUnderWayIsNotCalledBack) {
    server.serve(kMetarPath, {200, fixtureBytes("LSZH.TXT"), true});
    pane->insertLocation(at("2"));
    // The request must have reached the server first, so that the pane goes away with an answer
    // still owed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().size() == 1; }, 5000));
    pane.reset();
    server.release();
    // Gives the late answer time to arrive and be handled; a callback into the destroyed pane
    // would happen here.
    QTest::qWait(50);
    // Getting this far is the result; there is no pane left to ask.
    SUCCEED();
}

} // namespace
