/*
 * Builds the clock strip from the user defaults, keeps its clocks, window size, labels and level
 * in step with them, and writes the clocks back on saveClocks. The constructor makes the window
 * and the menus but no clocks; setUp adds those and starts the timer. The stored clock width is
 * the state that the sizing code shares: a drag of the grow box reaches windowWillResize, which
 * lays out the clocks and stores the width, while adding clocks, sizing the window and counting
 * what fits read it back. Menu options are also written to the defaults first, then take effect
 * through valueChanged or a beat run at once.
 */
#include "strip/StripController.h"

#include "calendar/Heartbeat.h"
#include "platform/Logging.h"
#include "platform/UserDefaults.h"
#include "strip/ClockColor.h"
#include "strip/DigitalClockView.h"
#include "strip/StripSettings.h"
#include "strip/StripSizing.h"
#include "strip/StripWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace qv {

namespace {

// The key is looked up in the gazetteer by setUp; the colour parts run from 0 to 1, as
// QColor::fromRgbF takes them.
struct DefaultClock {
    const char* key;
    float red, green, blue;
};
// The clocks of a first launch, left to right.
constexpr DefaultClock kDefaultClocks[] = {
    {"6104", 1.0f, 0.15f, 0.2f}, {"4515", 0.55f, 0.5f, 1.0f}, {"2933", 1.0f, 0.85f, 0.2f}};

// Entry i is the title for kStripOptionKeys[i]. Both arrays are indexed by option - 1, so they
// must keep the same order and length.
const char* const kOptionTitles[7] = {
    QT_TRANSLATE_NOOP("StripController", "24-Hour Clock"),
    QT_TRANSLATE_NOOP("StripController", "Show Seconds"),
    QT_TRANSLATE_NOOP("StripController", "Show Weekday"),
    QT_TRANSLATE_NOOP("StripController", "Show Time Zone"),
    QT_TRANSLATE_NOOP("StripController", "Show Region"),
    QT_TRANSLATE_NOOP("StripController", "Show Country"),
    QT_TRANSLATE_NOOP("StripController", "Float Above Other Windows")};

UserDefaults& defaults() {
    return UserDefaults::standard();
}

// A stored width that can lay clocks out (the menus and snapping only ever store 100 to 250).
bool usableWidth(qint64 width) {
    // The upper bound is tested on the 64-bit value, before clockWidth narrows it to int. It also
    // keeps the sums small: ten clocks of 100000 plus the chrome make 1000022.
    return width > 0 && width <= 100000;
}

} // namespace

StripController::StripController(Gazetteer& gazetteer, QObject* parent)
    : QObject(parent), gazetteer_(gazetteer), window_(std::make_unique<StripWindow>()),
      stripMenu_(std::make_unique<QMenu>()), countMenu_(std::make_unique<QMenu>()) {
    defaults().setObjectIfMissingKey(qint64(kStripClockWidthFirstValue), kStripClockWidthKey);

    // The grow box calls this through StripWindow::snappedSize while it is dragged, before the
    // window itself changes size.
    window_->setSizeSnapping([this](const QSize& proposed) { return windowWillResize(proposed); });
    connect(window_.get(), &StripWindow::resized, this, &StripController::windowDidResize);
    connect(window_.get(), &StripWindow::draggingChanged, this, &StripController::setIsDragging);
    connect(window_.get(), &StripWindow::contextMenuRequested, this,
            &StripController::showContextMenu);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window_->move(screen->availableGeometry().topLeft() + QPoint(30, 30));
    buildMenus();
}

// The beat stops first because clockHeartbeat walks the clocks. The controllers then go while
// window_, the parent of their views, still exists.
StripController::~StripController() {
    heartbeat_.stop();
    clockControllers_.clear();
}

void StripController::buildMenus() {
    stripMenu_->setObjectName(QStringLiteral("stripMenu"));
    for (int option = 1; option <= 7; ++option) {
        QAction* item = stripMenu_->addAction(tr(kOptionTitles[option - 1]));
        item->setCheckable(true);
        // The signal is triggered, not toggled: setChecked in updateMenu does not emit it, so
        // refreshing the check marks cannot flip a setting.
        connect(item, &QAction::triggered, this, [this, option] { toggleOption(option); });
        optionItems_.append(item);
    }
    stripMenu_->addSeparator();
    countMenu_->setObjectName(QStringLiteral("countMenu"));
    countMenu_->setTitle(tr("Number of Clocks"));
    for (int count = 1; count <= kMaxClockCount; ++count) {
        QAction* item = countMenu_->addAction(QString::number(count));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, count] { setNumberOfClocks(count); });
    }
    // QMenu::addMenu does not take ownership of a menu passed to it; countMenu_ stays owned by its
    // unique_ptr.
    stripMenu_->addMenu(countMenu_.get());
    // Choosing a checkable item flips its own mark, even when the count chosen is the current one.
    // Refreshing before each showing makes the marks follow the real state again.
    connect(stripMenu_.get(), &QMenu::aboutToShow, this, [this] { updateMenu(stripMenu_.get()); });
    connect(countMenu_.get(), &QMenu::aboutToShow, this, [this] { updateMenu(countMenu_.get()); });
}

void StripController::setUp() {
    // A second run would append the clocks again and connect the handlers twice.
    if (setUp_) return;
    setUp_ = true;
    // The constructor fills in a width only where none is stored. One that is zero, negative or
    // above 100000 is replaced here, before addClock uses the width for geometry.
    if (!usableWidth(defaults().integerForKey(kStripClockWidthKey))) {
        qCWarning(lcStrip) << "unusable clock width" << defaults().objectForKey(kStripClockWidthKey)
                           << "; using" << kStripClockWidthFirstValue;
        defaults().setObject(kStripClockWidthKey, qint64(kStripClockWidthFirstValue));
    }
    const QVariant stored = defaults().objectForKey(kStripClockItemsKey);
    const QVariantList items = defaults().arrayForKey(kStripClockItemsKey, kMaxClockCount);
    if (stored.isValid() && items.isEmpty())
        qCWarning(lcStrip) << "the stored clock list holds no clock; showing the first clocks";
    if (!items.isEmpty()) {
        for (const QVariant& v : items) {
            const QVariantMap item = v.toMap();
            const QVariant archived = item.value(kStripClockColorKey);
            const QColor color = unarchivedClockColor(archived);
            if (!color.isValid())
                qCWarning(lcStrip) << "a stored clock colour is unreadable; using the default";
            // An unreadable colour or a location that is not found does not drop the clock:
            // addClockForLocation skips the invalid part, and the new clock keeps what it started
            // with.
            addClockForLocation(
                gazetteer_.locationForKey(item.value(kStripClockLocationKey).toString()), color);
        }
    } else {
        for (const DefaultClock& c : kDefaultClocks)
            addClockForLocation(gazetteer_.locationForKey(QString::fromLatin1(c.key)),
                                QColor::fromRgbF(c.red, c.green, c.blue, 1.0f));
    }
    // The settings are applied once by hand, as the handler connected below hears only later
    // changes.
    conformLocationLabels();
    adjustWindowSize();
    conformWindowLevel();

    // The label and window-level settings, wherever they are written (this strip's menu, the
    // Preferences window), show at once.
    connect(&defaults(), &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(kStripFloatsKey)) conformWindowLevel();
        if (key == QLatin1String(kStripShowRegionKey) || key == QLatin1String(kStripShowCountryKey))
            conformLocationLabels();
    });

    // Aimed anew at every beat from the wall clock, so a minute shows within milliseconds of its
    // start and a changed system time or a wake from sleep within a second.
    heartbeat_.setSingleShot(true);
    heartbeat_.setTimerType(Qt::PreciseTimer);
    connect(&heartbeat_, &QTimer::timeout, this, [this] { clockHeartbeat(); });
    heartbeat_.start(heartbeatDelayMs(now()));
}

QWidget* StripController::window() const {
    return window_.get();
}

void StripController::setSharedMenus(const QList<QMenu*>& menus) {
    // Removing an action only detaches it. The menus' own actions are held here as plain pointers,
    // so menus passed earlier must still exist at the next call.
    for (QAction* a : sharedMenuActions_)
        stripMenu_->removeAction(a);
    sharedMenuActions_.clear();
    if (menus.isEmpty()) return;
    sharedMenuActions_.append(stripMenu_->addSeparator());
    for (QMenu* menu : menus)
        if (menu) sharedMenuActions_.append(stripMenu_->addMenu(menu));
}

// Reads colour and place from the live views, left to right, so the stored order is the order that
// setUp rebuilds.
void StripController::saveClocks() {
    QVariantList items;
    for (const auto& clock : clockControllers_) {
        const DigitalClockView* view = clock->clockView();
        items.append(
            QVariantMap{{kStripClockColorKey, archivedClockColor(view->tileView()->color())},
                        {kStripClockLocationKey, view->locationPicker()->location()->key()}});
    }
    UserDefaults& d = defaults();
    // An empty strip (never made by the menus) keeps the stored clocks and width.
    if (!items.isEmpty()) {
        d.setObject(kStripClockItemsKey, items);
        // windowWillResize gives every clock the same width, so the first one's stands for the
        // row.
        d.setObject(kStripClockWidthKey,
                    qint64(clockControllers_.front()->clockView()->geometry().width()));
    }
    d.synchronize();
}

// Reads the defaults at each call. An unusable value yields 175 without being overwritten; only
// setUp repairs the store.
int StripController::clockWidth() const {
    const qint64 width = defaults().integerForKey(kStripClockWidthKey);
    return usableWidth(width) ? int(width) : kStripClockWidthFirstValue;
}

// Appends a clock at the right end but leaves the window's size alone; the caller follows with
// adjustWindowSize, once for however many clocks it added.
DigitalClockViewController* StripController::addClock() {
    auto clock = std::make_unique<DigitalClockViewController>(gazetteer_);
    DigitalClockView* view = clock->clockView();
    const int width = clockWidth();
    view->locationPicker()->setBorderMask(LocationPicker::TopBorder);
    view->setParent(window_.get());
    // clockCount() does not include the new clock yet, so it is the new one's index: a third clock
    // of width 175 starts at 12 + 2 * 175 = 362.
    view->setGeometry(StripWindow::kTitleBarSize + clockCount() * width, 0, width,
                      DigitalClockView::kHeight);
    // setParent leaves a widget hidden, so it needs an explicit show. A new child also lies on top
    // of its siblings, hence the raising of the title bar and grow box.
    view->show();
    window_->raiseChrome();
    clockControllers_.push_back(std::move(clock));
    // Comes after the push, since it sets the labels through clockControllers_.
    conformLocationLabels();
    return clockControllers_.back().get();
}

DigitalClockViewController* StripController::addClockForLocation(const LocationRef& location,
                                                                 const QColor& color) {
    DigitalClockViewController* clock = addClock();
    if (location) clock->clockView()->locationPicker()->setLocation(location);
    if (color.isValid()) clock->clockView()->tileView()->setColor(color);
    return clock;
}

// Takes the rightmost clock, so the others keep their places. The pop destroys its controller, and
// pointers that addClock returned for it become invalid.
void StripController::removeClock() {
    if (!clockControllers_.empty()) clockControllers_.pop_back();
}

void StripController::setNumberOfClocks(int count) {
    while (clockCount() < count)
        addClock();
    while (clockCount() > count)
        removeClock();
    adjustWindowSize();
}

// Keeps the top-left corner and derives the width from the count: three clocks of 175 give 22 +
// 525 = 547. setFrame emits resized on a change, which leads to windowDidResize.
void StripController::adjustWindowSize() {
    QRect frame = window_->geometry();
    frame.setSize({stripWidth(clockCount(), clockWidth()), StripWindow::kHeight});
    window_->setFrame(frame);
}

// Has effects beyond its answer: it moves the clocks and stores their width at each step of a
// drag. With three clocks, a proposed 480 gives (480 - 22) / 3 = 152 each, and the answer is 22 +
// 456 = 478.
QSize StripController::windowWillResize(const QSize& proposed) {
    const int width = snappedClockWidth(proposed.width(), clockCount());
    for (int i = 0; i < clockCount(); ++i) {
        DigitalClockView* view = clockControllers_[size_t(i)]->clockView();
        view->setGeometry(StripWindow::kTitleBarSize + i * width, view->y(), width,
                          DigitalClockView::kHeight);
    }
    defaults().setObject(kStripClockWidthKey, qint64(width));
    return {stripWidth(clockCount(), width), proposed.height()};
}

void StripController::windowDidResize() {
    // While the title bar is pressed the user is placing the window, so it is not moved from under
    // the pointer.
    if (isDragging_) return;
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    // The screen that carries the menu bar comes first.
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        // rescuedTopLeft falls back to the first list entry, so the primary screen is moved to the
        // front.
        screens.removeOne(primary->geometry());
        screens.prepend(primary->geometry());
    }
    if (const auto topLeft = rescuedTopLeft(window_->frameGeometry(), screens)) {
        qCInfo(lcStrip) << "strip window outside every screen; moved to" << *topLeft;
        window_->move(*topLeft);
    }
}

int StripController::maxVisibleClocks() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 0;
    const QRect visible = screen->availableGeometry();
    // x() + width() is the edge just past the area; QRect::right() would be one less. With that
    // edge at 1920, the window at 30 and clocks of 175, (1920 - 30 - 22) / 175 gives 10.
    return clocksThatFit(visible.x() + visible.width(), window_->frameGeometry().x(), clockWidth());
}

void StripController::updateMenu(QMenu* menu) {
    if (menu == countMenu_.get()) {
        const int fit = maxVisibleClocks();
        // The items are the counts 1, 2, … in order.
        const QList<QAction*> items = menu->actions();
        for (int count = 1; count <= items.size(); ++count) {
            items[count - 1]->setChecked(count == clockCount());
            // A fit of zero or less, as when there is no screen, disables every count. The current
            // count keeps its mark even when disabled.
            items[count - 1]->setEnabled(count <= fit);
        }
    } else if (menu == stripMenu_.get()) {
        for (qsizetype i = 0; i < optionItems_.size(); ++i)
            optionItems_[i]->setChecked(defaults().boolForKey(kStripOptionKeys[i]));
    }
}

void StripController::showContextMenu(const QPoint& globalPos) {
    stripMenu_->popup(globalPos);
}

void StripController::toggleOption(int option) {
    // Keeps option - 1 within the seven entries of kStripOptionKeys.
    if (option < 1 || option > 7) return;
    const char* key = kStripOptionKeys[option - 1];
    defaults().setBool(key, !defaults().boolForKey(key));
    if (option <= 4) clockHeartbeat(); // the clocks' texts change now, not at the next beat
    // Options 5 to 7 show through the settings' change (setUp).
}

void StripController::conformWindowLevel() {
    window_->setFloats(defaults().boolForKey(kStripFloatsKey));
}

void StripController::conformLocationLabels() {
    int mask = LocationPicker::WithName;
    if (defaults().boolForKey(kStripShowRegionKey)) mask |= LocationPicker::WithRegion;
    if (defaults().boolForKey(kStripShowCountryKey)) mask |= LocationPicker::WithCountry;
    // Sets all clocks, not just a new one; addClock relies on this to give its clock the current
    // label parts.
    for (const auto& clock : clockControllers_) {
        LocationPicker* picker = clock->clockView()->locationPicker();
        picker->setNameMask(mask);
        picker->update();
    }
}

void StripController::clockHeartbeat() {
    // Most beats change no text: a tile repaints only when what it shows would differ. A hidden
    // strip draws nothing, and its tiles read the time anew when it shows again.
    const Instant t = now();
    if (window_->isVisible())
        for (const auto& clock : clockControllers_)
            clock->clockView()->tileView()->redrawIfChangedAt(t);
    // The timer is single-shot, so this line keeps the beats coming, also while the strip is
    // hidden. Starting a timer that still runs replaces its pending beat, so the call from
    // toggleOption adds no second one. For t = 12.25 the delay is 750 + 2 = 752 ms.
    heartbeat_.start(heartbeatDelayMs(t));
}

} // namespace qv
