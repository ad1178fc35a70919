/*
 * Builds the pane and keeps its times in step with one chosen moment. The master place, the day
 * and the slider step give that moment, and timeChanged turns it into local time for the master,
 * the six slots and each list row; every input ends up there. preparePane restores the stored
 * places and must run before the times mean anything, while storePane writes them back in the same
 * order. The list has two numberings: rows_ in order of adding and arranged_ as shown, so row
 * numbers from the table are mapped before they are used on rows_.
 */
#include "schedules/SchedulesPane.h"

#include "palette/DaylightView.h"
#include "palette/ListPaneParts.h"
#include "palette/PaneControls.h"
#include "palette/PaneSettings.h"
#include "places/Gazetteer.h"
#include "platform/Logging.h"
#include "platform/UserDefaults.h"
#include "platform/WriteSoon.h"
#include "schedules/ScheduleRowsModel.h"
#include "schedules/ScheduleTimes.h"
#include "strip/StripSettings.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {
constexpr double kSecondsPerDay = 86400;

// The first and last days the date picker offers: the Gregorian calendar throughout, where
// Qt's dates and ours agree.
const QDate kFirstDay(1583, 1, 1);
const QDate kLastDay(9999, 12, 31);
} // namespace

// Members are initialised in the order the header declares them: view_ has to come before the
// widgets that take it as parent. The constructor only builds and wires the controls; the stored
// places come in with preparePane.
SchedulesPane::SchedulesPane(Gazetteer& gazetteer, UserDefaults* defaults)
    : gazetteer_(gazetteer), defaults_(defaults ? *defaults : UserDefaults::standard()),
      view_(new QWidget), masterPicker_(new LocationPicker(gazetteer, view_)),
      datePicker_(new PaneDateEdit(view_)), masterTime_(new QLineEdit(view_)),
      timeSlider_(new TimeSlider(view_)), masterGraph_(new DaylightView(gazetteer_, view_)),
      rows_(new ScheduleRowsModel(this)), arranged_(new QSortFilterProxyModel(this)),
      schedulesTable_(new QTableView(view_)), addButton_(new QPushButton(tr("Add…"), view_)),
      removeButton_(new QPushButton(tr("Remove"), view_)),
      storeSoon_(new WriteSoon([this] { storePane(); }, this)) {
    view_->setObjectName(QStringLiteral("Schedules"));
    masterPicker_->setObjectName(QStringLiteral("masterPicker"));
    listenTo(masterPicker_);
    datePicker_->setObjectName(QStringLiteral("datePicker"));
    datePicker_->setCalendarPopup(true);
    datePicker_->setDateRange(kFirstDay, kLastDay);
    masterTime_->setObjectName(QStringLiteral("masterTime"));
    masterTime_->setReadOnly(true);
    timeSlider_->setObjectName(QStringLiteral("timeSlider"));
    // Both ends count, so there are 289 positions, from 00:00 to 24:00.
    timeSlider_->setRange(0, kScheduleSteps);
    timeSlider_->setSingleStep(1);
    timeSlider_->setPageStep(12); // an hour
    // 36 steps of five minutes put a tick at every third hour.
    timeSlider_->setTickInterval(36);
    timeSlider_->setTickPosition(QSlider::TicksBelow);
    timeSlider_->setValue(kScheduleSteps / 2); // noon
    masterGraph_->setObjectName(QStringLiteral("masterGraph"));
    masterGraph_->setMinimumHeight(24);

    auto* master = new QGridLayout;
    auto* placeLabel = new QLabel(tr("Location:"), view_);
    master->addWidget(placeLabel, 0, 0);
    master->addWidget(masterPicker_, 0, 1);
    master->addWidget(datePicker_, 0, 2);
    auto* timeLabel = new QLabel(tr("Time:"), view_);
    timeLabel->setBuddy(masterTime_);
    master->addWidget(timeLabel, 1, 0);
    master->addWidget(masterTime_, 1, 1, 1, 2);
    master->addWidget(timeSlider_, 2, 1, 1, 2);
    master->addWidget(masterGraph_, 3, 1, 1, 2);
    master->setColumnStretch(1, 1);

    // Each slot: picker, then its graph (the picker's companion), then its time label (the
    // graph's companion).
    auto* slotGrid = new QGridLayout;
    for (int i = 0; i < kSlotCount; ++i) {
        const QChar letter(u'A' + i);
        auto* picker = new LocationPicker(gazetteer_, view_);
        auto* graph = new DaylightView(gazetteer_, view_);
        auto* label = new QLabel(view_);
        picker->setObjectName(QStringLiteral("locationPicker") + letter);
        graph->setObjectName(QStringLiteral("daylightGraph") + letter);
        label->setObjectName(QStringLiteral("timeLabel") + letter);
        graph->setMinimumHeight(17);
        // A floor for the column's width, as the labels are empty until the first timeChanged.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(u'0') * 20);
        listenTo(picker);
        // These links are more than layout: locationPickerSelectionDidChange finds the graph
        // through the picker, and timeLabel finds the label through the graph.
        picker->setRepresentedObject(graph);
        picker->setTitle(tr("Place %1").arg(letter));
        graph->setRepresentedObject(label);
        slotGrid->addWidget(new QLabel(QString(letter), view_), i, 0);
        slotGrid->addWidget(picker, i, 1);
        slotGrid->addWidget(graph, i, 2);
        slotGrid->addWidget(label, i, 3);
        pickers_[i] = picker;
        graphs_[i] = graph;
    }
    slotGrid->setColumnStretch(1, 1);
    slotGrid->setColumnStretch(2, 1);

    // The proxy is watched below, not rows_, because the places are stored in the order shown:
    // sorting the table changes what has to be written, though rows_ itself does not change.
    arranged_->setSourceModel(rows_);
    // The rows' times change with the slider; only their places and order are stored.
    storeSoon_->scheduleOnChanges(arranged_, false);
    // Makes the time column sort by its number of seconds instead of its text.
    arranged_->setSortRole(ScheduleRowsModel::kSortRole);
    schedulesTable_->setObjectName(QStringLiteral("schedulesTable"));
    schedulesTable_->setModel(arranged_);
    selectRowsAddedWhileShown(schedulesTable_);
    // Turning sorting on sorts at once by the header's current column. So the indicator is cleared
    // after it, and sorting by column -1 brings back the source order.
    schedulesTable_->setSortingEnabled(true);
    // Unsorted until the user asks: rows in the order they were added.
    schedulesTable_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    arranged_->sort(-1);
    schedulesTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    schedulesTable_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    schedulesTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    schedulesTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    schedulesTable_->verticalHeader()->hide();
    schedulesTable_->setShowGrid(false);
    schedulesTable_->verticalHeader()->setDefaultSectionSize(
        schedulesTable_->fontMetrics().height() + 6);
    takeOneTabStop(schedulesTable_);
    addButton_->setObjectName(QStringLiteral("addButton"));
    removeButton_->setObjectName(QStringLiteral("removeButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton_);
    buttons->addWidget(removeButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(view_);
    layout->addLayout(master);
    layout->addSpacing(6);
    layout->addLayout(slotGrid);
    layout->addSpacing(6);
    layout->addWidget(schedulesTable_, 1);
    layout->addLayout(buttons);

    // text() returns a copy, so the colon is dropped from the title and the label keeps it.
    masterPicker_->setTitle(placeLabel->text().remove(u':'));
    nameControl(datePicker_, tr("Date"),
                tr("The day at the place the other times are compared with"));
    nameControl(timeSlider_, tr("Time of day"),
                tr("The moment of the day at the place, in five-minute steps"));
    nameControl(schedulesTable_, tr("Times at the places"),
                tr("The chosen moment as the local time of each place in the list"));
    QList<QWidget*> chain = {masterPicker_->popUpButton(), datePicker_, masterTime_, timeSlider_};
    for (LocationPicker* picker : pickers_)
        chain << picker->popUpButton();
    setTabChain(chain << schedulesTable_ << addButton_ << removeButton_);
    // The date and slider signals are connected after the ranges and starting values are set, so
    // that setting them up does not run timeChanged.
    connect(datePicker_, &QDateEdit::dateChanged, this, [this] { dateChanged(); });
    connect(timeSlider_, &QSlider::valueChanged, this, [this] { timeChanged(); });
    // The 24-hour option shows at once, not at the next recalculation.
    connect(&defaults_, &UserDefaults::valueChanged, this, [this](const QString& key) {
        // The pane's own storing of its places comes back through this signal too; the test on the
        // key keeps it from causing a recomputation.
        if (key == QLatin1String(kStripUse24HourClockKey)) timeChanged();
    });
    connect(addButton_, &QPushButton::clicked, this, [this] { addLocation(); });
    connect(removeButton_, &QPushButton::clicked, this, [this] { removeLocation(); });
}

SchedulesPane::~SchedulesPane() = default;

// The master and the six slots share one handler, which is told which picker spoke.
void SchedulesPane::listenTo(LocationPicker* picker) {
    connect(picker, &LocationPicker::selectionChanged, this,
            [this, picker] { locationPickerSelectionDidChange(picker); });
}

QLabel* SchedulesPane::timeLabel(int slot) const {
    // at() throws for a slot outside 0 to 5; a companion that is not a label gives null, which
    // timeChanged checks for.
    return qobject_cast<QLabel*>(graphs_.at(slot)->representedObject());
}

LocalDate SchedulesPane::dateValue() const {
    // Built in UTC so that the computer's own time zone cannot move the day. The result carries
    // the chosen day in its fields and is not yet tied to a place; scheduleMoment does that with
    // the master.
    const QDateTime midnight(datePicker_->date(), QTime(0, 0), QTimeZone::utc());
    return gmtWallClock(instantFromUnix(double(midnight.toSecsSinceEpoch())));
}

// Counts whole days since 1970-01-01 and rounds down: 90000 s is day 1, 1970-01-02, and -1 s is
// day -1, 1969-12-31, where truncation would give 1970-01-01. A date that is not finite leaves the
// picker as it was.
void SchedulesPane::setDateValue(LocalDate date) {
    // The day of the local date's GMT fields; its time of day plays no part.
    const double days = std::floor(unixFromInstant(instantOnGmtWallClock(date)) / kSecondsPerDay);
    if (!std::isfinite(days)) {
        qCWarning(lcPalette) << "no day for the local date" << date.seconds;
        return;
    }
    datePicker_->setDate(QDate(1970, 1, 1).addDays(qint64(days)));
}

void SchedulesPane::preparePane() {
    // Matches dateValue and setDateValue, which both count days in UTC.
    datePicker_->setTimeSpec(Qt::UTC);
    const QVariant stored = defaults_.objectForKey(QString::fromLatin1(kSchedulesLocationsKey));
    if (stored.isValid() && stored.typeId() != QMetaType::QVariantList)
        qCWarning(lcPalette) << kSchedulesLocationsKey << "is not a list; no places restored";
    // The list holds the master at 0, slots A to F at 1 to 6 and the table's rows from 7 on, so at
    // most 1007 keys are read. Key 3 goes to pickers_[2], slot C. A shorter list leaves the
    // remaining pickers as they are. This layout must stay the same as in storePane.
    const QVariantList keys = defaults_.arrayForKey(QString::fromLatin1(kSchedulesLocationsKey),
                                                    1 + kSlotCount + kMaxStoredListRows);
    for (int i = 0; i < keys.size(); ++i) {
        const LocationRef place = gazetteer_.locationForKey(keys[i].toString());
        if (i == 0)
            masterPicker_->setLocation(place);
        else if (i <= kSlotCount)
            pickers_[i - 1]->setLocation(place);
        else
            rows_->addRow(place); // the one recomputation below covers every row
    }
    // Needed because timeChanged gives the slot graphs only a date; the master graph gets its
    // place there.
    for (int i = 0; i < kSlotCount; ++i)
        graphs_[i]->setLocation(pickers_[i]->location());
    {
        // One recomputation below, not one for the day as well.
        const QSignalBlocker quiet(datePicker_);
        // Today as it is at the master place, so the master has to be restored first. Near
        // midnight this can differ from the computer's own date.
        setDateValue(gazetteer_.currentTimeForLocation(*masterPicker_->location()));
    }
    timeChanged();
}

void SchedulesPane::disposePane() {
    // Without this the timer could still ask for the same write after the pane has stored its
    // places.
    storeSoon_->cancel();
    storePane();
}

// Writes the layout that preparePane reads. An unchanged list costs nothing, as setObject ignores
// an equal value.
void SchedulesPane::storePane() {
    QVariantList keys;
    keys.append(masterPicker_->location()->key());
    for (LocationPicker* picker : pickers_)
        keys.append(picker->location()->key());
    for (int row = 0; row < arranged_->rowCount(); ++row) {
        // Follows the shown order: places added as X, Y and sorted to Y, X are stored as Y, X, and
        // come back in that order in the unsorted table of the next launch.
        const int source = arranged_->mapToSource(arranged_->index(row, 0)).row();
        keys.append(rows_->rows().at(source).location->key());
    }
    defaults_.setObject(QString::fromLatin1(kSchedulesLocationsKey), keys);
}

void SchedulesPane::paletteDidSelectPane(QWidget*) {}

// Passes the new place on to the picker's companion, a graph or another picker, before the times
// are recomputed. The constructor gives the master picker no companion; its graph is updated in
// timeChanged.
void SchedulesPane::locationPickerSelectionDidChange(LocationPicker* picker) {
    storeSoon_->schedule();
    if (auto* graph = qobject_cast<DaylightView*>(picker->representedObject()))
        graph->setLocation(picker->location());
    else if (auto* other = qobject_cast<LocationPicker*>(picker->representedObject()))
        other->setLocation(picker->location());
    timeChanged();
}

void SchedulesPane::addLocation() {
    addPlace_.open(schedulesTable_, gazetteer_, this, &SchedulesPane::gazetteerDidSelectLocation);
}

void SchedulesPane::removeLocation() {
    // All the row numbers are collected before anything is removed, since each removal changes the
    // selection. They are mapped to rows_ because a sorted table numbers its rows differently. The
    // times of the remaining rows stay valid, so nothing is recomputed.
    QList<int> rows;
    for (const QModelIndex& index : schedulesTable_->selectionModel()->selectedRows())
        rows.append(arranged_->mapToSource(index).row());
    rows_->removeRows(rows);
}

void SchedulesPane::dateChanged() {
    timeChanged();
}

// Fixes one moment from the master's day and step, then converts that same moment for each place.
// With the master one hour ahead of GMT, step 144 is 12:00 there and 11:00 GMT, and a place nine
// hours ahead shows 20:00.
void SchedulesPane::timeChanged() {
    const int n = timeSlider_->value();
    const bool use24Hour = defaults_.boolForKey(QString::fromLatin1(kStripUse24HourClockKey));
    const LocationRef& master = masterPicker_->location();
    const Instant moment = scheduleMoment(gazetteer_, dateValue(), *master, n);

    // At step 288 this is normally 00:00 of the next day, and the text names that weekday. The
    // graph gets one second less, 23:59:59, which still falls on the chosen day.
    const LocalDate masterLocal = gazetteer_.localTimeForGMT(moment, *master);
    masterTime_->setText(weekdayTimeText(masterLocal, use24Hour));
    setSliderTime(timeSlider_, masterTime_->text());
    // At 24:00 the graph still shows the chosen day.
    masterGraph_->setDate(n == kScheduleSteps ? masterLocal.plusSeconds(-1) : masterLocal);
    masterGraph_->setLocation(master);

    for (int i = 0; i < kSlotCount; ++i) {
        const LocalDate local = gazetteer_.localTimeForGMT(moment, *pickers_[i]->location());
        // The day at the slot's own place, which can be the one before or after the master's.
        graphs_[i]->setDate(local);
        if (QLabel* label = timeLabel(i)) label->setText(weekdayTimeText(local, use24Hour));
    }
    // Goes through rows_ and not arranged_: each setLocalTime can make a sorted proxy reorder its
    // rows, and a loop over those could skip some and visit others twice.
    for (int row = 0; row < rows_->rowCount(); ++row) {
        const LocalDate local = gazetteer_.localTimeForGMT(moment, *rows_->rows().at(row).location);
        rows_->setLocalTime(row, local, weekdayTimeText(local, use24Hour));
    }
}

void SchedulesPane::gazetteerDidSelectLocation(const QString& key) {
    insertLocation(gazetteer_.locationForKey(key));
}

void SchedulesPane::insertLocation(const LocationRef& location) {
    // A key without a place ends here, before the list or the times are touched.
    if (!location) return;
    rows_->addRow(location);
    // Fills in the new row, which addRow leaves without a time. Storing needs no call here,
    // because the insertion reaches storeSoon_ through the proxy.
    timeChanged();
}

} // namespace qv
