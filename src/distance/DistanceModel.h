#pragma once

#include "distance/DistanceTrip.h"
#include "palette/RowListModel.h"

namespace qv {

// The private drag type of the itinerary's rows: the dragged row numbers.
inline constexpr const char* kDistancePasteboardType =
    "application/x-quorvane-pasteboard-distance-type";

// The itinerary's rows in order, shown by the Distance pane's table. Rows move by dragging them
// within the table; the leg values are written by the pane's calculation.
class DistanceModel : public RowListModel<TripStop> {
    Q_OBJECT
  public:
    enum Column { LocationColumn, BreakColumn, SegmentColumn, TripColumn, HeadingColumn, Columns };
    // The column identifiers, as header data under this role.
    static constexpr int IdentifierRole = Qt::UserRole;

    using RowListModel::RowListModel;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Moves the first dragged row to just above `row` (below the last row when -1).
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    const QList<TripStop>& stops() const { return rows_; }
    // Rewrites the derived values through `update` and shows them with `suffix`.
    template <typename F> void recalculate(F update, const QString& suffix) {
        update(rows_);
        suffix_ = suffix;
        if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
    }

    void appendStop(const LocationRef& location, bool isBreak);
    // Removes the given rows (any order, repeats allowed).
    void removeStops(const QList<int>& rows) { removeListRows(rows); }

  signals:
    // The order or a break changed: the legs need calculating again.
    void stopsChanged();

  private:
    QString suffix_ = QStringLiteral(" mi");
};

} // namespace qv
