/*
 * Builds the application, View and Window menus and routes their items to the delegate, the
 * palette or the quit function. The caller owns the menus through the returned MainMenus, whose
 * viewItems gives direct access to the toggles and the previous and next items. The Window menu is
 * returned empty; MainInterface passes it to WindowMenu.
 */
#include "app/MainMenus.h"

#include "app/AppDelegate.h"
#include "app/MenuTags.h"
#include "app/QuitSignals.h"
#include "app/StringsTable.h"
#include "palette/PaletteController.h"
#include "palette/PaneTag.h"

#include <QActionGroup>
#include <QKeySequence>

namespace qv {

namespace {
template <typename Slot>
QAction* addItem(QMenu* menu, const QString& title, QObject* receiver, Slot slot) {
    QAction* item = menu->addAction(title);
    // The receiver is also the connection's context: when it is destroyed the connection goes with
    // it, so a slot never runs on a dead delegate or palette, even though MainInterface destroys
    // its menus after both.
    QObject::connect(item, &QAction::triggered, receiver, slot);
    return item;
}
// The pane's name with the letter that chooses it from the open menu.
QString paneMenuTitle(int tag) {
    // The tag has to be one paneInfo knows, since the result is dereferenced at once.
    const PaneInfo& pane = *paneInfo(tag);
    QString title = QString::fromLatin1(pane.identifier);
    // The search is case-sensitive and takes the first match: "Map" with the letter 'p' becomes
    // "Ma&p".
    return title.insert(title.indexOf(QLatin1Char(pane.mnemonic)), '&');
}
} // namespace

MainMenus buildMainMenus(AppDelegate& delegate, PaletteController& palette) {
    MainMenus m;
    AppDelegate* d = &delegate;
    PaletteController* p = &palette;

    m.app = std::make_unique<QMenu>("&Quorvane");
    m.app->setObjectName("ApplicationMenu");
    addItem(m.app.get(), "&About Quorvane", d, [d] { d->showAboutWindow(); });
    m.app->addSeparator();
    addItem(m.app.get(), "&Preferences…", d, [d] {
        d->showPreferencesWindow();
    })->setShortcut(QKeySequence("Ctrl+,"));
    m.app->addSeparator();
    addItem(m.app.get(), "&Quit Quorvane", d, [] {
        quitApplication();
    })->setShortcut(QKeySequence("Ctrl+Q")); // the platform's Quit key is not Ctrl+Q everywhere

    m.view = std::make_unique<QMenu>("&View");
    m.view->setObjectName("ViewMenu");
    QMenu* view = m.view.get();
    m.viewItems.toggleClockStrip =
        addItem(view, localizedString("HideClockStrip"), d, [d] { d->toggleClockStripWindow(); });
    m.viewItems.togglePalette =
        addItem(view, localizedString("HidePalette"), d, [d] { d->toggleQuorvaneWindow(); });
    view->addSeparator();
    // One pane shows at a time: the panes' items are radio items of one group.
    auto* panes = new QActionGroup(view);
    panes->setExclusive(true);
    for (const int tag : kPaneTagsInReadingOrder) {
        QAction* item =
            addItem(view, paneMenuTitle(tag), p, [p, tag] { p->toolbarButtonAction(tag); });
        setMenuItemTag(item, tag);
        // Checking an item from code does not emit triggered, the signal addItem connects, so a
        // tick can follow the shown pane without calling toolbarButtonAction again.
        item->setCheckable(true);
        panes->addAction(item);
    }
    view->addSeparator();
    m.viewItems.previousPane = addItem(view, "&Previous Pane", p, [p] { p->moveLeft(); });
    m.viewItems.nextPane = addItem(view, "&Next Pane", p, [p] { p->moveRight(); });

    m.window = std::make_unique<QMenu>("&Window");
    m.window->setObjectName("WindowMenu");
    return m;
}

} // namespace qv
