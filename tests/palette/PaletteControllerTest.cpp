#include "PaletteFixture.h"

#include "platform/UserDefaults.h"
#include "support/LogRecorder.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;

namespace {
// Each step logged by every pane in the pane order: "prepare Almanac", "prepare Map", and so on.
QStringList eachPaneInOrder(const QStringList& steps) {
    const QStringList order = {"Almanac",  "Map",     "Schedules", "Alarms",
                               "Distance", "Weather", "Locations"};
    QStringList log;
    for (const QString& step : steps)
        for (const QString& n : order)
            log << step + " " + n;
    return log;
}
} // namespace

TEST(PaletteController, StartupShowsThePaneChosenLast) {
    struct Case {
        QVariant stored;
        int shown; // 0: the box stays empty and no item is selected
    } const cases[] = {{QVariant(), 1}, {qint64(5), 5}, {qint64(7), 7},
                       {qint64(0), 0},  {qint64(9), 0}, {qint64(-3), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        PaletteFixture f;
        if (c.stored.isValid()) UserDefaults::standard().setObject("PaletteSelectedTab", c.stored);
        f.palette->setUp();
        EXPECT_EQ(f.palette->selectedItemTag(), c.shown);
        if (c.shown) {
            EXPECT_EQ(f.palette->contentView(), f.viewOf(c.shown));
            EXPECT_TRUE(f.palette->toolbarItem(c.shown)->isChecked());
            EXPECT_EQ(f.log, QStringList{"select " + paneIdentifier(c.shown)});
        } else {
            EXPECT_EQ(f.palette->contentView(), nullptr);
            EXPECT_TRUE(f.log.isEmpty());
        }
        // Start-up stores nothing.
        EXPECT_EQ(UserDefaults::standard().objectForKey("PaletteSelectedTab"), c.stored);
    }
}

// A stored value that names no pane is quoted in the log only in part, however large it is.
TEST(PaletteController, AHugeStoredPaneIsQuotedInPart) {
    PaletteFixture f;
    UserDefaults::standard().setObject("PaletteSelectedTab", QString(1 << 20, 'x'));
    const LogRecorder log;
    f.palette->setUp();
    const QStringList said = log.containing("names no pane");
    ASSERT_EQ(said.size(), 1);
    EXPECT_LT(said[0].size(), 300);
    EXPECT_EQ(f.palette->selectedItemTag(), 0);
}

TEST(PaletteController, ToolbarChoiceShowsAndStoresButSteppingDoesNotStore) {
    PaletteFixture f;
    f.palette->setUp();
    f.log.clear();
    f.clickToolbarItem(3);
    EXPECT_EQ(f.palette->contentView(), f.viewOf(3));
    EXPECT_EQ(f.palette->selectedItemTag(), 3);
    EXPECT_EQ(UserDefaults::standard().integerForKey("PaletteSelectedTab"), 3);
    f.palette->moveRight();
    EXPECT_EQ(f.palette->selectedItemTag(), 4);
    EXPECT_EQ(f.palette->contentView(), f.viewOf(4));
    EXPECT_EQ(UserDefaults::standard().integerForKey("PaletteSelectedTab"), 3);
    // Choosing the pane already shown tells it again.
    f.clickToolbarItem(4);
    f.clickToolbarItem(4);
    EXPECT_EQ(f.log, (QStringList{"select Alarms", "select Distance", "select Distance",
                                  "select Distance"}));
    EXPECT_EQ(UserDefaults::standard().integerForKey("PaletteSelectedTab"), 4);
    // Any tag is stored as chosen; one outside 1 to 7 empties the box but keeps the selection.
    f.palette->toolbarButtonAction(12);
    EXPECT_EQ(f.palette->contentView(), nullptr);
    EXPECT_EQ(f.palette->selectedItemTag(), 4);
    EXPECT_EQ(UserDefaults::standard().integerForKey("PaletteSelectedTab"), 12);
}

TEST(PaletteController, StepsWalkThePaneOrder) {
    // shown, left neighbour, right neighbour
    const int cycle[][3] = {{1, 6, 7}, {7, 1, 2}, {2, 7, 3}, {3, 2, 4},
                            {4, 3, 5}, {5, 4, 6}, {6, 5, 1}};
    PaletteFixture f;
    for (const auto& c : cycle) {
        f.palette->displayTabContentViewForTag(c[0]);
        f.palette->moveLeft();
        EXPECT_EQ(f.palette->selectedItemTag(), c[1]) << "left of " << c[0];
        f.palette->displayTabContentViewForTag(c[0]);
        f.palette->moveRight();
        EXPECT_EQ(f.palette->selectedItemTag(), c[2]) << "right of " << c[0];
        EXPECT_EQ(f.palette->contentView(), f.viewOf(c[2]));
    }
    f.palette->displayTabContentViewForTag(1);
    for (int i = 0; i < 7; ++i)
        f.palette->moveRight();
    EXPECT_EQ(f.palette->selectedItemTag(), 1);

    // With no pane selected both steps do nothing.
    PaletteFixture none;
    none.palette->moveLeft();
    none.palette->moveRight();
    EXPECT_EQ(none.palette->selectedItemTag(), 0);
    EXPECT_TRUE(none.log.isEmpty());
}

TEST(PaletteController, PanesArePreparedAndDisposedOnceInThePaneOrder) {
    PaletteFixture f;
    f.palette->prepareAllPanes();
    f.palette->disposeAllPanes();
    EXPECT_EQ(f.log, eachPaneInOrder({"prepare", "dispose"}));
}

TEST(PaletteController, SwitchingPanesKeepsTheWindowFrame) {
    PaletteFixture f;
    f.palette->setUp();
    QMainWindow* window = f.palette->window();
    window->show();
    const QRect frame = window->geometry();
    for (int tag : {7, 2, 3, 0, 4, 5, 6, 1}) {
        f.palette->displayTabContentViewForTag(tag);
        EXPECT_EQ(window->geometry(), frame) << "tag " << tag;
    }
}

// The toolbar and its buttons are made by the time the window shows or its size is first needed
// (so that the first size has room for them), in reading order, each a button that chooses its
// pane.
TEST(PaletteController, TheShownWindowHasAButtonForEveryPaneInReadingOrder) {
    // Its size needed first (a first start) or only shown (a frame was stored).
    for (const bool sizeFirst : {true, false}) {
        SCOPED_TRACE(sizeFirst ? "size needed first" : "only shown");
        PaletteFixture f;
        f.palette->setUp();
        QMainWindow* window = f.palette->window();
        // Made when first needed, not before.
        EXPECT_EQ(window->findChild<QToolBar*>("PaletteToolbar"), nullptr);
        if (sizeFirst) {
            f.palette->buildAllPanes();
            EXPECT_NE(window->findChild<QToolBar*>("PaletteToolbar"), nullptr);
        }
        window->show();
        auto* toolbar = window->findChild<QToolBar*>("PaletteToolbar");
        ASSERT_NE(toolbar, nullptr);
        QList<int> tags;
        for (QAction* item : toolbar->actions()) {
            tags << item->data().toInt();
            EXPECT_NE(toolbar->widgetForAction(item), nullptr) << item->objectName().toStdString();
        }
        EXPECT_EQ(tags,
                  QList<int>({AlmanacPaneTag, SchedulesPaneTag, AlarmsPaneTag, DistancePaneTag,
                              WeatherPaneTag, LocationsPaneTag, MapPaneTag}));
        f.clickToolbarItem(DistancePaneTag);
        EXPECT_EQ(f.palette->selectedItemTag(), DistancePaneTag);
    }
}

// The window's menu bar: the menus given, made with the toolbar, with F10 to reach it.
TEST(PaletteController, TheShownWindowHasTheMenusGivenInItsMenuBar) {
    PaletteFixture f;
    QMenu first("First"), second("Second");
    f.palette->setMenus({&first, &second});
    QMainWindow* window = f.palette->window();
    EXPECT_EQ(window->findChild<QMenuBar*>(), nullptr);
    window->show();
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions(), QList<QAction*>({first.menuAction(), second.menuAction()}));
    const auto isF10 = [](const QAction* a) { return a->shortcut() == QKeySequence(Qt::Key_F10); };
    const QList<QAction*> keys = window->actions();
    const auto key = std::find_if(keys.begin(), keys.end(), isF10);
    EXPECT_NE(key, keys.end());
}

// The pane table: each pane once, a picture that loads, and a View-menu letter of its own that
// its name holds.
TEST(PaletteController, EveryPaneHasOneEntryAPictureAndALetterOfItsOwn) {
    PaletteFixture f;
    f.palette->toolbar();
    QSet<int> tags;
    QSet<QChar> letters;
    for (const PaneInfo& pane : kPanes) {
        SCOPED_TRACE(pane.identifier);
        EXPECT_TRUE(isPaneTag(pane.tag));
        EXPECT_FALSE(tags.contains(pane.tag));
        tags.insert(pane.tag);
        const QChar letter = QChar::fromLatin1(pane.mnemonic).toLower();
        EXPECT_TRUE(QString::fromLatin1(pane.identifier).contains(pane.mnemonic));
        EXPECT_FALSE(letters.contains(letter));
        letters.insert(letter);
        EXPECT_FALSE(f.palette->toolbarItem(pane.tag)->icon().pixmap(32).isNull());
    }
    EXPECT_EQ(tags.size(), MapPaneTag);
}

// A pane built when first shown: nothing of it before the window shows with it chosen or it is
// chosen in the shown window; it is prepared once built if the others already were, and stored
// and disposed of only once built. Alarms and Weather work unseen: prepared, stored and disposed
// of from the start, only their views made when first shown.
TEST(PaletteController, APaneIsBuiltWhenFirstShownAndStoredOnlyOnceBuilt) {
    using B = PaletteFixture::Building;
    PaletteFixture f(B::WhenShown);
    UserDefaults::standard().setInteger("PaletteSelectedTab", SchedulesPaneTag);
    f.palette->setUp();
    f.palette->prepareAllPanes();
    // Chosen while the window is hidden: chosen, not built.
    f.palette->moveRight();
    f.palette->toolbarButtonAction(SchedulesPaneTag);
    EXPECT_EQ(f.palette->selectedItemTag(), SchedulesPaneTag);
    EXPECT_EQ(f.palette->contentView(), nullptr);
    EXPECT_EQ(f.log, (QStringList{"prepare Alarms", "prepare Weather"}));
    for (const int tag : kPaneTagsInReadingOrder)
        EXPECT_FALSE(f.palette->isPaneBuilt(tag)) << tag;
    f.palette->storeAllPanes();
    EXPECT_EQ(f.log.mid(2), (QStringList{"store Alarms", "store Weather"}));

    f.log.clear();
    f.palette->window()->show();
    EXPECT_EQ(f.log, (QStringList{"build Schedules", "prepare Schedules", "select Schedules"}));
    EXPECT_EQ(f.palette->contentView(), f.viewOf(SchedulesPaneTag));
    f.log.clear();
    f.clickToolbarItem(DistancePaneTag);
    f.palette->moveRight(); // Weather: only its view is new
    f.clickToolbarItem(SchedulesPaneTag);
    EXPECT_EQ(f.palette->contentView(), f.viewOf(SchedulesPaneTag));
    EXPECT_EQ(f.log, (QStringList{"build Distance", "prepare Distance", "select Distance",
                                  "build Weather", "select Weather", "select Schedules"}));

    f.log.clear();
    f.palette->storeAllPanes();
    f.palette->disposeAllPanes();
    EXPECT_EQ(f.log, (QStringList{"store Schedules", "store Alarms", "store Distance",
                                  "store Weather", "dispose Schedules", "dispose Alarms",
                                  "dispose Distance", "dispose Weather"}));
    // After the quit order a chosen pane is still built and shown, but not prepared: nothing
    // would dispose of it.
    f.log.clear();
    f.clickToolbarItem(AlmanacPaneTag);
    EXPECT_EQ(f.log, (QStringList{"build Almanac", "select Almanac"}));
    f.palette->window()->hide();
}

// Building every pane at once (the first start, which sizes the window from all of them) comes
// before the preparation: each pane is built and prepared once, in the pane order.
TEST(PaletteController, PanesBuiltBeforeThePreparationArePreparedOnceWithTheOthers) {
    PaletteFixture f(PaletteFixture::Building::WhenShown);
    f.palette->buildAllPanes();
    f.palette->buildAllPanes();
    f.palette->prepareAllPanes();
    EXPECT_EQ(f.log, eachPaneInOrder({"build", "prepare"}));
    for (const PaneInfo& pane : kPanes)
        EXPECT_TRUE(f.palette->isPaneBuilt(pane.tag)) << pane.identifier;
}
