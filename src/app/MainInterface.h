#pragma once

#include "app/MainMenus.h"

#include <memory>

namespace qv {

class AlarmsPane;
class AlmanacPane;
class AppDelegate;
class CacheController;
class LocationsPane;
class MapPane;
class MenuKeys;
class DistancePane;
class PaletteController;
class SchedulesPane;
class StripController;
class StripInterface;
class WeatherPane;
class WindowMenu;

// Every object of the application's main interface: the delegate, the palette with its panes,
// the strip, the map cache controller and the menus. All are made and wired first; only then is
// each told that loading has finished, in a fixed order. A pane that does not work unseen is
// made, wired and set up only when it is first shown (all of them at once on the first start,
// whose window is as large as they need).
class MainInterface {
  public:
    MainInterface();
    ~MainInterface();
    MainInterface(const MainInterface&) = delete;
    MainInterface& operator=(const MainInterface&) = delete;

    AppDelegate* delegate() const { return delegate_.get(); }
    PaletteController* palette() const { return palette_.get(); }
    StripInterface* strip() const { return strip_.get(); }
    const MainMenus& menus() const { return menus_; }

  private:
    MainMenus menus_;
    std::unique_ptr<WindowMenu> windowMenu_;
    std::unique_ptr<MenuKeys> menuKeys_;
    std::unique_ptr<AppDelegate> delegate_;
    // Outlives the palette, whose map view renders from its files until the view goes.
    std::unique_ptr<CacheController> cacheController_;
    std::unique_ptr<WeatherPane> weatherPane_;
    std::unique_ptr<AlmanacPane> almanacPane_;
    std::unique_ptr<LocationsPane> locationsPane_;
    std::unique_ptr<SchedulesPane> schedulesPane_;
    std::unique_ptr<MapPane> mapPane_;
    std::unique_ptr<AlarmsPane> alarmsPane_;
    std::unique_ptr<DistancePane> distancePane_;
    std::unique_ptr<PaletteController> palette_;
    std::unique_ptr<StripController> stripController_;
    std::unique_ptr<StripInterface> strip_;
};

} // namespace qv
