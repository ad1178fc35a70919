#pragma once

#include "palette/PalettePane.h"
#include "palette/PaneTag.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QStackedWidget;
class QToolBar;
class QWidget;

namespace qv {

// What the builder of a pane hands over: the pane and its view.
struct PaneParts {
    PalettePane* pane = nullptr;
    QWidget* view = nullptr;
};

// The palette window: a toolbar of the panes over a box that shows one pane's view at a time.
// Which pane is shown is read back from the toolbar's selection; the window keeps its frame
// whatever pane it shows. A pane may be built only when it is first shown: when it is chosen
// while the window shows, or when the window first shows with it chosen.
class PaletteController : public QObject {
    Q_OBJECT
  public:
    using PaneBuilder = std::function<PaneParts()>;

    explicit PaletteController(QObject* parent = nullptr);
    ~PaletteController() override;

    // Wiring: the pane of a tag (1 to kPaneCount) and its view, which the palette's box takes over.
    void setPane(int tag, PalettePane* pane, QWidget* view);
    // Wiring of a pane built when it is first shown. Without `running`, `build` makes the pane
    // and its view; until then the pane is neither prepared nor stored nor disposed of, so its
    // stored settings stay as they are, and once built after the others were prepared it is
    // prepared before it shows. `running` is a pane that works unseen (timers, downloads): it
    // is prepared, stored and disposed of with the others from the start, and `build` makes
    // only its view.
    void setPaneBuilder(int tag, PaneBuilder build, PalettePane* running = nullptr);
    // Builds every pane not built yet, and the toolbar's buttons: the window's first size is what
    // all of them need.
    void buildAllPanes();
    bool isPaneBuilt(int tag) const;

    // Shows the pane chosen last ("PaletteSelectedTab"), the Almanac pane when none is stored.
    void setUp();

    void prepareAllPanes();
    void disposeAllPanes();
    // Every pane stores its state and goes on running.
    void storeAllPanes();
    // The tag of the toolbar's selected item, 0 when no pane's is selected.
    int selectedItemTag() const;

    // Step to the neighbouring pane in the pane order; nothing is stored.
    void moveLeft();
    void moveRight();
    // The choice of a pane by its tag (toolbar items, View-menu items): shows it and stores it.
    void toolbarButtonAction(int tag);
    void displayTabContentViewForTag(int tag);

    QMainWindow* window() const { return window_.get(); }
    // The toolbar, made if it was not yet.
    QToolBar* toolbar();
    // The menus of the window's menu bar, which is made with the toolbar (the desktop is asked
    // then whether it shows menus itself), with F10 to reach it.
    void setMenus(QList<QMenu*> menus);
    // The toolbar item of a pane, for tests and menus.
    QAction* toolbarItem(int tag) const;
    // The view the box shows now, none when it is empty.
    QWidget* contentView() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void selectToolbarItem(int tag);
    // The toolbar, its buttons and their pictures, and the menu bar are made when the window
    // first shows or its size is needed: a start that shows the strip first does not wait for
    // them (the toolkit loads its image readers and its own toolbar pictures for them).
    void makeBars();
    void fillMenuBar();
    void buildPane(int tag);

    struct Slot {
        PalettePane* pane = nullptr;
        QPointer<QWidget> view;
        PaneBuilder build; // empty once built
    };
    enum class Stage { Wired, Prepared, Disposed };
    std::unique_ptr<QMainWindow> window_;
    QToolBar* toolbar_ = nullptr;
    QList<QMenu*> menus_;
    QActionGroup* items_ = nullptr;
    QStackedWidget* box_ = nullptr;
    QWidget* empty_ = nullptr;
    std::array<Slot, kPaneCount + 1> slots_; // by tag; none at 0
    Stage stage_ = Stage::Wired;
    // The pane the box is to show, 0 for none; one not built yet waits for the window to show.
    int shownTag_ = NoPaneTag;
};

} // namespace qv
