/*
 * Presents the shared alarm rows to a table and turns a click on a check box back into the row's
 * active flag. Rows are fetched through rowAt(), which gives null out of range, so reads come back
 * empty and changes are dropped there. A change is written straight into the shared AlarmRow and
 * then announced with dataChanged, which tells views and other listeners.
 */
#include "alarms/AlarmsModel.h"

#include "alarms/PlistDate.h"
#include "platform/LocaleForms.h"

#include <QLocale>

namespace qv {

QString alarmTimeFormat() {
    // Alarms keep no seconds, whatever the locale's short form shows.
    return shortTimeFormat();
}

QString alarmTimeText(LocalDate time) {
    // The converted value is in UTC, so time() gives the place's wall-clock fields with no shift
    // by the computer's own zone.
    return QLocale().toString(dateTimeForLocalDate(time).time(), alarmTimeFormat());
}

int AlarmsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant AlarmsModel::data(const QModelIndex& index, int role) const {
    const Row row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row) return {};
    if (index.column() == ActiveColumn && role == Qt::CheckStateRole)
        return row->active ? Qt::Checked : Qt::Unchecked;
    // A check box alone has no words for a screen reader.
    if (index.column() == ActiveColumn && role == Qt::AccessibleTextRole)
        return row->active ? tr("Alarm on") : tr("Alarm off");
    if (role != Qt::DisplayRole) return {};
    if (index.column() == LocationColumn) return row->location->longName();
    if (index.column() == TimeColumn) return alarmTimeText(row->localTime);
    return {};
}

bool AlarmsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const Row row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row || index.column() != ActiveColumn || role != Qt::CheckStateRole) return false;
    // A partially checked value counts as off.
    row->active = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {role});
    return true;
}

QVariant AlarmsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case LocationColumn:
        return tr("Location");
    case TimeColumn:
        return tr("Time");
    case ActiveColumn:
        return tr("On");
    default:
        return {};
    }
}

Qt::ItemFlags AlarmsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ActiveColumn) f |= Qt::ItemIsUserCheckable;
    return f;
}

void AlarmsModel::appendRow(AlarmRow row) {
    // Shared ownership keeps the row alive in a list copied for a check, even after the model
    // drops it.
    appendListRow(std::make_shared<AlarmRow>(std::move(row)));
}

// The row's previousCheck stays as it was: after a check at 10:00, a new time of 10:05 can still
// ring today, while 09:00 waits for tomorrow.
void AlarmsModel::setAlarmTime(int row, LocalDate time) {
    const Row r = rowAt(row);
    if (!r) return;
    r->localTime = time;
    emit dataChanged(index(row, TimeColumn), index(row, TimeColumn));
}

} // namespace qv
