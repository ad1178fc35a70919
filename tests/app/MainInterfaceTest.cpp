#include "PlacesFixture.h"

#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "app/MenuTags.h"
#include "app/StripInterface.h"
#include "map/MapView.h"
#include "palette/PaletteController.h"
#include "palette/PaneTag.h"

#include <QMainWindow>
#include <gtest/gtest.h>

using namespace qv;

// The program's own start, over the fixture's resources: with a palette frame stored at the last
// quit, no pane is built until the palette shows (Alarms and Weather work without their views);
// then the pane shown and each one chosen later are built and wired. The first start (no frame
// stored) builds them all, to size the palette from them.
TEST(MainInterface, PanesAreBuiltWhenShownOrAllAtOnceOnTheFirstStart) {
    for (const bool frameStored : {true, false}) {
        SCOPED_TRACE(frameStored ? "frame stored" : "first start");
        PlacesFixture f;
        f.writeResources();
        qputenv("QUORVANE_RESOURCES", f.resources().toUtf8());
        UserDefaults& d = UserDefaults::standard();
        d.reload();
        if (frameStored) d.setObject("PaletteWindowFrame", "100 80 760 540");
        d.setBool("OpenClockStrip", true);
        d.setBool("OpenQUorvane", false);
        d.setInteger("PaletteSelectedTab", MapPaneTag);
        {
            MainInterface ui;
            ui.delegate()->start();
            PaletteController& palette = *ui.palette();
            for (const PaneInfo& pane : kPanes)
                EXPECT_EQ(palette.isPaneBuilt(pane.tag), !frameStored) << pane.identifier;
            palette.window()->show();
            ASSERT_TRUE(palette.isPaneBuilt(MapPaneTag));
            const auto* map = palette.contentView()->findChild<MapView*>();
            ASSERT_TRUE(map);
            EXPECT_TRUE(map->cacheController());
            for (QAction* item : ui.menus().view->actions())
                if (menuItemTag(item) == LocationsPaneTag) item->trigger();
            EXPECT_TRUE(palette.isPaneBuilt(LocationsPaneTag));
            EXPECT_EQ(palette.selectedItemTag(), LocationsPaneTag);
            ui.strip()->window()->hide();
            palette.window()->hide();
        }
        qunsetenv("QUORVANE_RESOURCES");
        d.reload();
    }
}
