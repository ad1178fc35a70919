/*
 * Keeps the daily alarms running, shows them for editing and stores them in the user defaults.
 * preparePane() restores the rows and starts a one-second timer, and disposePane() stops it and
 * writes the rows back; changes in between are stored through storeSoon_. Each tick goes to
 * alarmTimerFired(), which does its work only when the minute has changed and no check is still
 * open. The rows belong to the model, so all this runs without a view, which is built on first
 * request and edits the current row through the time picker.
 */
#include "alarms/AlarmsPane.h"

#include "alarms/PlistDate.h"
#include "palette/ListPaneParts.h"
#include "palette/PaneControls.h"
#include "palette/PaneSettings.h"
#include "places/Gazetteer.h"
#include "places/WindowCloseKeys.h"
#include "platform/Logging.h"
#include "platform/OnTheSecond.h"
#include "platform/UserDefaults.h"
#include "platform/WriteSoon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>

#include <cmath>

namespace qv {

namespace {

// Returns only when the box is dismissed, so alerts due in one check appear one after another.
// Other events, timers included, are still handled meanwhile.
void showModalAlert(const QString& message, const QString& informative) {
    QMessageBox box(QMessageBox::Information, message, message, QMessageBox::Ok);
    box.setInformativeText(informative);
    closeWithStandardKeys(&box);
    box.exec();
}

} // namespace

AlarmsPane::AlarmsPane(Strings strings)
    : AlarmsPane(std::move(strings), Gazetteer::sharedGazetteer()) {}

AlarmsPane::AlarmsPane(Strings strings, Gazetteer& gazetteer)
    : strings_(std::move(strings)), gazetteer_(gazetteer), rows_(new AlarmsModel(this)),
      timer_(new QTimer(this)), alert_(showModalAlert),
      storeSoon_(new WriteSoon([this] { storePane(); }, this)) {
    // Listens from construction on, so the rows that preparePane() restores count as changes too;
    // storePane() does nothing until prepared_ is set.
    storeSoon_->scheduleOnChanges(rows_);
    keepOnTheSecond(*timer_);
    connect(timer_, &QTimer::timeout, this, [this] { alarmTimerFired(qv::now()); });
}

AlarmsPane::~AlarmsPane() = default;

QWidget* AlarmsPane::view() {
    if (!view_) buildView();
    return view_;
}

QTableView* AlarmsPane::alarmTable() {
    view();
    return alarmTable_;
}

QTimeEdit* AlarmsPane::timePicker() {
    view();
    return timePicker_;
}

void AlarmsPane::buildView() {
    view_.reset(new QWidget);
    alarmTable_ = new QTableView(view_);
    timePicker_ = new QTimeEdit(view_);
    view_->setObjectName(QStringLiteral("Alarms"));
    alarmTable_->setObjectName(QStringLiteral("alarmTable"));
    // The model must be set before the selection model is used below, because setModel() is what
    // gives the table one.
    alarmTable_->setModel(rows_);
    setUpRowTable(alarmTable_, AlarmsModel::LocationColumn);
    nameControl(alarmTable_, tr("Alarms"), tr("Each alarm's place, time and whether it is on"));

    const auto [bar, add, remove] =
        makeAddRemoveBar(view_, tr("Add an alarm"), tr("Remove the selected alarms"));
    timePicker_->setObjectName(QStringLiteral("timePicker"));
    // The picker shows and edits the GMT fields, which are the place's wall-clock time.
    timePicker_->setTimeSpec(Qt::UTC);
    timePicker_->setDisplayFormat(alarmTimeFormat());
    // Off until showSelectedTime() finds a current row to edit.
    timePicker_->setEnabled(false);
    nameControl(timePicker_, tr("Alarm time"),
                tr("The wall-clock time at the place when the selected alarm rings"));

    bar->addStretch();
    bar->addWidget(new QLabel(tr("Alarm time:"), view_));
    bar->addWidget(timePicker_);
    auto* layout = new QVBoxLayout(view_);
    layout->addWidget(alarmTable_);
    layout->addLayout(bar);
    setTabChain({alarmTable_, add, remove, timePicker_});

    connect(add, &QPushButton::clicked, this, [this] { addLocation(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeLocation(); });
    connect(alarmTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showSelectedTime(); });
    // A removal can take the current row or renumber it, so the picker is read again. With the
    // view as context, the connection ends when the view does.
    connect(rows_, &QAbstractItemModel::rowsRemoved, view_.get(), [this] { showSelectedTime(); });
    connect(timePicker_, &QTimeEdit::timeChanged, this, [this] { editSelectedTime(); });
}

// Restores the stored alarms and only then starts the timer and sets prepared_. Each row's
// previousCheck is the present time at its place, so an alarm for 07:00 restored at 09:15 does not
// ring late but waits for the next day.
void AlarmsPane::preparePane() {
    for (const QVariant& item :
         UserDefaults::standard().arrayForKey(kAlarmsLocationsKey, kMaxStoredListRows)) {
        if (item.typeId() != QMetaType::QVariantMap) {
            qCWarning(lcPalette) << "skipping a stored alarm that is not a dictionary:" << item;
            continue;
        }
        const QVariantMap entry = item.toMap();
        const LocationRef place =
            gazetteer_.locationForKey(entry.value(kEntryLocationKey).toString());
        const QDateTime time = entry.value(kAlarmLocalTimeKey).toDateTime();
        if (entry.value(kAlarmLocalTimeKey).typeId() != QMetaType::QDateTime || !time.isValid()) {
            // Kept, but off: it must not ring at a time the user never chose.
            qCWarning(lcPalette) << "stored alarm at" << place->key()
                                 << "has no time; restored at 00:00, switched off";
            insertLocation(place, withHourMinute(gazetteer_.currentTimeForLocation(*place), 0, 0),
                           false);
            continue;
        }
        insertLocation(place, localDateForDateTime(time), entry.value(kAlarmActiveKey).toBool());
    }
    // The first check then comes when the minute next changes, not at the first tick.
    setPreviousTimerDate(qv::now());
    timer_->start(1000);
    prepared_ = true;
}

void AlarmsPane::disposePane() {
    timer_->stop();
    // The pending write is dropped because the next line stores everything at once. prepared_ may
    // be cleared only after that, or storePane() would return without writing.
    storeSoon_->cancel();
    storePane();
    prepared_ = false;
}

void AlarmsPane::storePane() {
    // A pane never prepared holds none of the stored alarms: storing now would lose them.
    if (!prepared_) return;
    QVariantList entries;
    for (const AlarmsModel::Row& row : rows_->rows())
        entries.append(QVariantMap{{kAlarmActiveKey, row->active},
                                   {kEntryLocationKey, row->location->key()},
                                   {kAlarmLocalTimeKey, dateTimeForLocalDate(row->localTime)}});
    UserDefaults::standard().setObject(kAlarmsLocationsKey, entries);
}

void AlarmsPane::paletteDidSelectPane(QWidget*) {
    alarmTable()->setFocus(Qt::OtherFocusReason);
}

void AlarmsPane::alarmTimerFired(Instant now) {
    // A modal alert runs a nested event loop in which this timer keeps firing; the check that
    // opened the alert covers that time when it ends.
    if (checking_) return;
    // Ticks come every second, yet 07:30:01 to 07:30:59 all end here once 07:30:00 has been
    // checked.
    if (!minuteChanged(now, previousTimerDate_)) return;
    checking_ = true;
    // A copy: rows removed while an alert is open are still checked to the end safely.
    const QList<AlarmsModel::Row> rows = rows_->rows();
    for (const AlarmsModel::Row& row : rows) {
        const LocalDate local = gazetteer_.localTimeForGMT(now, *row->location);
        if (row->active && alarmCameDue(row->localTime, row->previousCheck, local))
            showAlarmAlert(*row);
        // Done for inactive rows as well, so switching an alarm on later does not ring it for a
        // time already past.
        row->previousCheck = local;
    }
    // The time at which the check began, not when its alerts closed. If an alert opens at 07:30
    // and is dismissed at 07:34, the next tick sees a new minute and checks the span between, so
    // an alarm at 07:32 rings then.
    previousTimerDate_ = now;
    checking_ = false;
}

void AlarmsPane::addLocation() {
    addPlace_.open(alarmTable(), gazetteer_, this, &AlarmsPane::gazetteerDidSelectLocation);
}

void AlarmsPane::removeLocation() {
    // Without a view nothing is selected.
    if (!view_) return;
    // Row numbers are gathered before anything is removed, since a removal shifts the rows below
    // it.
    QList<int> rows;
    for (const QModelIndex& index : alarmTable_->selectionModel()->selectedRows())
        rows.append(index.row());
    rows_->removeAlarms(rows);
}

void AlarmsPane::gazetteerDidSelectLocation(const QString& key) {
    const LocationRef place = gazetteer_.locationForKey(key);
    // Starts switched off at the present time. Added at 14:20:35, it falls due at 14:20:00, before
    // previousCheck, so even when switched on at once it first rings the next day.
    insertLocation(place, gazetteer_.currentTimeForLocation(*place), false);
}

void AlarmsPane::insertLocation(const LocationRef& location, LocalDate alarmTime, bool active) {
    // Rows are read elsewhere without a test for a null location, so none is added here.
    if (!location) return;
    rows_->appendRow(
        AlarmRow{location, alarmTime, active, gazetteer_.currentTimeForLocation(*location)});
}

void AlarmsPane::showAlarmAlert(const AlarmRow& row) {
    // Both hooks may be empty, and calling an empty std::function throws. Without strings_ the
    // alert has no informative text.
    if (alert_) alert_(row.location->longName(), strings_ ? strings_(kAlarmInfoKey) : QString());
}

void AlarmsPane::setPreviousTimerDate(Instant date) {
    // A date that is not finite is ignored and the last good one kept.
    if (date.isFinite()) previousTimerDate_ = date;
}

void AlarmsPane::showSelectedTime() {
    // With no current row the index gives -1 and rowAt() null: the picker is disabled and keeps
    // its old text.
    const AlarmsModel::Row row = rows_->rowAt(alarmTable_->currentIndex().row());
    timePicker_->setEnabled(bool(row));
    if (!row) return;
    // Without this, setTime() would emit timeChanged and editSelectedTime() would treat the mere
    // display of a row as an edit.
    const QSignalBlocker quiet(timePicker_);
    timePicker_->setTime(dateTimeForLocalDate(row->localTime).time());
}

void AlarmsPane::editSelectedTime() {
    const int row = alarmTable_->currentIndex().row();
    const AlarmsModel::Row r = rows_->rowAt(row);
    if (!r) return;
    const QTime t = timePicker_->time();
    // Keeps the stored day and clears the seconds: 14:20:35 edited to 07:15 becomes 07:15:00 on
    // the same day.
    rows_->setAlarmTime(row, withHourMinute(r->localTime, t.hour(), t.minute()));
}

} // namespace qv
