#pragma once

#include "app/MainMenus.h"
#include "app/WindowMenu.h"
#include "palette/PaletteController.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>

namespace qv {

class StripInterface;

// The application's delegate: the start-up order (GMT as the process's time zone, the shared
// gazetteer, first values of the window settings), the windows opened at launch, the View
// menu's titles, checks and enabling, and the quit order.
class AppDelegate : public QObject {
    Q_OBJECT
  public:
    explicit AppDelegate(QObject* parent = nullptr);

    // Gives "OpenClockStrip" and "OpenQUorvane" their first values; both back to YES when both
    // are NO, so that a launch never shows nothing.
    static void loadDefaults();

    // Outlets; the delegate owns none of them.
    void setPalette(PaletteController* palette) { palette_ = palette; }
    void setStrip(StripInterface* strip) { strip_ = strip; }
    void setAppMenu(QMenu* menu) { appMenu_ = menu; }
    void setViewMenu(QMenu* menu, const ViewMenuItems& items);
    void setWindowMenu(WindowMenu* menu) { windowMenu_ = menu; }
    // The last step of the quit order; the shared gazetteer writing its place files unless a
    // test puts something else in.
    void setLocationWriter(std::function<void()> writer) { writeLocations_ = std::move(writer); }

    QMenu* appMenu() const { return appMenu_; }
    PaletteController* palette() const { return palette_; }
    StripInterface* strip() const { return strip_; }

    // Puts the update item into the application menu; the menus are ours from here on.
    void setUp();
    // Brings the View menu's titles, checks and enabling up to date, item by item.
    void menuNeedsUpdate(QMenu* menu);
    void updateMenuItem(QMenu* menu, QAction* item);

    void toggleClockStripWindow();
    void toggleQuorvaneWindow();
    void showAboutWindow();
    void showPreferencesWindow();
    void showUpdateWindow();

    // When the palette is made after the strip is shown: at once, or once the strip's first frame
    // has been painted (the program's own start, so that its first window is not left empty
    // while the panes are prepared; within 300 ms at the latest).
    enum class PaletteStart { AtOnce, AfterTheStripsFirstPaint };
    // The last step of the launch, once every object is set up: shows the strip, prepares the
    // panes and shows the palette, as the settings say.
    void start(PaletteStart when = PaletteStart::AtOnce);
    // The quit sequence, at most once per run (the end of the session and the quit itself both
    // ask for it); connected to the application's aboutToQuit.
    void aboutToQuit();
    // Another start of the program: bring our windows forward instead.
    void raiseWindows();

    // The quit sequence: window visibility, then the strip, the panes and the place files.
    void saveDefaults();
    // What the end of the desktop session asks for: everything the quit sequence writes, without
    // stopping the panes, since the session may yet go on (a cancelled logout).
    void saveForSession();

  signals:
    // The start has shown what it shows, the strip first and then the palette: once per run.
    void started();

  private:
    QWidget* stripWindow() const;
    QWidget* paletteWindow() const;
    void showStripInFront();
    // The start's part after the strip, once: the panes prepared, the palette's frame restored,
    // and the palette shown when `show` and the settings say so.
    void finishStart(bool show);
    void save(bool disposePanes);

    QPointer<PaletteController> palette_;
    StripInterface* strip_ = nullptr;
    QPointer<QMenu> appMenu_;
    QPointer<QMenu> viewMenu_;
    ViewMenuItems viewItems_;
    QPointer<WindowMenu> windowMenu_;
    std::function<void()> writeLocations_;
    bool terminated_ = false;
    bool startPending_ = false; // start() has shown the strip; finishStart() is still to run
};

} // namespace qv
