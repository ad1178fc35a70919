#include "app/MainMenus.h"

#include "app/AppDelegate.h"
#include "app/MenuTags.h"
#include "app/QuitSignals.h"
#include "app/StringsTable.h"
#include "palette/PaletteController.h"
#include "palette/PaneTag.h"

#include <QKeySequence>

namespace qv {

namespace {
template <typename Slot>
QAction* addItem(QMenu* menu, const QString& title, int tag, QObject* receiver, Slot slot) {
    QAction* item = menu->addAction(title);
    setMenuItemTag(item, tag);
    QObject::connect(item, &QAction::triggered, receiver, slot);
    return item;
}
} // namespace

MainMenus buildMainMenus(AppDelegate& delegate, PaletteController& palette) {
    MainMenus m;
    AppDelegate* d = &delegate;
    PaletteController* p = &palette;

    m.app = std::make_unique<QMenu>("Quorvane");
    m.app->setObjectName("ApplicationMenu");
    addItem(m.app.get(), "About Quorvane", 0, d, [d] { d->showAboutWindow(); });
    m.app->addSeparator();
    addItem(m.app.get(), "Preferences…", 0, d, [d] {
        d->showPreferencesWindow();
    })->setShortcut(QKeySequence("Ctrl+,"));
    m.app->addSeparator();
    addItem(m.app.get(), "Quit Quorvane", 0, d, [] {
        quitApplication();
    })->setShortcut(QKeySequence::Quit);

    m.view = std::make_unique<QMenu>("View");
    m.view->setObjectName("ViewMenu");
    QMenu* view = m.view.get();
    addItem(view, localizedString("HideClockStrip"), ToggleClockStripTag, d,
            [d] { d->toggleClockStripWindow(); });
    addItem(view, localizedString("HidePalette"), TogglePaletteTag, d,
            [d] { d->toggleQuorvaneWindow(); });
    view->addSeparator();
    for (int tag = AlmanacPaneTag; tag <= MapPaneTag; ++tag) {
        QAction* item =
            addItem(view, paneIdentifier(tag), tag, p, [p, tag] { p->toolbarButtonAction(tag); });
        item->setCheckable(true);
    }
    view->addSeparator();
    addItem(view, "Previous Pane", PreviousPaneTag, p, [p] { p->moveLeft(); });
    addItem(view, "Next Pane", NextPaneTag, p, [p] { p->moveRight(); });

    m.window = std::make_unique<QMenu>("Window");
    m.window->setObjectName("WindowMenu");
    return m;
}

} // namespace qv
