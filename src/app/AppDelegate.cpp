#include "app/AppDelegate.h"

#include "app/AboutController.h"
#include "app/AppSettings.h"
#include "app/CursorBlinkTimeout.h"
#include "app/MenuTags.h"
#include "app/PreferencesController.h"
#include "app/StringsTable.h"
#include "app/StripInterface.h"
#include "app/UpdateChecker.h"
#include "app/WindowFrames.h"
#include "app/WindowMenu.h"
#include "app/WindowOrdering.h"
#include "palette/PaletteController.h"
#include "palette/PaneTag.h"
#include "places/Gazetteer.h"
#include "platform/Logging.h"
#include "platform/UserDefaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <functional>

namespace qv {

namespace {
constexpr const char* kClockStripWindowTitle = "Clock Strip";

// A minimised window counts as hidden, as the menus and the stored settings see it.
bool isShown(const QWidget* window) {
    return isWindowVisible(window);
}
// Shown or minimised.
bool isOpen(const QWidget* window) {
    return window && window->isVisible();
}

// Calls `then` once, after the window's first paint has gone to the display (queued behind the
// paint), or after `most` milliseconds when no paint comes.
class AfterFirstPaint : public QObject {
  public:
    AfterFirstPaint(QWidget* window, int most, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
        QTimer::singleShot(most, this, [this] { fire(); });
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [this] { fire(); }, Qt::QueuedConnection);
        return false;
    }

  private:
    void fire() {
        if (!then_) return;
        const std::function<void()> then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }
    std::function<void()> then_;
};
} // namespace

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent), writeLocations_([] { Gazetteer::sharedGazetteer().writeLocations(); }) {
    // Every calendar computation and formatting of the process works in GMT; local dates rely
    // on it.
    qputenv("TZ", "GMT");
    tzset();
    Gazetteer::sharedGazetteer();
    loadDefaults();
}

void AppDelegate::loadDefaults() {
    UserDefaults& d = UserDefaults::standard();
    d.setBoolIfMissingKey(true, kOpenClockStripKey);
    d.setBoolIfMissingKey(true, kOpenPaletteKey);
    if (!d.boolForKey(kOpenClockStripKey) && !d.boolForKey(kOpenPaletteKey)) {
        d.setBool(kOpenClockStripKey, true);
        d.setBool(kOpenPaletteKey, true);
    }
}

void AppDelegate::setViewMenu(QMenu* menu, const ViewMenuItems& items) {
    if (viewMenu_) disconnect(viewMenu_, nullptr, this, nullptr);
    viewMenu_ = menu;
    viewItems_ = items;
    if (menu) connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
}

void AppDelegate::setUp() {
    // Closing or hiding the last window never quits: the program quits only when told to.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    new CursorBlinkTimeout(this);
    if (!appMenu_) return;
    auto* item = new QAction(localizedString("CheckForUpdatesMenuTitle"), appMenu_);
    item->setObjectName("CheckForUpdates");
    connect(item, &QAction::triggered, this, &AppDelegate::showUpdateWindow);
    const QList<QAction*> items = appMenu_->actions();
    appMenu_->insertAction(items.size() > 1 ? items.at(1) : nullptr, item);
}

void AppDelegate::menuNeedsUpdate(QMenu* menu) {
    if (!menu) return;
    for (QAction* item : menu->actions())
        updateMenuItem(menu, item);
}

void AppDelegate::updateMenuItem(QMenu* menu, QAction* item) {
    if (!menu || menu != viewMenu_ || !item) return;
    const QWidget* strip = stripWindow();
    const QWidget* palette = paletteWindow();
    if (item == viewItems_.toggleClockStrip)
        item->setText(localizedString(isShown(strip) ? "HideClockStrip" : "ShowClockStrip"));
    if (item == viewItems_.togglePalette)
        item->setText(localizedString(isShown(palette) ? "HidePalette" : "ShowPalette"));
    const int selected = palette_ ? palette_->selectedItemTag() : NoPaneTag;
    for (QAction* each : viewMenu_->actions())
        if (!each->isSeparator()) each->setChecked(menuItemTag(each) == selected);
    if (isPaneTag(menuItemTag(item)) || item == viewItems_.previousPane ||
        item == viewItems_.nextPane)
        item->setEnabled(isShown(palette));
}

QWidget* AppDelegate::stripWindow() const {
    return strip_ ? strip_->window() : nullptr;
}

QWidget* AppDelegate::paletteWindow() const {
    return palette_ ? palette_->window() : nullptr;
}

void AppDelegate::showStripInFront() {
    QWidget* window = stripWindow();
    if (!window) return;
    showInFront(window);
    if (windowMenu_) windowMenu_->addWindowsItem(window, kClockStripWindowTitle);
}

void AppDelegate::toggleClockStripWindow() {
    QWidget* window = stripWindow();
    if (isShown(window))
        window->hide();
    else
        showStripInFront();
}

void AppDelegate::toggleQuorvaneWindow() {
    if (startPending_) {
        finishStart(true);
        return;
    }
    QWidget* window = paletteWindow();
    if (isShown(window))
        window->hide();
    else
        showInFront(window);
}

void AppDelegate::showAboutWindow() {
    AboutController::aboutController().showWindow();
}

void AppDelegate::showPreferencesWindow() {
    PreferencesController::preferencesController().showWindow();
}

void AppDelegate::showUpdateWindow() {
    UpdateChecker::sharedUpdater().checkForUpdates();
}

void AppDelegate::start(PaletteStart when) {
    // Back where the user left them; the strip sizes itself from its clocks. The strip first: it
    // is the first window on screen.
    restoreWindowFrame(stripWindow(), kStripWindowFrameKey, false);
    const bool strip = UserDefaults::standard().boolForKey(kOpenClockStripKey);
    if (strip) showStripInFront();
    startPending_ = true;
    if (when == PaletteStart::AfterTheStripsFirstPaint && strip && stripWindow()) {
        new AfterFirstPaint(stripWindow(), 300, [this] { finishStart(true); });
        return;
    }
    finishStart(true);
}

void AppDelegate::finishStart(bool show) {
    if (!startPending_) return;
    startPending_ = false;
    if (palette_) palette_->prepareAllPanes();
    restoreWindowFrame(paletteWindow(), kPaletteWindowFrameKey, true);
    keepMainWindowsClearOfEachOther(stripWindow(), paletteWindow());
    if (show && UserDefaults::standard().boolForKey(kOpenPaletteKey)) showInFront(paletteWindow());
    emit started();
}

void AppDelegate::aboutToQuit() {
    if (terminated_) return;
    terminated_ = true;
    saveDefaults();
}

void AppDelegate::raiseWindows() {
    finishStart(true);
    QWidget* strip = stripWindow();
    QWidget* palette = paletteWindow();
    qCInfo(lcApp) << "started again: bringing the windows forward";
    // What a first start shows: the windows that are open (a minimised one comes back), both when
    // neither is, and always the palette, which holds the menus.
    const bool neither = !isOpen(strip) && !isOpen(palette);
    if (isOpen(strip) || neither) showStripInFront();
    showInFront(palette);
}

void AppDelegate::saveDefaults() {
    save(true);
}

void AppDelegate::saveForSession() {
    if (!terminated_) save(false);
}

void AppDelegate::save(bool disposePanes) {
    UserDefaults& d = UserDefaults::standard();
    // A save before the palette came (a quit just after the start) keeps it as it was to come;
    // its panes are prepared first, so that they store what they read.
    const bool paletteDue = startPending_ && d.boolForKey(kOpenPaletteKey);
    finishStart(!terminated_);
    d.setBool(kOpenClockStripKey, isShown(stripWindow()));
    d.setBool(kOpenPaletteKey, paletteDue || isShown(paletteWindow()));
    storeWindowFrame(stripWindow(), kStripWindowFrameKey);
    storeWindowFrame(paletteWindow(), kPaletteWindowFrameKey);
    if (strip_) strip_->saveClocks();
    if (palette_ && disposePanes)
        palette_->disposeAllPanes();
    else if (palette_)
        palette_->storeAllPanes();
    if (writeLocations_) writeLocations_();
    // A settings write that failed earlier (a full disk) gets another chance.
    if (d.hasUnsavedChanges()) d.synchronize();
}

} // namespace qv
