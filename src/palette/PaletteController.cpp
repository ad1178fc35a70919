/*
 * Runs a window with a toolbar of exclusive items above a stack in which one pane's view, or an
 * empty page, shows at a time. Panes arrive ready or as builders, which run when the pane is
 * displayed in a visible window or when all are built at once. Toolbar clicks, steps left or right
 * and the stored tab all lead to displayTabContentViewForTag. A pane chosen while the window is
 * hidden waits for the Show event, which takes the same path again; the bars are put off in a
 * similar way.
 */
#include "palette/PaletteController.h"

#include "palette/PaneSettings.h"
#include "places/PageButtons.h"
#include "places/ThemeColors.h"
#include "places/WindowCloseKeys.h"
#include "platform/Logging.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolBar>

#include <utility>

namespace qv {

namespace {
// Holds the box: on a screen too small for the panes the window still fits, and the pane
// scrolls. It asks for what the panes need at least, so a window of that size shows no scroll
// bars.
class PaneScroller : public QScrollArea {
  public:
    explicit PaneScroller(QWidget* parent) : QScrollArea(parent) {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        // No Tab stop of its own, which a reader could only call "unnamed": Tab goes to the
        // pane's controls, and the area scrolls to the one with the focus.
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override {
        const QWidget* box = widget();
        if (!box) return QScrollArea::sizeHint();
        // As the scroll area itself sizes the box: its layout's minimum, and no smaller than the
        // box's own minimum.
        const QSize least =
            box->layout() ? box->layout()->totalMinimumSize() : box->minimumSizeHint();
        return least.expandedTo(box->minimumSize());
    }
};
} // namespace

PaletteController::PaletteController(QObject* parent)
    : QObject(parent), window_(std::make_unique<QMainWindow>()) {
    window_->setObjectName("Palette");
    closeWithStandardKeys(window_.get(), EscapeKey::Ignored);
    window_->setWindowTitle("Quorvane");

    items_ = new QActionGroup(this);
    items_->setExclusive(true);
    // In reading order, not in the pane order. Their pictures come with the toolbar.
    for (const int tag : kPaneTagsInReadingOrder) {
        const QString id = QString::fromLatin1(paneInfo(tag)->identifier);
        auto* item = new QAction(id, items_);
        item->setObjectName(id);
        item->setData(tag);
        item->setCheckable(true);
        // Qt emits triggered for a user's activation but not for setChecked(), so
        // selectToolbarItem can check an item without displaying or storing anything.
        connect(item, &QAction::triggered, this, [this, tag] { toolbarButtonAction(tag); });
    }

    auto* scroller = new PaneScroller(window_.get());
    box_ = new QStackedWidget(scroller);
    box_->setObjectName("PaletteBox");
    empty_ = new QWidget(box_);
    box_->addWidget(empty_);
    scroller->setWidget(box_);
    window_->setCentralWidget(scroller);
    window_->resize(720, 520);
    // The Show event comes before the window is on screen: a pane built then shows at once.
    window_->installEventFilter(this);
}

PaletteController::~PaletteController() = default;

void PaletteController::setPane(int tag, PalettePane* pane, QWidget* view) {
    if (!isPaneTag(tag)) return;
    Slot& slot = slots_[tag];
    slot.pane = pane;
    slot.view = view;
    if (view) box_->addWidget(view);
}

// `running` is a pane that exists before its view does: preparing, storing and disposing reach it
// through the slot while the builder still waits. With null, those rounds skip the slot until the
// pane is built.
void PaletteController::setPaneBuilder(int tag, PaneBuilder build, PalettePane* running) {
    if (!isPaneTag(tag)) return;
    Slot& slot = slots_[tag];
    slot.pane = running;
    slot.view = nullptr;
    slot.build = std::move(build);
}

bool PaletteController::isPaneBuilt(int tag) const {
    // Built means that no builder is waiting, so a slot that was never filled counts as built too.
    return isPaneTag(tag) && !slots_[tag].build;
}

void PaletteController::buildPane(int tag) {
    Slot& slot = slots_[tag];
    if (!slot.build) return;
    // Emptied before the call, so that a request for the same pane from within its own builder
    // finds nothing left to run.
    const PaneBuilder build = std::exchange(slot.build, nullptr);
    const bool running = slot.pane != nullptr;
    const PaneParts parts = build();
    slot.pane = parts.pane;
    slot.view = parts.view;
    if (parts.view) box_->addWidget(parts.view);
    // A pane first created here missed the round of prepareAllPanes if that has already run, so it
    // is prepared now. One that was running took part in that round and must not be prepared
    // twice; after disposal nothing is prepared.
    if (!running && slot.pane && stage_ == Stage::Prepared) slot.pane->preparePane();
}

void PaletteController::setMenus(QList<QMenu*> menus) {
    // Before the toolbar exists the menus are only kept; makeBars adds them to the menu bar.
    menus_ = std::move(menus);
    if (toolbar_) fillMenuBar();
}

void PaletteController::fillMenuBar() {
    if (menus_.isEmpty()) return;
    QMenuBar* bar = window_->menuBar();
    for (QMenu* menu : std::as_const(menus_))
        bar->addMenu(menu);
    // F10 reaches the menu bar, as on other desktops.
    auto* key = new QAction(bar);
    key->setShortcut(Qt::Key_F10);
    connect(key, &QAction::triggered, bar,
            [bar] { bar->setActiveAction(bar->actions().value(0)); });
    // A shortcut works only for an action that a widget holds; held by the window, it answers
    // wherever the focus is inside it.
    window_->addAction(key);
}

void PaletteController::makeBars() {
    if (toolbar_) return;
    toolbar_ = new QToolBar(window_.get());
    toolbar_->setObjectName("PaletteToolbar");
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(32, 32));
    // Together with the context menu policy below, this keeps the user from hiding the toolbar.
    toolbar_->toggleViewAction()->setEnabled(false);
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QAction* item : items_->actions()) {
        const char* icon = paneInfo(item->data().toInt())->icon;
        item->setIcon(
            pictureForPalette(paths::resourcePath(QString::fromLatin1(icon)), window_->palette()));
    }
    toolbar_->addActions(items_->actions());
    makePageButtons(toolbar_, items_, window_.get());
    window_->addToolBar(Qt::TopToolBarArea, toolbar_);
    fillMenuBar();
}

QToolBar* PaletteController::toolbar() {
    makeBars();
    return toolbar_;
}

void PaletteController::buildAllPanes() {
    makeBars();
    for (PaneTag tag : kPaneOrder)
        buildPane(tag);
}

bool PaletteController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.get() && event->type() == QEvent::Show) {
        makeBars();
        // Qt already reports the window as visible when it sends Show, so this call builds the
        // pane that was chosen while hidden. Later Show events find it built and do nothing here.
        if (isPaneTag(shownTag_) && !isPaneBuilt(shownTag_)) displayTabContentViewForTag(shownTag_);
    }
    return QObject::eventFilter(watched, event);
}

QAction* PaletteController::toolbarItem(int tag) const {
    for (QAction* item : items_->actions())
        if (item->data().toInt() == tag) return item;
    return nullptr;
}

QWidget* PaletteController::contentView() const {
    QWidget* current = box_->currentWidget();
    return current == empty_ ? nullptr : current;
}

void PaletteController::selectToolbarItem(int tag) {
    if (QAction* item = toolbarItem(tag)) item->setChecked(true);
}

void PaletteController::setUp() {
    const QVariant stored = UserDefaults::standard().objectForKey(kPaletteSelectedTabKey);
    // With nothing stored the almanac pane opens, but the choice is not written: only
    // toolbarButtonAction stores a tab.
    if (!stored.isValid()) {
        selectToolbarItem(AlmanacPaneTag);
        displayTabContentViewForTag(AlmanacPaneTag);
        return;
    }
    const qint64 v = stored.toLongLong();
    // The second test catches numbers that do not fit an int: 4294967297 would narrow to 1 and
    // could pass for a tag.
    if (!isPaneTag(int(v)) || v != int(v)) {
        qCInfo(lcPalette).noquote()
            << "stored pane" << logExcerpt(stored) << "names no pane; the box stays empty";
        displayTabContentViewForTag(NoPaneTag);
        return;
    }
    selectToolbarItem(int(v));
    displayTabContentViewForTag(int(v));
}

void PaletteController::prepareAllPanes() {
    // Slots whose builder waits without a running pane are skipped here; the stage set below makes
    // buildPane prepare them later.
    for (PaneTag tag : kPaneOrder)
        if (PalettePane* pane = slots_[tag].pane) pane->preparePane();
    stage_ = Stage::Prepared;
}

void PaletteController::disposeAllPanes() {
    for (PaneTag tag : kPaneOrder)
        if (PalettePane* pane = slots_[tag].pane) pane->disposePane();
    stage_ = Stage::Disposed;
}

void PaletteController::storeAllPanes() {
    for (PaneTag tag : kPaneOrder)
        if (PalettePane* pane = slots_[tag].pane) pane->storePane();
}

int PaletteController::selectedItemTag() const {
    const QAction* checked = items_->checkedAction();
    return checked ? paneTagForIdentifier(checked->objectName()) : NoPaneTag;
}

// With no item checked the tag is zero and nothing moves. Unlike a toolbar click, a step leaves
// the stored tab as it was.
void PaletteController::moveLeft() {
    if (const int tag = selectedItemTag()) displayTabContentViewForTag(neighbourPane(tag, -1));
}

void PaletteController::moveRight() {
    if (const int tag = selectedItemTag()) displayTabContentViewForTag(neighbourPane(tag, +1));
}

void PaletteController::toolbarButtonAction(int tag) {
    displayTabContentViewForTag(tag);
    UserDefaults::standard().setInteger(kPaletteSelectedTabKey, tag);
}

void PaletteController::displayTabContentViewForTag(int tag) {
    QWidget* view = nullptr;
    // Remembered even when the pane cannot be built yet, since the Show event reads it to know
    // what to build.
    shownTag_ = isPaneTag(tag) ? tag : NoPaneTag;
    if (isPaneTag(tag)) {
        selectToolbarItem(tag);
        if (window_->isVisible()) buildPane(tag);
        // Null while a builder waits, in which case the empty page stands in.
        view = slots_[tag].view;
    }
    // Going through the empty page hides the old view first, even when the same pane is chosen
    // again; without a view the box stays empty.
    box_->setCurrentWidget(empty_);
    if (view) box_->setCurrentWidget(view);
    // A pane not built yet hears of it when the window shows and builds it.
    if (!isPaneBuilt(tag)) return;
    // Told last, once its view is the current one. The test above has also ruled out tags that
    // name no slot.
    if (PalettePane* pane = slots_[tag].pane) pane->paletteDidSelectPane(view);
}

} // namespace qv
