/*
 * Shows an itinerary as a table of stops with a unit menu and a total, and keeps the stops in the
 * user defaults. Changes to the stops, the unit or the gazetteer's places lead to calculate(),
 * which has the model rework its legs and then writes the total. The unit is read from the
 * defaults, not from the menu, so the menu's handler stores it first. Stops are loaded by
 * preparePane(), and storePane() writes nothing until that has finished.
 */
#include "distance/DistancePane.h"

#include "distance/DistanceFormat.h"
#include "palette/ListPaneParts.h"
#include "palette/PaneControls.h"
#include "palette/PaneSettings.h"
#include "places/Gazetteer.h"
#include "platform/Logging.h"
#include "platform/UserDefaults.h"
#include "platform/WriteSoon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace qv {

namespace {
// The stored integer is the index in the unit menu: 0 is miles, and any other value counts as
// kilometres.
bool unitsAreMiles() {
    return UserDefaults::standard().integerForKey(kDistanceUnitsKey) == 0;
}
} // namespace

DistancePane::DistancePane() : DistancePane(Gazetteer::sharedGazetteer()) {}

DistancePane::DistancePane(Gazetteer& gazetteer)
    : gazetteer_(gazetteer), view_(new QWidget), tripTable_(new QTableView(view_)),
      rows_(new DistanceModel(this)), totalDistance_(new QLabel(view_)),
      units_(new QComboBox(view_)), storeSoon_(new WriteSoon([this] { storePane(); }, this)) {
    storeSoon_->scheduleOnChanges(rows_);
    // Must precede the reads of the unit below, so that a first run finds 0, miles.
    UserDefaults::standard().setObjectIfMissingKey(qint64(0), kDistanceUnitsKey);
    // The pane may be shown before it is prepared: show the stored unit from the start.
    suffix_ = distanceSuffix(UserDefaults::standard().integerForKey(kDistanceUnitsKey));

    view_->setObjectName(QStringLiteral("Distance"));
    tripTable_->setObjectName(QStringLiteral("tripTable"));
    tripTable_->setModel(rows_);
    setUpRowTable(tripTable_, DistanceModel::LocationColumn);
    nameControl(tripTable_, tr("Trip"),
                tr("The stops in order, with each leg's distance and heading"));

    const auto [bar, add, remove] =
        makeAddRemoveBar(view_, tr("Add a stop"), tr("Remove the selected stops"));
    units_->setObjectName(QStringLiteral("DistanceUnits"));
    units_->addItems({tr("Miles"), tr("Kilometers")});
    units_->setCurrentIndex(unitsAreMiles() ? 0 : 1);
    nameControl(units_, tr("Distance unit"));
    totalDistance_->setObjectName(QStringLiteral("totalDistance"));
    totalDistance_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalDistance_->setText(formatDistance(0, suffix_));

    bar->addSpacing(12);
    // The label also names the menu for a screen reader, which reads a menu's name as its value.
    auto* unitsLabel = new QLabel(tr("Units:"), view_);
    unitsLabel->setBuddy(units_);
    bar->addWidget(unitsLabel);
    bar->addWidget(units_);
    bar->addStretch();
    bar->addWidget(new QLabel(tr("Total:"), view_));
    bar->addWidget(totalDistance_);
    auto* layout = new QVBoxLayout(view_);
    layout->addWidget(tripTable_);
    layout->addLayout(bar);
    setTabChain({tripTable_, add, remove, units_});

    connect(add, &QPushButton::clicked, this, [this] { addLocation(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeLocation(); });
    // The control writes its value first; the action then reads it back.
    connect(units_, &QComboBox::activated, this, [this](int index) {
        UserDefaults::standard().setInteger(kDistanceUnitsKey, index);
        selectUnits();
    });
    connect(rows_, &DistanceModel::stopsChanged, this, [this] { calculate(); });
}

DistancePane::~DistancePane() = default;

void DistancePane::preparePane() {
    tripTable_->setDragEnabled(true);
    tripTable_->setAcceptDrops(true);
    tripTable_->setDropIndicatorShown(true);
    tripTable_->setDragDropMode(QAbstractItemView::DragDrop);
    tripTable_->setDefaultDropAction(Qt::MoveAction);
    // Drops insert stops between rows instead of overwriting the stop they land on.
    tripTable_->setDragDropOverwriteMode(false);
    suffix_ = distanceSuffix(UserDefaults::standard().integerForKey(kDistanceUnitsKey));
    // Only a user's choice emits activated, so setting the index here does not store the unit
    // again.
    units_->setCurrentIndex(unitsAreMiles() ? 0 : 1);

    for (const QVariant& item :
         UserDefaults::standard().arrayForKey(kDistanceLocationsKey, kMaxStoredListRows)) {
        if (item.typeId() != QMetaType::QVariantMap) {
            qCWarning(lcPalette) << "skipping a stored stop that is not a dictionary:" << item;
            continue;
        }
        // An entry without a break flag reads as false, so its stop continues the trip before it.
        const QVariantMap entry = item.toMap();
        // Appended without a recalculation each: one below covers them all.
        rows_->appendStop(gazetteer_.locationForKey(entry.value(kEntryLocationKey).toString()),
                          entry.value(kDistanceBreakKey).toBool());
    }
    calculate(); // an empty itinerary shows its total too

    updates_ =
        connect(&gazetteer_, &Gazetteer::locationUpdated, this, &DistancePane::locationUpdated);
    // Set last: a store during the loading above would otherwise replace the saved list with a
    // partly loaded one.
    prepared_ = true;
}

void DistancePane::disposePane() {
    // The pending write is dropped because the stops are stored right here. That has to happen
    // while prepared_ is still true, or storePane() would return early.
    storeSoon_->cancel();
    storePane();
    disconnect(updates_);
    prepared_ = false;
}

void DistancePane::storePane() {
    // A pane never prepared holds none of the stored stops: storing now would lose them.
    if (!prepared_) return;
    // Only the break flag and the place's key are kept, in row order; distances and headings are
    // worked out again after loading.
    QVariantList entries;
    for (const TripStop& stop : rows_->stops())
        entries.append(QVariantMap{{kDistanceBreakKey, stop.isBreak},
                                   {kEntryLocationKey, stop.location->key()}});
    UserDefaults::standard().setObject(kDistanceLocationsKey, entries);
}

void DistancePane::paletteDidSelectPane(QWidget*) {
    tripTable_->setFocus(Qt::OtherFocusReason);
}

void DistancePane::addLocation() {
    addPlace_.open(tripTable_, gazetteer_, this, &DistancePane::gazetteerDidSelectLocation);
}

void DistancePane::removeLocation() {
    // Row numbers are gathered before any removal, since removing rows changes the selection being
    // read.
    QList<int> rows;
    for (const QModelIndex& index : tripTable_->selectionModel()->selectedRows())
        rows.append(index.row());
    rows_->removeStops(rows);
    calculate();
}

void DistancePane::selectUnits() {
    // calculate() reads the unit itself but takes suffix_ as it stands, so the suffix is renewed
    // first to match the numbers.
    suffix_ = distanceSuffix(UserDefaults::standard().integerForKey(kDistanceUnitsKey));
    calculate();
}

void DistancePane::gazetteerDidSelectLocation(const QString& key) {
    // The chosen place joins the last trip; a key that yields no location is ignored by
    // insertLocation().
    insertLocation(gazetteer_.locationForKey(key), false);
}

void DistancePane::insertLocation(const LocationRef& location, bool newTrip) {
    if (!location) return;
    rows_->appendStop(location, newTrip);
    calculate();
}

void DistancePane::locationUpdated() {
    calculate();
}

void DistancePane::calculate() {
    const bool miles = unitsAreMiles();
    // Filled by the callback while recalculate() runs, so the label can only be written
    // afterwards.
    double total = 0;
    rows_->recalculate([&](QList<TripStop>& stops) { total = calculateTrip(stops, miles); },
                       suffix_);
    totalDistance_->setText(formatDistance(total, suffix_));
}

} // namespace qv
