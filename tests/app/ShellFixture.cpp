/*
 * Builds the wired-up shell the tests drive, with the strip and the location writer logging into
 * one shared list so that the order of calls can be compared.
 */
#include "ShellFixture.h"

#include "app/MenuTags.h"
#include "platform/UserDefaults.h"

#include <QMainWindow>

using namespace qv;

void RecordingStrip::saveClocks() {
    // Read at the moment of the call, so the logged line shows whether both window settings were
    // already stored when the strip was asked to save.
    const UserDefaults& d = UserDefaults::standard();
    log_ << QString("saveClocks strip=%1 palette=%2")
                .arg(d.boolForKey("OpenClockStrip"))
                .arg(d.boolForKey("OpenQUorvane"));
}

ShellFixture::ShellFixture() {
    delegate = std::make_unique<AppDelegate>();
    strip = std::make_unique<RecordingStrip>(log);
    // The palette comes from the base fixture and already exists here; the delegate has to be made
    // first.
    menus = buildMainMenus(*delegate, *palette);
    windowMenu = std::make_unique<WindowMenu>(menus.window.get());
    delegate->setPalette(palette.get());
    delegate->setStrip(strip.get());
    delegate->setAppMenu(menus.app.get());
    delegate->setViewMenu(menus.view.get(), menus.viewItems);
    delegate->setWindowMenu(windowMenu.get());
    delegate->setLocationWriter([this] { log << "writeLocations"; });
}

ShellFixture::~ShellFixture() {
    strip->window()->hide();
    palette->window()->hide();
}

QAction* viewMenuItem(const MainMenus& menus, int tag) {
    for (QAction* item : menus.view->actions())
        if (!item->isSeparator() && menuItemTag(item) == tag) return item;
    return nullptr;
}

QAction* ShellFixture::viewItem(int tag) const {
    return viewMenuItem(menus, tag);
}

void ShellFixture::openViewMenu() {
    // Runs the menu's update without popping it up, which would need a user to close it.
    emit menus.view->aboutToShow();
}
