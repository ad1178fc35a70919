#pragma once

#include "places/GeoLocation.h"

#include <QAbstractListModel>
#include <QList>

namespace qv {

// The gazetteer's places as a list model, so list views follow insertions, removals and edits.
class PlacesModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        RegionRole,
        CountryRole,
        AirportRole,
        WeatherRole,
        ZoneKeyRole,
        LatitudeRole,
        LongitudeRole,
        SelectedRole,
        LongNameRole,
        LocationRole, // the GeoLocation itself, as QObject*
    };

    explicit PlacesModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    // As the list model's own, without its virtual calls: a search's sort asks for two indexes
    // at every comparison.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<LocationRef>& items() const { return items_; }
    LocationRef at(int row) const { return items_.value(row); }
    int indexOf(const GeoLocation* location) const;
    // The first place with this identifier, or none.
    LocationRef firstWithKey(const QString& key) const;

    void insert(int row, const LocationRef& location);
    void removeAt(int row);
    void reset(QList<LocationRef> items);

    // Told by a place of the gazetteer when it changes, in place of a connection per place: its
    // identifier (before its keyChanged), and any property (before its changed).
    void placeKeyChanged() { forgetLookup(); }
    void placeChanged(const GeoLocation* location);

  private:
    // Rows by place and by identifier (the first of each), built when first asked after a change,
    // so that looking up every place of a long list stays linear.
    void buildLookup() const;
    void forgetLookup() { lookupBuilt_ = false; }

    QList<LocationRef> items_;
    mutable QHash<const GeoLocation*, int> rowOfPlace_;
    mutable QHash<QString, int> rowOfKey_;
    mutable bool lookupBuilt_ = false;
    // Identifiers looked up by a scan instead: the start asks for its clocks' few places before
    // its first window, long before anything needs the whole table.
    static constexpr int kScansBeforeLookup = 16;
    mutable int scans_ = 0;
};

} // namespace qv
