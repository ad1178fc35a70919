#pragma once

#include "calendar/Instant.h"
#include "places/GeoLocation.h"

#include <QAbstractTableModel>

#include <optional>

namespace qv {

// The further places of the Schedules pane, in the order they were added: each row a place (the
// gazetteer's own object) and, once computed, its weekday-and-time text. Column 0 shows the
// place's long name, column 1 the time; sorting by column 1 follows the wall-clock time.
class ScheduleRowsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The role to sort by: the long name, or the local date as a number.
    static constexpr int kSortRole = Qt::UserRole;
    enum Column { PlaceColumn = 0, LocalTimeColumn = 1 };
    struct Row {
        LocationRef location;
        std::optional<QString> localTime; // absent until the first recomputation
        LocalDate localDate;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QList<Row>& rows() const { return rows_; }
    void addRow(const LocationRef& location);
    void removeRows(QList<int> rows);
    using QAbstractTableModel::removeRows; // the model's own stays in sight
    void setLocalTime(int row, LocalDate local, const QString& text);

  private:
    void placeChanged();

    QList<Row> rows_;
};

} // namespace qv
