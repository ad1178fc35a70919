#include "PaletteFixture.h"

#include "platform/UserDefaults.h"

#include <QAction>
#include <QMainWindow>
#include <QSet>
#include <gtest/gtest.h>

using namespace qv;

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
    const QStringList order = {"Almanac",  "Map",     "Schedules", "Alarms",
                               "Distance", "Weather", "Locations"};
    QStringList want;
    for (const QString& n : order)
        want << "prepare " + n;
    for (const QString& n : order)
        want << "dispose " + n;
    EXPECT_EQ(f.log, want);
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

// The pane table: each pane once, a picture that loads, and a View-menu letter of its own that
// its name holds.
TEST(PaletteController, EveryPaneHasOneEntryAPictureAndALetterOfItsOwn) {
    PaletteFixture f;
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
