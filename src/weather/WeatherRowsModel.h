#pragma once

#include "weather/WeatherRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>

namespace qv {

// The Weather pane's rows in list order, as the table shows them.
class WeatherRowsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { IconColumn, PlaceColumn, TimeColumn, ConditionsColumn, TemperatureColumn };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QList<WeatherRow>& rows() const { return rows_; }
    WeatherRow& row(int index) { return rows_[index]; }
    void addRow(const WeatherRow& row);
    // Removes the rows of these indexes (any order, duplicates allowed).
    void removeRows(QList<int> indexes);
    using QAbstractTableModel::removeRows; // the model's own stays in sight
    // The row's values have changed.
    void rowChanged(int index);
    // The index of the first row whose download is `connection`, -1 when none is.
    int rowForConnection(const net::GuardedFetch* connection) const;

    QIcon iconAt(int index) const;

  private:
    QList<WeatherRow> rows_;
    mutable QHash<QString, QIcon> icons_; // by path, so each file is read once
};

// The observation time as the pane shows it, empty when there is none.
QString observationTimeText(const std::optional<LocalDate>& time);

} // namespace qv
