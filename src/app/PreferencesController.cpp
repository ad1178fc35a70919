#include "app/PreferencesController.h"

#include "app/AppSettings.h"
#include "app/UpdateChecker.h"
#include "app/WindowOrdering.h"
#include "places/PageButtons.h"
#include "places/WindowCloseKeys.h"
#include "platform/UserDefaults.h"
#include "strip/StripSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

PreferencesController& PreferencesController::preferencesController() {
    // Never freed: the window may be asked for until the very end of the run.
    static PreferencesController* const instance = new PreferencesController;
    return *instance;
}

PreferencesController& PreferencesController::showWindow() {
    if (!initialised_) {
        build();
        window_->hide();
        for (QAction* item : toolbar_->actions())
            if (item->objectName() == "General") item->setChecked(true);
        displayTabContentViewForTag(GeneralPane);
        window_->installEventFilter(this);
        initialised_ = true;
    }
    // Bound controls show the settings as they are now.
    // (The pane not shown has no parent, so look in both panes.)
    for (QCheckBox* box : generalView_->findChildren<QCheckBox*>())
        box->setChecked(UserDefaults::standard().boolForKey(box->objectName()));
    if (auto* field = updatesView_->findChild<QLineEdit*>(kUpdateCheckURLKey))
        field->setText(UserDefaults::standard().stringForKey(kUpdateCheckURLKey));
    centreWindow(window_);
    showInFront(window_);
    return *this;
}

void PreferencesController::build() {
    window_ = new QMainWindow;
    window_->setObjectName("Preferences");
    closeWithStandardKeys(window_);
    window_->setWindowTitle("Preferences");
    toolbar_ = new QToolBar(window_);
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->toggleViewAction()->setEnabled(false);
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    window_->addToolBar(Qt::TopToolBarArea, toolbar_);
    auto* group = new QActionGroup(window_);
    const struct {
        const char* id;
        int tag;
    } items[] = {{"General", GeneralPane}, {"Updates", UpdatesPane}};
    for (const auto& i : items) {
        auto* item = new QAction(i.id, group);
        item->setObjectName(i.id);
        item->setCheckable(true);
        toolbar_->addAction(item);
        const int tag = i.tag;
        connect(item, &QAction::triggered, this, [this, tag] { toolbarButtonAction(tag); });
    }
    makePageButtons(toolbar_, group, window_);
    // The box lays nothing out: the window's size follows the pane shown.
    box_ = new QWidget(window_);
    window_->setCentralWidget(box_);
    generalView_ = buildGeneralView();
    updatesView_ = buildUpdatesView();
    // The box starts empty, and the window may shrink to the toolbar's height alone (a zero
    // minimum would count as no minimum and leave the toolbar's own in force).
    window_->setMinimumSize(1, 1);
    window_->resize(1, toolbar_->sizeHint().height());
}

QCheckBox* PreferencesController::addSwitch(QWidget* view, const QString& title, const char* key) {
    auto* box = new QCheckBox(title, view);
    box->setObjectName(key);
    const QString k = key;
    // The strip re-reads the setting when it changes.
    connect(box, &QCheckBox::clicked, this,
            [k](bool on) { UserDefaults::standard().setBool(k, on); });
    // Follow changes made elsewhere (the strip's own menu).
    connect(&UserDefaults::standard(), &UserDefaults::valueChanged, box,
            [box, k](const QString& changed) {
                if (changed == k) box->setChecked(UserDefaults::standard().boolForKey(k));
            });
    view->layout()->addWidget(box);
    return box;
}

namespace {
// An empty pane with the margins both panes share.
QWidget* newPaneView(const char* name, QVBoxLayout*& layout) {
    auto* view = new QWidget;
    view->setObjectName(name);
    layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 16);
    return view;
}
} // namespace

QWidget* PreferencesController::buildGeneralView() {
    QVBoxLayout* layout = nullptr;
    QWidget* view = newPaneView("generalView", layout);
    layout->addWidget(new QLabel("Clock strip:", view));
    addSwitch(view, "Show each place's region", kStripShowRegionKey);
    addSwitch(view, "Show each place's country", kStripShowCountryKey);
    addSwitch(view, "Keep the clock strip above other windows", kStripFloatsKey);
    layout->addStretch();
    view->resize(view->sizeHint().expandedTo(QSize(420, 0)));
    return view;
}

QWidget* PreferencesController::buildUpdatesView() {
    QVBoxLayout* layout = nullptr;
    QWidget* view = newPaneView("updatesView", layout);
    auto* label = new QLabel("&Address of the version document:", view);
    layout->addWidget(label);
    auto* field = new QLineEdit(view);
    label->setBuddy(field); // names the field for a screen reader too
    field->setObjectName(kUpdateCheckURLKey);
    field->setPlaceholderText("https://…");
    connect(field, &QLineEdit::editingFinished, this, [field] {
        UserDefaults::standard().setObject(kUpdateCheckURLKey, field->text().trimmed());
    });
    layout->addWidget(field);
    auto* note = new QLabel("“Check for Updates” reads the version named there and compares it "
                            "with this one. Nothing is downloaded or installed.",
                            view);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
    view->resize(view->sizeHint().expandedTo(QSize(520, 0)));
    return view;
}

void PreferencesController::toolbarButtonAction(int tag) {
    displayTabContentViewForTag(tag);
}

void PreferencesController::displayTabContentViewForTag(int tag) {
    QWidget* next = tag == GeneralPane ? generalView_ : tag == UpdatesPane ? updatesView_ : nullptr;
    const QSize now = contentView_ ? contentView_->size() : QSize(0, 0);
    const QSize wanted = next ? next->size() : QSize(0, 0);
    const int dw = wanted.width() - now.width();
    const int dh = wanted.height() - now.height();
    if (contentView_) {
        contentView_->hide();
        contentView_->setParent(nullptr);
    }
    contentView_ = nullptr;
    // Qt's y grows downwards, so keeping the position keeps the top-left corner.
    window_->resize(window_->width() + dw, window_->height() + dh);
    if (next) {
        next->setParent(box_);
        next->move(0, 0);
        next->show();
        contentView_ = next;
    }
}

bool PreferencesController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close) willClosePreferences();
    return QObject::eventFilter(watched, event);
}

void PreferencesController::willClosePreferences() {
    UserDefaults::standard().synchronize();
}

} // namespace qv
