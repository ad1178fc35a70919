/*
 * Presents an ordered list of shared places to item views, with their properties as roles, and
 * turns a place or an identifier back into its row. Property reads go straight to the places, so
 * an edited place needs no update here beyond a signal. The two lookup tables are dropped when
 * rows or an identifier change and rebuilt on demand, even from const methods. Each change of rows
 * is bracketed by the begin and end calls that keep attached views in step.
 */
#include "places/PlacesModel.h"

namespace qv {

namespace {
struct RoleName {
    int role;
    const char* property;
};
// LocationRole has no entry, so it is asked for by number rather than by name; a role reached by
// name needs a line here and a case in data().
constexpr RoleName kRoles[] = {
    {PlacesModel::KeyRole, "key"},
    {PlacesModel::NameRole, "name"},
    {PlacesModel::RegionRole, "region"},
    {PlacesModel::CountryRole, "country"},
    {PlacesModel::AirportRole, "airport"},
    {PlacesModel::WeatherRole, "weather"},
    {PlacesModel::ZoneKeyRole, "zoneKey"},
    {PlacesModel::LatitudeRole, "latitude"},
    {PlacesModel::LongitudeRole, "longitude"},
    {PlacesModel::SelectedRole, "selected"},
    {PlacesModel::LongNameRole, "longName"},
};
} // namespace

int PlacesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QModelIndex PlacesModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || column != 0 || row < 0 || row >= items_.size()) return {};
    return createIndex(row, column);
}

QVariant PlacesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= items_.size()) return {};
    const LocationRef& place = items_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case LongNameRole:
        return place->longName();
    case LocationRole:
        // A bare pointer, which does not keep the place alive.
        return QVariant::fromValue(static_cast<QObject*>(place.get()));
    case KeyRole:
        return place->key();
    case NameRole:
        return place->name();
    case RegionRole:
        return place->region();
    case CountryRole:
        return place->country();
    case AirportRole:
        return place->airport();
    case WeatherRole:
        return place->weather();
    case ZoneKeyRole:
        return place->zoneKey();
    case LatitudeRole:
        return place->latitude();
    case LongitudeRole:
        return place->longitude();
    case SelectedRole:
        return place->selected();
    default:
        return {};
    }
}

bool PlacesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= items_.size() || role != SelectedRole) return false;
    // No dataChanged is sent from here: views hear of the change through placeChanged, which the
    // place calls.
    items_[index.row()]->setSelected(value.toBool());
    return true;
}

Qt::ItemFlags PlacesModel::flags(const QModelIndex& index) const {
    return QAbstractListModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QHash<int, QByteArray> PlacesModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    for (const RoleName& r : kRoles)
        names.insert(r.role, r.property);
    return names;
}

void PlacesModel::buildLookup() const {
    if (lookupBuilt_) return;
    rowOfPlace_.clear();
    rowOfKey_.clear();
    // Backwards, so that the first of equal entries is the one kept.
    for (int i = int(items_.size()) - 1; i >= 0; --i) {
        rowOfPlace_.insert(items_[i].get(), i);
        rowOfKey_.insert(items_[i]->key(), i);
    }
    lookupBuilt_ = true;
}

int PlacesModel::indexOf(const GeoLocation* location) const {
    buildLookup();
    return rowOfPlace_.value(location, -1);
}

LocationRef PlacesModel::firstWithKey(const QString& key) const {
    // The count is not reset when the tables are dropped, so a model scans for at most 16 lookups
    // in its life; from then on a lookup after a change rebuilds both tables.
    if (!lookupBuilt_ && scans_ < kScansBeforeLookup) {
        ++scans_;
        for (const LocationRef& place : items_)
            if (place->hasKey(key)) return place;
        return {};
    }
    buildLookup();
    const auto it = rowOfKey_.constFind(key);
    return it == rowOfKey_.cend() ? LocationRef() : items_.at(*it);
}

void PlacesModel::placeChanged(const GeoLocation* location) {
    const int row = indexOf(location);
    if (row >= 0) emit dataChanged(index(row), index(row));
}

void PlacesModel::insert(int row, const LocationRef& location) {
    // With three rows, 10 becomes 3 and appends, and -1 becomes 0.
    row = std::clamp(row, 0, static_cast<int>(items_.size()));
    beginInsertRows({}, row, row);
    items_.insert(row, location);
    // Before endInsertRows, whose signal may lead a listener to call indexOf: the old tables would
    // give it rows from before the shift.
    forgetLookup();
    endInsertRows();
}

void PlacesModel::removeAt(int row) {
    if (row < 0 || row >= items_.size()) return;
    beginRemoveRows({}, row, row);
    // Kept to the end of the removal: the place may go with its last holder.
    const LocationRef gone = items_.takeAt(row);
    forgetLookup();
    endRemoveRows();
}

void PlacesModel::reset(QList<LocationRef> items) {
    beginResetModel();
    items_ = std::move(items);
    forgetLookup();
    endResetModel();
}

} // namespace qv
