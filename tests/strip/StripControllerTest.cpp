/*
 * Runs a real StripController over four known places with the time pinned, and checks what its
 * clocks show, store and repaint. The fixture owns both, and a test calls start(), startShown() or
 * restart() before it touches a clock. Changes then come in through the menus, the pickers, the
 * window's size or the user defaults, and the results are read back from the clock views and the
 * defaults. Paint tests count events with an event filter: they change something, run
 * clockHeartbeat() where a beat is wanted, and process events so that queued paints arrive before
 * the counts are read.
 */
#include "strip/StripController.h"

#include "StripPlaces.h"
#include "calendar/Heartbeat.h"
#include "strip/ClockColor.h"
#include "strip/ColorPanel.h"
#include "strip/DigitalClockView.h"
#include "strip/StripWindow.h"
#include "support/PinnedClock.h"
#include "support/ScopedLocale.h"

#include <QAction>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace qv;

namespace {

struct StripControllerTest : ::testing::Test {
    // 2026-01-06 21:05:20 GMT: no clock's minute turns while a test runs.
    PinnedClock pinned{instantFromUnix(1767733520)};
    // Declared before the strip because members are destroyed in reverse order: the controller is
    // built on a reference to this gazetteer and has to go first.
    StripPlaces places;
    std::unique_ptr<StripController> strip;

    StripController& start() {
        // make_unique builds the new controller before the assignment drops an old one, so a
        // second start() needs strip.reset() first, or two controllers would live at once.
        strip = std::make_unique<StripController>(*places.gazetteer);
        strip->setUp();
        return *strip;
    }
    // Starts with the strip on screen and every first paint done.
    bool startShown() {
        start();
        strip->window()->show();
        if (!QTest::qWaitForWindowExposed(strip->window())) return false;
        // Delivers the paints still queued from showing the window, so that a test's counters
        // start from a strip at rest.
        QCoreApplication::processEvents();
        return true;
    }
    // Quits and starts again from the settings on disk.
    StripController& restart() {
        // The order matters: the clocks are saved while their controller still exists, it is
        // destroyed before the settings are read again, and only then is a new one built. Views
        // and pickers fetched before this call are dangling after it.
        strip->saveClocks();
        strip.reset();
        UserDefaults::standard().reload();
        return start();
    }
    UserDefaults& defaults() { return UserDefaults::standard(); }
    // Counts clocks from 0 at the left. The view goes with its clock, so a pointer kept across
    // setNumberOfClocks() is good only if that clock stays.
    DigitalClockView* clock(int i) { return strip->clockControllers().at(size_t(i))->clockView(); }
    QStringList keys() {
        QStringList out;
        for (int i = 0; i < strip->clockCount(); ++i)
            out << clock(i)->locationPicker()->location()->key();
        return out;
    }
    // The menu's n-th item from the top, counting from 1: an option or a number of clocks.
    QAction* item(QMenu* menu, int n) { return menu->actions().value(n - 1); }
    // What the screen shows of the tile, against the tile drawn whole at the same instant.
    static bool shownAsDrawn(DigitalClockTileView* tile) {
        // Only the visible part can be compared: a clock is 43 pixels high in a window of 42, so
        // the screen may hold less than the whole tile.
        const QRect seen = tile->visibleRegion().boundingRect();
        // The grab below takes its corner in the window's coordinates, not the tile's.
        const QPoint at = tile->mapTo(tile->window(), seen.topLeft());
        const QImage screen =
            tile->screen()
                ->grabWindow(tile->window()->winId(), at.x(), at.y(), seen.width(), seen.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        // Both images are RGB32 because QImage's comparison finds images of different formats
        // unequal.
        QImage drawn(tile->size(), QImage::Format_RGB32);
        {
            // The inner block ends the painter before the image is copied and compared.
            QPainter p(&drawn);
            // Draws for the pinned instant, so a test that moves the clock must run a heartbeat
            // before it compares, or the screen still holds the older text.
            tile->draw(p, now());
        }
        return screen == drawn.copy(seen);
    }
    QList<int> clockXs() {
        QList<int> xs;
        for (int i = 0; i < strip->clockCount(); ++i)
            xs << clock(i)->x();
        return xs;
    }
};

TEST_F(StripControllerTest, AFirstLaunchShowsThreeClocksInThreeColours) {
    start();
    EXPECT_EQ(keys(), (QStringList{"6104", "4515", "2933"}));
    // From left to right: red, violet, yellow. Later tests use these values to tell that a clock
    // kept its colour.
    const QColor want[] = {QColor::fromRgbF(1.0f, 0.15f, 0.2f), QColor::fromRgbF(0.55f, 0.5f, 1.0f),
                           QColor::fromRgbF(1.0f, 0.85f, 0.2f)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(clock(i)->tileView()->color(), want[i]) << i;
        // Clocks stand side by side from x 12: 12, 187 and 362. The last ends at 537, and 10 more
        // pixels make the window's 547, hence the 22 + count * width in the tests below.
        EXPECT_EQ(clock(i)->geometry(), QRect(12 + i * 175, 0, 175, 43));
        EXPECT_EQ(clock(i)->locationPicker()->borderMask(), LocationPicker::TopBorder);
        // The mask adds up what a label shows: 1 for the name, 2 for the region, 4 for the
        // country.
        EXPECT_EQ(clock(i)->locationPicker()->nameMask(), 1);
    }
    EXPECT_EQ(strip->window()->size(), QSize(547, 42));
    EXPECT_EQ(defaults().integerForKey("StripWindowClockWidth"), 175);
    EXPECT_FALSE(strip->stripWindow()->floats());
    strip->updateMenu(strip->stripMenu());
    for (int tag = 1; tag <= 7; ++tag)
        EXPECT_FALSE(item(strip->stripMenu(), tag)->isChecked()) << tag;
    EXPECT_TRUE(strip->heartbeat().isActive());
    EXPECT_TRUE(strip->heartbeat().isSingleShot()); // aimed anew at every beat
    EXPECT_EQ(strip->heartbeat().timerType(), Qt::PreciseTimer);
    // 1002 is the longest delay heartbeatDelayMs() gives in the cases of the next test, for a beat
    // aimed from exactly a whole second.
    EXPECT_LE(strip->heartbeat().remainingTime(), 1002);
}

TEST_F(StripControllerTest, TheHeartbeatComesJustAfterEveryWholeSecond) {
    // The delay is the time left to the next whole second, plus 2 ms, in whole milliseconds
    // rounded up. 100.25 leaves 750, so 752; 100.9995 leaves half a millisecond, so 3; -0.5 leaves
    // 500 up to zero, so 502. A time already on a second waits for the following one.
    const struct {
        double t;
        int delay;
    } cases[] = {
        {100.0, 1002}, {100.25, 752}, {100.9995, 3}, {-0.5, 502}, {-60.0, 1002}, {1e9 + 0.5, 502},
    };
    for (const auto& c : cases)
        EXPECT_EQ(heartbeatDelayMs(Instant::fromSeconds(c.t)), c.delay) << c.t;
    // No next second can be worked out from NaN, so the delay falls back to a plain second and the
    // strip keeps beating.
    EXPECT_EQ(heartbeatDelayMs(Instant::fromSeconds(std::numeric_limits<double>::quiet_NaN())),
              1000);
}

// What the tiles show at the program's current instant, in winter and summer, checked against the
// system's time-zone database.
TEST_F(StripControllerTest, TheClocksShowTheirPlacesLocalTimes) {
    start();
    // With 24 hours and the zone shown, the text can be built from the hour, the minute and the
    // abbreviation alone, without AM or PM.
    defaults().setBool("StripWindowUse24HourClock", true);
    defaults().setBool("StripWindowShowZone", true);
    for (const double unix : {1767733520.0, 1782907200.0}) { // 2026-01-06 21:05:20, 07-01 12:00
        pinned.set(instantFromUnix(unix));
        for (int i = 0; i < 3; ++i) {
            // Relies on kKnown listing its first three places in the order of the first launch's
            // clocks.
            const QTimeZone zone(StripPlaces::kKnown[i].ianaId);
            const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(unix), zone);
            // The hour has no leading zero and the minute has two digits: Tokyo in January reads
            // 6:05 JST, being nine hours past 21:05 GMT.
            const QString expected = QStringLiteral("%1:%2 %3")
                                         .arg(local.time().hour())
                                         .arg(local.time().minute(), 2, 10, QChar('0'))
                                         .arg(zone.abbreviation(local));
            EXPECT_EQ(clock(i)->tileView()->timeString(), expected) << unix;
        }
    }
}

TEST_F(StripControllerTest, APlaceChosenThroughTheSheetChangesTheClock) {
    start();
    defaults().setBool("StripWindowShowZone", true);
    LocationPicker* picker = clock(2)->locationPicker();
    // The picker's first menu item opens the sheet; the ASSERT below stops the test if it did not,
    // since the next lines use the pointer.
    picker->menu()->actions().at(0)->trigger();
    GazetteerSelectSheet* sheet = picker->openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->parentWidget(), strip->window());
    // Typing is enough to make Boston the choice, so the OK action takes it without a row being
    // clicked.
    sheet->searchField()->setText("bost");
    sheet->okButtonAction();
    EXPECT_EQ(keys(), (QStringList{"6104", "4515", "77"}));
    EXPECT_EQ(picker->labelText(), "Boston");
    const Instant july = instantFromUnix(1782907200); // 2026-07-01 12:00 GMT
    // Noon GMT less five hours, plus the hour of daylight time in force in July, is 8 in the
    // morning.
    EXPECT_EQ(clock(2)->tileView()->timeStringAt(july), "8:00 AM EDT");
}

TEST_F(StripControllerTest, EveryOptionChangesWhatTheStripShows) {
    start();
    const Instant t = instantFromUnix(1767733509); // 2026-01-06 21:05:09 GMT, a Tuesday
    DigitalClockTileView* london = clock(1)->tileView();
    EXPECT_EQ(london->timeStringAt(t), "9:05 PM");
    // The steps build on each other, as each trigger flips one option and leaves the rest. Item 1
    // comes twice: first to 24 hours, last back to 12 with the other three options still on.
    const struct {
        int tag;
        const char* text;
    } steps[] = {{1, "21:05"},
                 {2, "21:05:09"},
                 {3, "Tue 21:05:09"},
                 {4, "Tue 21:05:09 GMT"},
                 {1, "Tue 9:05:09 PM GMT"}};
    for (const auto& s : steps) {
        item(strip->stripMenu(), s.tag)->trigger();
        EXPECT_EQ(london->timeStringAt(t), s.text) << s.tag;
    }
    EXPECT_FALSE(defaults().boolForKey("StripWindowUse24HourClock"));
    // An option switched off is stored as false, not removed from the settings.
    EXPECT_TRUE(defaults().objectForKey("StripWindowUse24HourClock").isValid());

    // Region and country change every label at once.
    const struct {
        int tag;
        int mask;
        const char* label;
    } labels[] = {{5, 3, "London, England"},
                  {6, 7, "London, England, United Kingdom"},
                  {5, 5, "London, United Kingdom"},
                  {6, 1, "London"}};
    for (const auto& l : labels) {
        item(strip->stripMenu(), l.tag)->trigger();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(clock(i)->locationPicker()->nameMask(), l.mask) << l.tag;
        EXPECT_EQ(clock(1)->locationPicker()->labelText(), l.label);
    }
    item(strip->stripMenu(), 7)->trigger();
    EXPECT_TRUE(strip->stripWindow()->floats());
    // The ticks are read only after updateMenu(). By now the zone (item 4) is on from the steps
    // above, and 24 hours (item 1) is off again.
    strip->updateMenu(strip->stripMenu());
    EXPECT_TRUE(item(strip->stripMenu(), 7)->isChecked());
    EXPECT_TRUE(item(strip->stripMenu(), 4)->isChecked());
    EXPECT_FALSE(item(strip->stripMenu(), 1)->isChecked());
    item(strip->stripMenu(), 7)->trigger();
    EXPECT_FALSE(strip->stripWindow()->floats());
}

// The Preferences window writes these settings; the strip hears the settings' change.
TEST_F(StripControllerTest, LabelAndLevelSettingsWrittenElsewhereAreReReadAtOnce) {
    start();
    // Neither a menu item nor a heartbeat is involved: the write itself must reach the labels. The
    // mask becomes 1 + 4, and 7 once the region joins.
    defaults().setBool("StripWindowShowCountry", true);
    EXPECT_EQ(clock(0)->locationPicker()->nameMask(), 5);
    EXPECT_FALSE(strip->stripWindow()->floats());
    defaults().setBool("StripWindowFloats", true);
    EXPECT_TRUE(strip->stripWindow()->floats());
    defaults().setBool("StripWindowShowRegion", true);
    EXPECT_EQ(clock(0)->locationPicker()->nameMask(), 7);
}

// The Preferences window may write the time options too: the clocks' texts follow them.
TEST_F(StripControllerTest, TimeOptionsWrittenElsewhereChangeTheClocksTexts) {
    start();
    const Instant t = instantFromUnix(1767733509); // 2026-01-06 21:05:09 GMT
    DigitalClockTileView* london = clock(1)->tileView();
    EXPECT_EQ(london->timeStringAt(t), "9:05 PM");
    defaults().setBool("StripWindowShowSeconds", true);
    EXPECT_EQ(london->timeStringAt(t), "9:05:09 PM");
    defaults().setBool("StripWindowUse24HourClock", true);
    EXPECT_EQ(london->timeStringAt(t), "21:05:09");
    // Removing a setting counts as a change too, and an absent option is off.
    defaults().removeObject("StripWindowShowSeconds");
    EXPECT_EQ(london->timeStringAt(t), "21:05");
}

TEST_F(StripControllerTest, ResizingSnapsToWholeClockWidthsAndStoresThem) {
    start();
    // A width is what remains after the 22 pixels of margin, divided by three clocks, rounded down
    // and kept within 100 to 250. For 600, 578 / 3 gives 192 and a total of 22 + 576 = 598; 1000
    // would give 326, so 250 and 772; 21 leaves nothing, so 100 and 322.
    const struct {
        int proposed, width, total;
    } cases[] = {{21, 100, 322}, {322, 100, 322}, {600, 192, 598}, {1000, 250, 772}};
    for (const auto& c : cases) {
        EXPECT_EQ(strip->windowWillResize({c.proposed, 42}), QSize(c.total, 42)) << c.proposed;
        EXPECT_EQ(clockXs(), (QList<int>{12, 12 + c.width, 12 + 2 * c.width}));
        EXPECT_EQ(clock(2)->width(), c.width);
        EXPECT_EQ(defaults().integerForKey("StripWindowClockWidth"), c.width);
    }
    // Leaves a width that is neither the default nor a limit, so finding 192 after the restart
    // shows that it came from the settings.
    strip->windowWillResize({600, 42});
    restart();
    EXPECT_EQ(defaults().integerForKey("StripWindowClockWidth"), 192);
    EXPECT_EQ(strip->window()->width(), 598);
}

TEST_F(StripControllerTest, TheCountAddsAndRemovesClocksOnTheRight) {
    start();
    clock(0)->locationPicker()->setLocation(places.at("77"));
    strip->setNumberOfClocks(5);
    // Clocks added beyond those on the strip get the default place, whose key is 0, and the
    // default colour, while the three on the left keep what they had.
    EXPECT_EQ(keys(), (QStringList{"77", "4515", "2933", "0", "0"}));
    EXPECT_EQ(clock(4)->tileView()->color(), DigitalClockTileView::defaultColor());
    EXPECT_EQ(strip->window()->width(), 22 + 5 * 175);
    strip->setNumberOfClocks(2);
    EXPECT_EQ(keys(), (QStringList{"77", "4515"}));
    strip->setNumberOfClocks(5); // the removed clocks are not remembered
    EXPECT_EQ(keys(), (QStringList{"77", "4515", "0", "0", "0"}));
    EXPECT_EQ(clock(2)->tileView()->color(), DigitalClockTileView::defaultColor());
    // Asking for the count already there changes nothing: no clock is added, and width and
    // positions stay.
    strip->setNumberOfClocks(5);
    EXPECT_EQ(strip->clockCount(), 5);
    EXPECT_EQ(strip->window()->width(), 22 + 5 * 175);
    EXPECT_EQ(clockXs(), (QList<int>{12, 187, 362, 537, 712}));
}

TEST_F(StripControllerTest, TheCountMenuOffersWhatFitsOnTheScreen) {
    start();
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    // Moved before updateMenu(), because what fits depends on where the window's left edge stands.
    strip->window()->move(visible.x() + 100, visible.y() + 50);
    // The room right of the left edge, less the margins, in whole clocks of 175. On a screen 1280
    // wide, (1280 - 100 - 22) / 175 gives 6, so items 1 to 6 are enabled.
    const int fit = (visible.width() - 100 - 22) / 175;
    strip->updateMenu(strip->countMenu());
    for (int tag = 1; tag <= StripController::kMaxClockCount; ++tag) {
        EXPECT_EQ(item(strip->countMenu(), tag)->isEnabled(), tag <= fit) << tag;
        EXPECT_EQ(item(strip->countMenu(), tag)->isChecked(), tag == 3) << tag;
    }
    item(strip->countMenu(), 2)->trigger();
    EXPECT_EQ(strip->clockCount(), 2);
    // A window whose left edge lies past the visible area fits no clock: everything disabled.
    strip->window()->move(visible.x() + visible.width() - 50, visible.y() + 50);
    strip->updateMenu(strip->countMenu());
    for (int tag = 1; tag <= StripController::kMaxClockCount; ++tag)
        EXPECT_FALSE(item(strip->countMenu(), tag)->isEnabled()) << tag;
}

TEST_F(StripControllerTest, AResizedWindowOffEveryScreenIsBroughtBack) {
    start();
    const QRect first = QGuiApplication::primaryScreen()->geometry();
    // Far enough to the right that the window should touch no screen.
    strip->window()->move(first.right() + 5000, 40);
    strip->setIsDragging(true);
    strip->setNumberOfClocks(4);
    EXPECT_EQ(strip->window()->x(), first.right() + 5000); // not while the title bar is held
    strip->setIsDragging(false);
    // The first resize after the drag has ended brings the window back, to 30 pixels in from the
    // primary screen's top left corner.
    strip->setNumberOfClocks(2);
    EXPECT_EQ(strip->window()->pos(), first.topLeft() + QPoint(30, 30));
    EXPECT_EQ(strip->window()->width(), 22 + 2 * 175);
}

TEST_F(StripControllerTest, ClocksColoursOptionsAndCountSurviveARestart) {
    start();
    strip->setNumberOfClocks(4);
    clock(3)->locationPicker()->setLocation(places.at("77"));
    // The alpha of 0.5 is there to show that it is stored along with the three colour components.
    clock(1)->tileView()->setColor(QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.5f));
    item(strip->stripMenu(), 2)->trigger();
    item(strip->stripMenu(), 6)->trigger();
    // Three pixels more than four clocks of 130 need: (545 - 22) / 4 rounds down to 130, so the
    // restarted window is 542 wide, not 545.
    strip->windowWillResize({22 + 4 * 130 + 3, 42});
    restart();
    EXPECT_EQ(keys(), (QStringList{"6104", "4515", "2933", "77"}));
    EXPECT_EQ(clock(1)->tileView()->color(), QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(clock(0)->tileView()->color(), QColor::fromRgbF(1.0f, 0.15f, 0.2f));
    EXPECT_EQ(strip->window()->width(), 22 + 4 * 130);
    EXPECT_EQ(clock(3)->geometry(), QRect(12 + 3 * 130, 0, 130, 43));
    // Item 6 added the country to the name, and the mask 1 + 4 came back from the settings.
    EXPECT_EQ(clock(0)->locationPicker()->nameMask(), 5);
    EXPECT_TRUE(defaults().boolForKey("StripWindowShowSeconds"));
}

TEST_F(StripControllerTest, DamagedSettingsGiveAWorkingStrip) {
    // A stored empty list, a zero width, an unreadable colour, a place that no longer exists.
    defaults().setObject("StripWindowClockItems", QVariantList{});
    defaults().setObject("StripWindowClockWidth", qint64(0));
    start();
    EXPECT_EQ(keys(), (QStringList{"6104", "4515", "2933"}));
    EXPECT_EQ(strip->window()->width(), 22 + 3 * 175);
    // QRect::right() is the last column inside the area, so 1 is added to get its edge before the
    // window's x and the margins are taken off.
    EXPECT_EQ(strip->maxVisibleClocks(),
              (QGuiApplication::primaryScreen()->availableGeometry().right() + 1 -
               strip->window()->x() - 22) /
                  175);

    // The running strip goes before the settings are written, as it listens to their changes; the
    // next start() then reads exactly this list.
    strip.reset();
    // Each item fails in its own way, and each still yields a clock: an unreadable colour costs
    // only the colour, an unknown place keeps its key, and an item that is no map gets defaults
    // for both.
    defaults().setObject(
        "StripWindowClockItems",
        QVariantList{QVariantMap{{"Color", "not a colour"}, {"Location", "4515"}},
                     QVariantMap{{"Color", archivedClockColor(Qt::green)}, {"Location", "999"}},
                     QString("not an item")});
    defaults().setObject("StripWindowClockWidth", qint64(-40));
    start();
    // An identifier of no place is kept; an item without one gets the default place's.
    EXPECT_EQ(keys(), (QStringList{"4515", "999", "0"}));
    EXPECT_EQ(clock(0)->tileView()->color(), DigitalClockTileView::defaultColor());
    EXPECT_EQ(clock(1)->tileView()->color(), QColor(Qt::green));
    EXPECT_EQ(strip->window()->width(), 22 + 3 * 175);
}

TEST_F(StripControllerTest, ADoubleClickedTileTakesTheColourPanelsPicks) {
    start();
    DigitalClockTileView* tile = clock(2)->tileView();
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_NE(ColorPanel::target(), tile); // a single click does nothing
    QTest::mouseDClick(tile, Qt::LeftButton);
    ASSERT_EQ(ColorPanel::target(), tile);
    QColorDialog& panel = ColorPanel::shared();
    EXPECT_TRUE(panel.testOption(QColorDialog::DontUseNativeDialog));
    // Compared as 8-bit values, because QColor's own comparison looks at 16-bit components, where
    // 0.85 and its nearest 8-bit step differ.
    EXPECT_EQ(panel.currentColor().rgba(), QColor::fromRgbF(1.0f, 0.85f, 0.2f).rgba());
    panel.setCurrentColor(Qt::blue);
    EXPECT_EQ(tile->color(), QColor(Qt::blue));
    EXPECT_EQ(clock(1)->tileView()->color(), QColor::fromRgbF(0.55f, 0.5f, 1.0f));
    // The tile pointer is dangling from here on; the lines below use only the first clock.
    strip->setNumberOfClocks(1); // the tile goes: the panel is left without a target
    EXPECT_EQ(ColorPanel::target(), nullptr);
    panel.setCurrentColor(Qt::red);
    EXPECT_EQ(clock(0)->tileView()->color(), QColor::fromRgbF(1.0f, 0.15f, 0.2f));
    // The panel is shared by the whole program, so it is not left open for the tests that follow.
    panel.hide();
}

// The tile's gradient runs from the clock's colour at the bottom to a light tint at the top.
TEST_F(StripControllerTest, TilesAreDrawnInTheirClocksColour) {
    start();
    DigitalClockTileView* tile = clock(1)->tileView(); // (0.55, 0.5, 1.0)
    QImage image(tile->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        tile->draw(p, instantFromUnix(0));
    }
    // Sampled two pixels in from the left edge, clear of the text in the middle.
    const QColor bottom = image.pixelColor(2, image.height() - 2);
    const QColor top = image.pixelColor(2, 2);
    EXPECT_NEAR(bottom.redF(), 0.55, 0.06);
    EXPECT_NEAR(bottom.greenF(), 0.5, 0.06);
    EXPECT_NEAR(bottom.blueF(), 1.0, 0.06);
    // The tint is 35% of the colour and 65% white: red 0.35 * 0.55 + 0.65 is about 0.84. Blue is
    // full at both ends and would tell nothing.
    EXPECT_NEAR(top.redF(), 0.35 * 0.55 + 0.65, 0.06);
    EXPECT_NEAR(top.greenF(), 0.35 * 0.5 + 0.65, 0.06);
    // Black digits in the middle.
    int dark = 0;
    // The tile's own colour is far lighter than a grey of 60, even at the bottom where it comes to
    // about 150, so only ink counts. Four rows at the top and bottom are left out to skip the
    // edges.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 4; y < image.height() - 4; ++y)
            dark += qGray(image.pixel(x, y)) < 60;
    EXPECT_GT(dark, 20);
}

// Counts the paint events each watched widget receives.
struct PaintCounter : QObject {
    QMap<QObject*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints[watched];
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

TEST_F(StripControllerTest, AHeartbeatRepaintsOnlyTheTilesWhoseTextOrColourChanged) {
    ASSERT_TRUE(startShown());
    PaintCounter counter;
    for (int i = 0; i < 3; ++i)
        clock(i)->tileView()->installEventFilter(&counter);
    // The tiles repainted by one heartbeat after `change`.
    const auto repaintedAfter = [&](const std::function<void()>& change) {
        // Cleared before the change, so that a paint the change itself causes is counted with the
        // heartbeat's.
        counter.paints.clear();
        change();
        strip->clockHeartbeat();
        // Updates asked for by the beat are only queued; without this the counts would be read
        // before the paints happen.
        QCoreApplication::processEvents();
        QList<int> paints;
        for (int i = 0; i < 3; ++i)
            paints << counter.paints.value(clock(i)->tileView());
        return paints;
    };
    // The pinned clock stands still, so a beat finds the same texts and colours and paints
    // nothing.
    EXPECT_EQ(repaintedAfter([] {}), (QList<int>{0, 0, 0}));
    EXPECT_EQ(repaintedAfter([&] { clock(1)->tileView()->setColor(Qt::green); }),
              (QList<int>{0, 1, 0}));
    // The place of the first clock, in another zone, on the third.
    EXPECT_EQ(repaintedAfter([&] { clock(2)->locationPicker()->setLocation(places.at("6104")); }),
              (QList<int>{0, 0, 1}));
    EXPECT_EQ(repaintedAfter([&] { strip->toggleOption(1); }), (QList<int>{1, 1, 1}));
    // The strip's menu and a clock's picker show their change at once, not at the next beat.
    const auto repaintedAtOnceBy = [&](const std::function<void()>& change) {
        counter.paints.clear();
        change();
        QCoreApplication::processEvents();
        QList<int> paints;
        for (int i = 0; i < 3; ++i)
            paints << counter.paints.value(clock(i)->tileView());
        return paints;
    };
    EXPECT_EQ(repaintedAtOnceBy([&] { strip->toggleOption(1); }), (QList<int>{1, 1, 1}));
    EXPECT_EQ(repaintedAtOnceBy([&] {
                  // The signal is emitted by hand, since setLocation() stands in here for a choice
                  // made in the picker's menu.
                  clock(1)->locationPicker()->setLocation(places.at("2933"));
                  emit clock(1)->locationPicker()->selectionChanged();
              }),
              (QList<int>{0, 1, 0}));
    // The next minute's text differs from the one shown.
    EXPECT_EQ(
        repaintedAfter([&] { clock(0)->tileView()->redrawIfChangedAt(now().plusSeconds(60)); }),
        (QList<int>{1, 0, 0}));
    // A paint of part of a tile whose colour changed is followed by one of the whole tile.
    EXPECT_EQ(repaintedAfter([&] {
                  // The first paint covers only a 10 by 10 corner in the new colour. Were the tile
                  // to take that as the colour shown, the beat would find no change and leave the
                  // rest in the old one; hence two paints.
                  clock(0)->tileView()->setColor(Qt::blue);
                  clock(0)->tileView()->repaint(0, 0, 10, 10);
              }),
              (QList<int>{2, 0, 0}));
    EXPECT_EQ(repaintedAfter([] {}), (QList<int>{0, 0, 0}));
}

// Records the region of every paint event a widget receives.
struct PaintRegions : QObject {
    QList<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override {
        // The cast is valid because the type was checked just before. The region is in the
        // widget's own coordinates.
        if (event->type() == QEvent::Paint) regions << static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(StripControllerTest, WithSecondsShownABeatRepaintsOnlyTheDigitsThatChanged) {
    start();
    strip->toggleOption(2);
    strip->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip->window()));
    QCoreApplication::processEvents();
    DigitalClockTileView* tile = clock(1)->tileView();
    PaintRegions painted;
    tile->installEventFilter(&painted);
    const auto shownMatchesDrawn = [&] { return shownAsDrawn(tile); };
    ASSERT_TRUE(shownMatchesDrawn());
    // 21:05:20 GMT, then one second on (a digit), then into the next minute (three digits).
    const struct {
        int seconds;
        const char* text;
        int widest; // of the painted part, in pixels
    } steps[] = {{1, "9:05:21 PM", tile->width() / 4}, {40, "9:06:01 PM", tile->width() / 2}};
    for (const auto& step : steps) {
        painted.regions.clear();
        pinned.set(now().plusSeconds(step.seconds));
        strip->clockHeartbeat();
        QCoreApplication::processEvents();
        EXPECT_EQ(tile->timeString(), step.text);
        // Exactly one paint, so that the region measured next is all that was repainted.
        ASSERT_EQ(painted.regions.size(), 1) << step.text;
        EXPECT_LE(painted.regions[0].boundingRect().width(), step.widest) << step.text;
        // A small region is not enough: this fails if a changed digit, or ink reaching out of it,
        // was left stale outside that region.
        EXPECT_TRUE(shownMatchesDrawn()) << step.text;
    }
    // A new colour repaints the whole tile.
    painted.regions.clear();
    tile->setColor(Qt::green);
    strip->clockHeartbeat();
    QCoreApplication::processEvents();
    ASSERT_EQ(painted.regions.size(), 1);
    EXPECT_EQ(painted.regions[0].boundingRect(), tile->visibleRegion().boundingRect());
    EXPECT_TRUE(shownMatchesDrawn());
}

// Right to left, the digits' places do not follow their order in the text: what a beat repaints
// must still leave every tile as it is drawn.
TEST_F(StripControllerTest, InARightToLeftLocaleABeatLeavesTheTilesAsDrawn) {
    // Set before start(), so that the strip's first texts are already made in this locale.
    ScopedLocale arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
    start();
    strip->toggleOption(2); // seconds
    strip->toggleOption(3); // the weekday, in Arabic letters
    strip->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip->window()));
    QCoreApplication::processEvents();
    // The steps add up, from 21:05:20 to 21:05:21, 21:06:01 and 22:06:01 GMT, so a second, the
    // minute and the hour change in turn.
    for (const int seconds : {1, 40, 3600}) {
        pinned.set(now().plusSeconds(seconds));
        strip->clockHeartbeat();
        QCoreApplication::processEvents();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(shownAsDrawn(clock(i)->tileView())) << seconds << " s on, clock " << i;
    }
}

TEST_F(StripControllerTest, TheContextMenuEndsWithTheSharedMenus) {
    start();
    QMenu app("Quorvane"), view("View"), window("Window");
    strip->setSharedMenus({&app, &view, &window});
    strip->setSharedMenus({&app, &view, &window}); // set again: still once each
    QStringList submenus;
    // The options have no submenu and are passed over; the count's own submenu comes before the
    // shared ones.
    for (QAction* a : strip->stripMenu()->actions())
        if (a->menu()) submenus << a->menu()->title();
    EXPECT_EQ(submenus, (QStringList{"Number of Clocks", "Quorvane", "View", "Window"}));

    // A right click anywhere on the strip, here on a tile, brings the menu up to date and
    // shows it.
    defaults().setBool("StripWindowShowZone", true);
    strip->window()->show();
    DigitalClockTileView* tile = clock(1)->tileView();
    QContextMenuEvent click(QContextMenuEvent::Mouse, {5, 5}, tile->mapToGlobal(QPoint(5, 5)));
    // Delivered at once to the tile; a context menu event that a widget does not accept goes on to
    // its parent.
    QCoreApplication::sendEvent(tile, &click);
    EXPECT_TRUE(strip->stripMenu()->isVisible());
    // The test never calls updateMenu() here, so the tick shows that the right click did.
    EXPECT_TRUE(item(strip->stripMenu(), 4)->isChecked());
    strip->stripMenu()->hide();
}

} // namespace

TEST_F(StripControllerTest, AnOverlongStoredClockListGivesTheMostTheMenuOffers) {
    QVariantList items;
    for (int i = 0; i < 5000; ++i)
        items.append(QVariantMap{{"Color", archivedClockColor(Qt::green)}, {"Location", "4515"}});
    defaults().setObject("StripWindowClockItems", items);
    start();
    // The 5000 stored clocks are cut to the largest count the menu has, each kept one with its
    // stored place.
    EXPECT_EQ(keys(), QStringList(StripController::kMaxClockCount, "4515"));
}

// A place renamed or removed elsewhere (the Locations pane) shows at once in its clock's picker,
// and a screen reader hears the clock's new name.
TEST_F(StripControllerTest, ARenamedOrRemovedPlaceShowsAtOnce) {
    // The strip has to be on screen, as hidden widgets get no paint events.
    ASSERT_TRUE(startShown());
    PaintCounter counter;
    for (int i = 0; i < 3; ++i)
        clock(i)->locationPicker()->installEventFilter(&counter);
    const LocationRef london = places.at("4515");
    london->setName("Londinium");
    // The new name is set on the place first; this call then tells the gazetteer, and through it
    // the picker.
    places.gazetteer->updateLocation(london);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints.value(clock(1)->locationPicker()), 1);
    EXPECT_EQ(counter.paints.value(clock(0)->locationPicker()), 0);
    EXPECT_TRUE(clock(1)->tileView()->accessibleName().startsWith("Londinium"))
        << clock(1)->tileView()->accessibleName().toStdString();

    counter.paints.clear();
    places.gazetteer->removeLocation(places.at("2933"));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints.value(clock(2)->locationPicker()), 1);
    EXPECT_EQ(clock(2)->locationPicker()->labelText(), clock(2)->tileView()->accessibleName());
    // With its place gone, the clock falls back to the default place's name in both the label and
    // the accessible name.
    EXPECT_TRUE(clock(2)->tileView()->accessibleName().startsWith("Default Location"));
}
