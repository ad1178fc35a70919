#pragma once

#include "places/Gazetteer.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

class QMenu;
class QAction;

namespace qv {

class Gazetteer;
class StripWindow;
class DigitalClockViewController;

// Owns the clock strip: its window, the row of clocks (one per chosen place, each in its own
// colour), their display options and count, the sizing of the window and the heartbeat just
// after every whole second that repaints a tile whose text changed. The clocks, their colours and
// width live in the user defaults across launches.
class StripController : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxClockCount = 10; // the counts the count menu offers: 1 to 10

    explicit StripController(Gazetteer& gazetteer = Gazetteer::sharedGazetteer(),
                             QObject* parent = nullptr);
    ~StripController() override;

    // Called once after every main object exists: builds the clocks from the user defaults,
    // applies the settings, starts listening and the timer.
    void setUp();
    QWidget* window() const;
    StripWindow* stripWindow() const { return window_.get(); }
    // Stores the clocks, their colours and the width, and writes the user defaults now.
    void saveClocks();
    void saveDefaults() { saveClocks(); }
    // The application, View and Window menus, shown after the strip's own items in its context
    // menu (not owned).
    void setSharedMenus(const QList<QMenu*>& menus);

    // The context menu: the seven options (tags 1 to 7), then the counts, then the shared menus.
    QMenu* stripMenu() const { return stripMenu_.get(); }
    QMenu* countMenu() const { return countMenu_.get(); }
    // Brings a menu's check marks and enabling up to date, as before it shows.
    void updateMenu(QMenu* menu);

    const std::vector<std::unique_ptr<DigitalClockViewController>>& clockControllers() const {
        return clockControllers_;
    }
    int clockCount() const { return static_cast<int>(clockControllers_.size()); }
    // The stored clock width; the first value when none or no positive one is stored.
    int clockWidth() const;

    bool isDragging() const { return isDragging_; }
    void setIsDragging(bool dragging) { isDragging_ = dragging; }

    // What the strip window asks and tells: the snapped size of a drag, a change of size.
    QSize windowWillResize(const QSize& proposed);
    void windowDidResize();

    void conformWindowLevel();
    void conformLocationLabels();
    void setNumberOfClocks(int count);
    // Flips option 1 to 7 of the option menu, kStripOptionKeys[option - 1].
    void toggleOption(int option);
    int maxVisibleClocks() const;
    void adjustWindowSize();
    // Marks for redraw every tile whose text or colour changed, and sets the next beat.
    void clockHeartbeat();
    const QTimer& heartbeat() const { return heartbeat_; }

    DigitalClockViewController* addClock();
    DigitalClockViewController* addClockForLocation(const LocationRef& location,
                                                    const QColor& color);
    void removeClock();

  private:
    void buildMenus();
    void showContextMenu(const QPoint& globalPos);

    Gazetteer& gazetteer_;
    std::unique_ptr<StripWindow> window_;
    std::unique_ptr<QMenu> stripMenu_;
    std::unique_ptr<QMenu> countMenu_;
    QList<QAction*> optionItems_; // options 1 to 7, owned by the menu
    QList<QAction*> sharedMenuActions_;
    std::vector<std::unique_ptr<DigitalClockViewController>> clockControllers_;
    QTimer heartbeat_;
    bool isDragging_ = false;
    bool setUp_ = false;
};

} // namespace qv
