#pragma once

#include <QMenu>

#include <memory>

namespace qv {

class AppDelegate;
class PaletteController;

// The application, View and Window menus and their items' actions.
struct MainMenus {
    std::unique_ptr<QMenu> app;
    std::unique_ptr<QMenu> view;
    std::unique_ptr<QMenu> window;
};

MainMenus buildMainMenus(AppDelegate& delegate, PaletteController& palette);

} // namespace qv
