#include "locations/LocationsPane.h"

#include "locations/LaidOutTextDelegate.h"
#include "locations/ListWideColumn.h"
#include "palette/DaylightView.h"
#include "palette/PaneControls.h"
#include "places/Gazetteer.h"
#include "places/GazetteerEditSheet.h"
#include "places/PlaceListSearch.h"
#include "places/SearchFieldKeys.h"
#include "places/WordSearch.h"
#include "platform/LocaleForms.h"
#include "platform/Logging.h"
#include "platform/OnTheSecond.h"
#include "platform/WallClock.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {
QLineEdit* shownField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    // Shown, not typed into, so without an input's frame, which is most of what redrawing the
    // field costs: the local time is drawn anew every second.
    field->setFrame(false);
    return field;
}

// A field shown anew only when its text changes: the clock and the search set the same text
// again and again.
void showText(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
}
} // namespace

LocationsPane::LocationsPane(Gazetteer& gazetteer, TextLookup texts)
    : gazetteer_(gazetteer), texts_(std::move(texts)), view_(new QWidget),
      searchField_(new QLineEdit(view_)), table_(new QTableView(view_)),
      items_(new PlaceSearchModel(this)), daylightView_(new DaylightView(gazetteer_, view_)),
      localTimeField_(shownField("localTimeField", view_)),
      latitudeField_(shownField("latitudeField", view_)),
      longitudeField_(shownField("longitudeField", view_)),
      favouriteBox_(new QCheckBox(tr("Favourite"), view_)),
      addButton_(new QPushButton(tr("Add…"), view_)),
      editButton_(new QPushButton(tr("Edit…"), view_)),
      removeButton_(new QPushButton(tr("Remove"), view_)) {
    if (!texts_) texts_ = [](const QString& key) { return key; };
    view_->setObjectName(QStringLiteral("Locations"));
    searchField_->setObjectName(QStringLiteral("searchField"));
    searchField_->setPlaceholderText(tr("Search"));
    searchField_->setClearButtonEnabled(true);
    nameControl(searchField_, tr("Search places"),
                tr("Shows the places whose name, region, country or airport holds every word"));
    table_->setObjectName(QStringLiteral("table"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keepColumnListWide(table_);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setShowGrid(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    takeOneTabStop(table_);
    nameControl(table_, tr("Places"));
    // Every row one line of one height, and each place's text laid out once: the list is shown
    // anew at every key of a search.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->setWordWrap(false);
    table_->setItemDelegate(new LaidOutTextDelegate(table_));
    favouriteBox_->setObjectName(QStringLiteral("favouriteBox"));
    favouriteBox_->setToolTip(tr("Show the place in the place menus"));
    addButton_->setObjectName(QStringLiteral("addButton"));
    editButton_->setObjectName(QStringLiteral("editButton"));
    removeButton_->setObjectName(QStringLiteral("removeButton"));
    daylightView_->setMinimumHeight(24);

    auto* details = new QFormLayout;
    details->addRow(tr("Local time:"), localTimeField_);
    details->addRow(tr("Latitude:"), latitudeField_);
    details->addRow(tr("Longitude:"), longitudeField_);
    details->addRow(QString(), favouriteBox_);
    details->addRow(tr("Today:"), daylightView_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton_);
    buttons->addWidget(editButton_);
    buttons->addWidget(removeButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(view_);
    layout->addWidget(searchField_);
    layout->addWidget(table_, 1);
    layout->addLayout(details);
    layout->addLayout(buttons);

    connect(searchField_, &QLineEdit::textChanged, this, [this] { searchFieldAction(); });
    // As in the selection sheet: Up and Down walk the list, Return edits the chosen place as a
    // double-click does. Escape clears the search instead of closing the palette.
    walkListFromSearchField(searchField_, table_, [this] { editChosenPlace(); });
    searchField_->installEventFilter(this);
    connect(addButton_, &QPushButton::clicked, this, [this] { addLocation(); });
    connect(editButton_, &QPushButton::clicked, this, [this] { editChosenPlace(); });
    connect(table_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { editLocation(index.row()); });
    connect(removeButton_, &QPushButton::clicked, this, [this] { removeLocation(); });
    connect(favouriteBox_, &QCheckBox::clicked, this, [this](bool on) {
        for (const LocationRef& place : selectedPlaces())
            place->setSelected(on);
    });
}

LocationsPane::~LocationsPane() {}

void LocationsPane::setUp() {
    items_->setSourceModel(gazetteer_.places());
    table_->setModel(items_);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    // Like a list that avoids an empty selection: a removed chosen place passes the choice on
    // to the place that followed it in the list as shown, or to the last one.
    connect(items_, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first) {
        if (table_->selectionModel()->hasSelection()) return;
        selectRow(std::min(first, items_->rowCount() - 1));
    });
    // A removed place that no other place replaces in the list leaves the details empty: they
    // would show its time standing still. (A list emptied by a search keeps what it showed.)
    connect(&gazetteer_, &Gazetteer::locationRemoved, this, [this] {
        if (table_->selectionModel()->hasSelection()) return;
        localTimeField_->clear();
        daylightView_->clearLocation();
    });
    connect(items_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
        if (adding_) selectRow(first);
    });
    // An edited place shows its new texts at once.
    connect(items_, &QAbstractItemModel::dataChanged, this, [this] { showSelectedPlace(); });
    daylightView_->setDate(std::nullopt);
    selectRow(0);
    if (table_->selectionModel()->hasSelection()) showLocalTime();
    showSelectedPlace();
    daylightView_->update();
}

void LocationsPane::preparePane() {
    if (heartbeat_) return;
    heartbeat_ = new QTimer(this);
    keepOnTheSecond(*heartbeat_);
    connect(heartbeat_, &QTimer::timeout, this, [this] { heartbeat(); });
    // The time is only for the eye: while the pane is off screen nothing ticks, and it is
    // brought up to date as soon as the pane shows again.
    view_->installEventFilter(this);
    if (view_->isVisible()) heartbeat_->start();
}

bool LocationsPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchField_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        searchField_->clear();
        return true;
    }
    if (watched == view_ && heartbeat_) {
        if (event->type() == QEvent::Show) {
            heartbeat();
            heartbeat_->start();
        } else if (event->type() == QEvent::Hide) {
            heartbeat_->stop();
        }
    }
    return QObject::eventFilter(watched, event);
}

void LocationsPane::disposePane() {
    if (view_) view_->removeEventFilter(this);
    delete heartbeat_;
    heartbeat_ = nullptr;
}

void LocationsPane::paletteDidSelectPane(QWidget*) {
    searchField_->setFocus();
}

QList<LocationRef> LocationsPane::selectedPlaces() const {
    QList<LocationRef> out;
    if (!table_->selectionModel()) return out;
    QModelIndexList rows = table_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& index : rows)
        if (LocationRef place = items_->placeAt(index.row())) out.append(place);
    return out;
}

QString LocationsPane::localTimeText(LocalDate local) {
    return longDateTimeText(local);
}

void LocationsPane::showLocalTime() {
    const QList<LocationRef> places = selectedPlaces();
    if (places.isEmpty()) return; // the field keeps what it shows
    showText(localTimeField_, localTimeText(gazetteer_.currentTimeForLocation(*places.first())));
}

void LocationsPane::showSelectedPlace() {
    const QList<LocationRef> places = selectedPlaces();
    const bool any = !places.isEmpty();
    editButton_->setEnabled(any);
    removeButton_->setEnabled(any);
    favouriteBox_->setEnabled(any);
    if (!any) {
        // As bound fields show no selection; the local time and the daylight graph keep theirs.
        latitudeField_->clear();
        longitudeField_->clear();
        favouriteBox_->setChecked(false);
        return;
    }
    const LocationRef& first = places.first();
    showText(latitudeField_, latitudeFormatter_.stringForObjectValue(first->latitude()));
    showText(longitudeField_, longitudeFormatter_.stringForObjectValue(first->longitude()));
    favouriteBox_->setChecked(first->selected());
    daylightView_->setLocation(places.last());
}

void LocationsPane::tableViewSelectionDidChange() {
    showLocalTime();
    showSelectedPlace();
}

void LocationsPane::heartbeat() {
    showLocalTime();
    daylightView_->refresh();
}

void LocationsPane::addLocation() {
    adding_ = GazetteerEditSheet::open(nullptr, searchField_->window(), gazetteer_);
}

void LocationsPane::editChosenPlace() {
    if (!table_->selectionModel()) return;
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (!rows.isEmpty()) editLocation(std::min_element(rows.begin(), rows.end())->row());
}

void LocationsPane::editLocation(int row) {
    const LocationRef place = items_->placeAt(row);
    if (!place) {
        qCWarning(lcPalette) << "no place to edit at row" << row;
        return;
    }
    GazetteerEditSheet::open(place, searchField_->window(), gazetteer_);
}

void LocationsPane::removeLocation() {
    removeLocationWarningSheet();
}

void LocationsPane::removeLocationWarningSheet() {
    if (warning_) return; // one warning at a time
    auto* alert = new QMessageBox(searchField_->window());
    alert->setObjectName(QStringLiteral("removeLocationWarning"));
    alert->setIcon(QMessageBox::Critical);
    alert->setText(texts_(QString::fromLatin1(kRemoveLocationWarningTextHeader)));
    alert->setInformativeText(texts_(QString::fromLatin1(kRemoveLocationWarningTextDetail)));
    QPushButton* remove = alert->addButton(tr("Remove"), QMessageBox::AcceptRole);
    alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    alert->setDefaultButton(remove);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(alert, &QMessageBox::finished, this, [this, alert, remove] {
        if (alert->clickedButton() == remove) removeChosenPlace();
    });
    warning_ = alert;
    alert->open();
}

void LocationsPane::removeChosenPlace() {
    const QList<LocationRef> places = selectedPlaces();
    if (places.isEmpty()) return;
    gazetteer_.removeLocation(places.first());
}

void LocationsPane::searchFieldAction() {
    searchPlaceList(table_, items_, searchField_->text());
}

void LocationsPane::selectRow(int row) {
    selectListRow(table_, row);
}

} // namespace qv
