#pragma once

#include <QMenu>

#include <memory>

namespace qv {

class AppDelegate;
class PaletteController;

// The View menu's items that name no pane; the menu owns them.
struct ViewMenuItems {
    QAction* toggleClockStrip = nullptr;
    QAction* togglePalette = nullptr;
    QAction* previousPane = nullptr;
    QAction* nextPane = nullptr;
};

// The application, View and Window menus and their items' actions.
struct MainMenus {
    std::unique_ptr<QMenu> app;
    std::unique_ptr<QMenu> view;
    ViewMenuItems viewItems;
    std::unique_ptr<QMenu> window;
};

MainMenus buildMainMenus(AppDelegate& delegate, PaletteController& palette);

} // namespace qv
