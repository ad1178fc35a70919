#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <algorithm>
#include <functional>

namespace qv {

// A table model over a list of rows of one kind, as the list panes keep them.
template <typename Row> class RowListModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }

  protected:
    void appendListRow(Row row) {
        beginInsertRows({}, rowCount(), rowCount());
        rows_.append(std::move(row));
        endInsertRows();
    }
    // Removes the given rows (any order, repeats and rows out of range allowed).
    void removeListRows(QList<int> rows) {
        std::sort(rows.begin(), rows.end(), std::greater<>());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (int row : rows) {
            if (row < 0 || row >= rowCount()) continue;
            beginRemoveRows({}, row, row);
            rows_.removeAt(row);
            endRemoveRows();
        }
    }

    QList<Row> rows_;
};

} // namespace qv
