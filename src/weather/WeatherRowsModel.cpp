/*
 * Holds the rows of a weather list and serves them to a Qt table view. Additions and removals are
 * announced around the change, so attached views stay in step, whereas values written straight
 * into a row reach the views only after rowChanged. A download is matched to its row by pointer,
 * which stays right when a removal shifts the indexes.
 */
#include "weather/WeatherRowsModel.h"

#include "platform/LocaleForms.h"

#include <algorithm>

namespace qv {

int WeatherRowsModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invalid root index has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int WeatherRowsModel::columnCount(const QModelIndex& parent) const {
    // Relies on TemperatureColumn being the last of the enum: 4 + 1 gives five columns. rowChanged
    // relies on it too.
    return parent.isValid() ? 0 : TemperatureColumn + 1;
}

QVariant WeatherRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const WeatherRow& r = rows_[index.row()];
    if (role == Qt::DecorationRole && index.column() == IconColumn) return iconAt(index.row());
    // The icon stands for the conditions, which a screen reader says in its place.
    if (role == Qt::AccessibleTextRole && index.column() == IconColumn)
        return r.conditions.isEmpty() ? tr("No conditions reported") : r.conditions;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case PlaceColumn:
        return r.location ? r.location->mediumName() : QString();
    case TimeColumn:
        return observationTimeText(r.observationTime);
    case ConditionsColumn:
        return r.conditions;
    case TemperatureColumn:
        return r.temperature;
    default:
        return {};
    }
}

QVariant WeatherRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case PlaceColumn:
        return tr("Place");
    case TimeColumn:
        return tr("Observed");
    case ConditionsColumn:
        return tr("Conditions");
    case TemperatureColumn:
        return tr("Temperature");
    default:
        return QString();
    }
}

void WeatherRowsModel::addRow(const WeatherRow& row) {
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at);
    rows_.append(row);
    endInsertRows();
}

void WeatherRowsModel::removeRows(QList<int> indexes) {
    // From the highest index down, a removal shifts only rows already dealt with. Sorting also
    // puts duplicates side by side for unique: {1, 3, 1} becomes {3, 1}.
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (int i : indexes) {
        // Must come before beginRemoveRows, which may only announce rows that exist.
        if (i < 0 || i >= rows_.size()) continue;
        beginRemoveRows({}, i, i);
        rows_.removeAt(i);
        endRemoveRows();
    }
}

void WeatherRowsModel::rowChanged(int index) {
    // No roles are named, which tells views that all may have changed, the icon and its accessible
    // text included.
    emit dataChanged(this->index(index, 0), this->index(index, TemperatureColumn));
}

int WeatherRowsModel::rowForConnection(const net::GuardedFetch* connection) const {
    for (int i = 0; i < rows_.size(); ++i)
        if (connection && rows_[i].connection == connection) return i;
    return -1;
}

QIcon WeatherRowsModel::iconAt(int index) const {
    // The index is not checked here; callers must pass an existing row, as data does after its own
    // range test.
    const QString& path = rows_[index].iconPath;
    if (path.isEmpty()) return {};
    auto it = icons_.find(path);
    if (it == icons_.end()) it = icons_.insert(path, QIcon(path));
    return *it;
}

QString observationTimeText(const std::optional<LocalDate>& time) {
    if (!time) return {};
    // A local date: its GMT fields are the station's wall-clock time.
    return shortDateTimeText(*time);
}

} // namespace qv
