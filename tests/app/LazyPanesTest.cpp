#include "PanePlaces.h"
#include "ShellFixture.h"

#include "almanac/AlmanacPane.h"
#include "distance/DistancePane.h"
#include "map/MapCodes.h"
#include "map/MapPane.h"
#include "map/MapParameterDictionary.h"
#include "palette/PaletteController.h"
#include "schedules/ScheduleRowsModel.h"
#include "schedules/SchedulesPane.h"

#include <QMainWindow>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The settings of the panes that are built when first shown, as a person left them.
const QVariantMap& storedPanes() {
    using namespace mapkeys;
    static const QVariantMap stored = {
        {"AlmanacLocation", "T"},
        {"SchedulesLocations", QVariantList{"P", "W", "T", "S", "Q", "N", "F", "T"}},
        {"DistanceLocations", QVariantList{QVariantMap{{"Location", "P"}, {"Break", false}},
                                           QVariantMap{{"Location", "W"}, {"Break", false}}}},
        {"DistanceUnits", qint64(1)},
        {kMapParametersDefaultsKey,
         QVariantMap{{kZoomLevel, qint64(200)},
                     {kGeoLocation, "S"},
                     {kImage, qint64(int(MapImageKind::Satellite))},
                     {kProjection, qint64(int(ProjectionKind::Mercator))},
                     {kShading, qint64(int(ShadingKind::Moonlit))}}},
    };
    return stored;
}

// Those settings as the settings file holds them now.
QVariantMap panesOnDisk() {
    const UserDefaults file(UserDefaults::standardPath());
    QVariantMap found;
    for (const QString& key : storedPanes().keys())
        found.insert(key, file.objectForKey(key));
    return found;
}

// The program's start with the palette closed: the delegate over a palette whose Almanac,
// Schedules, Distance and Map panes are made when first shown, with the View menu.
struct LazyPanes {
    LazyPanes() {
        UserDefaults& d = UserDefaults::standard();
        for (auto it = storedPanes().begin(); it != storedPanes().end(); ++it)
            d.setObject(it.key(), it.value());
        d.setInteger("PaletteSelectedTab", SchedulesPaneTag);
        d.setBool("OpenClockStrip", true);
        d.setBool("OpenQUorvane", false);
        Gazetteer& g = *places.gazetteer;
        palette->setPaneBuilder(AlmanacPaneTag, [this, &g, &d] {
            almanac = std::make_unique<AlmanacPane>(g, d);
            almanac->setUp();
            return PaneParts{almanac.get(), almanac->view()};
        });
        palette->setPaneBuilder(SchedulesPaneTag, [this, &g, &d] {
            schedules = std::make_unique<SchedulesPane>(g, &d);
            return PaneParts{schedules.get(), schedules->view()};
        });
        palette->setPaneBuilder(DistancePaneTag, [this, &g] {
            distance = std::make_unique<DistancePane>(g);
            return PaneParts{distance.get(), distance->view()};
        });
        palette->setPaneBuilder(MapPaneTag, [this, &g] {
            map = std::make_unique<MapPane>(g);
            return PaneParts{map.get(), map->view()};
        });
        delegate = std::make_unique<AppDelegate>();
        menus = buildMainMenus(*delegate, *palette);
        delegate->setPalette(palette.get());
        delegate->setViewMenu(menus.view.get(), menus.viewItems);
        delegate->setLocationWriter([] {});
        palette->setUp();
        delegate->start();
    }
    ~LazyPanes() { palette->window()->hide(); }

    PanePlaces places;
    std::unique_ptr<AlmanacPane> almanac;
    std::unique_ptr<SchedulesPane> schedules;
    std::unique_ptr<DistancePane> distance;
    std::unique_ptr<MapPane> map;
    // Goes before the panes, with the views it holds.
    std::unique_ptr<PaletteController> palette = std::make_unique<PaletteController>();
    std::unique_ptr<AppDelegate> delegate;
    MainMenus menus;
};

} // namespace

// A pane never shown holds none of its stored settings: the session's save and the quit leave
// them in the settings file as they were.
TEST(LazyPanes, APaneNeverShownKeepsItsStoredSettingsThroughTheSessionSaveAndTheQuit) {
    LazyPanes f;
    ASSERT_EQ(panesOnDisk(), storedPanes());
    f.delegate->saveForSession();
    EXPECT_EQ(panesOnDisk(), storedPanes());
    f.delegate->saveDefaults();
    EXPECT_EQ(panesOnDisk(), storedPanes());
    for (int tag : {AlmanacPaneTag, SchedulesPaneTag, DistancePaneTag, MapPaneTag})
        EXPECT_FALSE(f.palette->isPaneBuilt(tag)) << tag;
    EXPECT_FALSE(f.almanac || f.schedules || f.distance || f.map);
}

// Shown later, by the palette opening on it, the View menu or a step to the next pane, a pane is
// built with its stored settings, and the quit stores them back as they were.
TEST(LazyPanes, APaneShownLaterIsBuiltWithItsStoredSettings) {
    LazyPanes f;
    f.palette->window()->show();
    ASSERT_TRUE(f.schedules);
    EXPECT_EQ(f.palette->contentView(), f.schedules->view());
    EXPECT_EQ(f.schedules->masterPicker()->location(), f.places.at("P"));
    const char* slotPlaces[] = {"W", "T", "S", "Q", "N", "F"};
    for (int i = 0; i < SchedulesPane::kSlotCount; ++i)
        EXPECT_EQ(f.schedules->locationPicker(i)->location(), f.places.at(slotPlaces[i])) << i;
    ASSERT_EQ(f.schedules->schedulesArrayController()->rowCount(), 1);
    EXPECT_FALSE(f.almanac || f.distance || f.map);

    viewMenuItem(f.menus, AlmanacPaneTag)->trigger();
    ASSERT_TRUE(f.almanac);
    EXPECT_EQ(f.palette->contentView(), f.almanac->view());
    EXPECT_EQ(f.almanac->paneView()->locationPicker()->location(), f.places.at("T"));

    f.menus.viewItems.nextPane->trigger(); // the Map pane follows the Almanac
    ASSERT_TRUE(f.map);
    EXPECT_EQ(f.palette->contentView(), f.map->view());
    EXPECT_EQ(f.map->mapCenterPicker()->location(), f.places.at("S"));
    EXPECT_EQ(f.map->mapZoomSlider()->value(), 200);
    EXPECT_EQ(selectedTag(*f.map->mapProjectionMenu()), int(ProjectionKind::Mercator));

    viewMenuItem(f.menus, DistancePaneTag)->trigger();
    ASSERT_TRUE(f.distance);
    EXPECT_EQ(f.distance->tripArrayController()->rowCount(), 2);
    EXPECT_EQ(f.distance->unitControl()->currentIndex(), 1);

    f.delegate->saveDefaults();
    EXPECT_EQ(panesOnDisk(), storedPanes());
}
