/*
 * Keeps a flat list of places with their computed local times and serves it as a two-column table.
 * Rows arrive through addRow without a time; the owner computes the times and hands them in
 * through setLocalTime. Each change is announced to the views and proxies on top, which rely on
 * the begin and end calls around insertions and removals.
 */
#include "schedules/ScheduleRowsModel.h"

#include <algorithm>

namespace qv {

int ScheduleRowsModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ScheduleRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant ScheduleRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& row = rows_[index.row()];
    if (index.column() == PlaceColumn) {
        const bool shown = role == Qt::DisplayRole || role == Qt::ToolTipRole;
        return shown || role == kSortRole ? QVariant(row.location->longName()) : QVariant();
    }
    if (role == Qt::DisplayRole) return row.localTime ? QVariant(*row.localTime) : QVariant();
    // The number sorts by time; the text would sort by the weekday's spelling.
    if (role == kSortRole) return row.localTime ? QVariant(row.localDate.seconds) : QVariant();
    return {};
}

QVariant ScheduleRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == PlaceColumn ? tr("Location") : tr("Local Time");
}

void ScheduleRowsModel::addRow(const LocationRef& location) {
    // Keeps null places out of rows_, because data uses each row's location unchecked.
    if (!location) return;
    // An edited place shows its new name at once.
    for (auto signal :
         {&GeoLocation::nameChanged, &GeoLocation::regionChanged, &GeoLocation::zoneKeyChanged})
        connect(location.get(), signal, this, &ScheduleRowsModel::placeChanged,
                Qt::UniqueConnection);
    const int at = int(rows_.size());
    beginInsertRows({}, at, at);
    rows_.append(Row{location, std::nullopt, {}});
    endInsertRows();
}

void ScheduleRowsModel::removeRows(QList<int> rows) {
    // Sorted and without duplicates, since removing row 1 twice would also take the row that moved
    // up into its place.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the last, so the earlier numbers stay right.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it < 0 || *it >= rows_.size()) continue;
        beginRemoveRows({}, *it, *it);
        rows_.removeAt(*it);
        endRemoveRows();
    }
}

void ScheduleRowsModel::setLocalTime(int row, LocalDate local, const QString& text) {
    if (row < 0 || row >= rows_.size()) return;
    rows_[row].localTime = text;
    rows_[row].localDate = local;
    // Also lets a sorting proxy on top put the row in its new position.
    emit dataChanged(index(row, LocalTimeColumn), index(row, LocalTimeColumn));
}

void ScheduleRowsModel::placeChanged() {
    // The whole table is refreshed, because the signal does not say which rows hold the changed
    // place, and several may.
    if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, 1));
}

} // namespace qv
