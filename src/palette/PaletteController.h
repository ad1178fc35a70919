#pragma once

#include "palette/PalettePane.h"
#include "palette/PaneTag.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QMainWindow;
class QStackedWidget;
class QToolBar;
class QWidget;

namespace qv {

// The palette window: a toolbar of seven panes over a box that shows one pane's view at a time.
// Which pane is shown is read back from the toolbar's selection; the window keeps its frame
// whatever pane it shows.
class PaletteController : public QObject {
    Q_OBJECT
  public:
    explicit PaletteController(QObject* parent = nullptr);
    ~PaletteController() override;

    // Wiring: the pane of a tag (1 to 7) and its view, which the palette's box takes over.
    void setPane(int tag, PalettePane* pane, QWidget* view);

    // Shows the pane chosen last ("PaletteSelectedTab"), the Almanac pane when none is stored.
    void setUp();

    void prepareAllPanes();
    void disposeAllPanes();
    // Every pane stores its state and goes on running.
    void storeAllPanes();
    // The tag of the toolbar's selected item, 0 when none of the seven is selected.
    int selectedItemTag() const;

    // Step to the neighbouring pane in the pane order; nothing is stored.
    void moveLeft();
    void moveRight();
    // The choice of a pane by its tag (toolbar items, View-menu items): shows it and stores it.
    void toolbarButtonAction(int tag);
    void displayTabContentViewForTag(int tag);

    QMainWindow* window() const { return window_.get(); }
    QToolBar* toolbar() const { return toolbar_; }
    // The toolbar item of a pane, for tests and menus.
    QAction* toolbarItem(int tag) const;
    // The view the box shows now, none when it is empty.
    QWidget* contentView() const;

  private:
    void selectToolbarItem(int tag);

    struct Slot {
        PalettePane* pane = nullptr;
        QPointer<QWidget> view;
    };
    std::unique_ptr<QMainWindow> window_;
    QToolBar* toolbar_ = nullptr;
    QActionGroup* items_ = nullptr;
    QStackedWidget* box_ = nullptr;
    QWidget* empty_ = nullptr;
    std::array<Slot, MapPaneTag + 1> slots_;
};

} // namespace qv
