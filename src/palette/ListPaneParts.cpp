/*
 * Sets up a list pane's table and the button row below it. The table's model must be set first,
 * because the column count and the signal connections are taken from it once. From then on the
 * model's signals drive both the column widths and the selection of new rows.
 */
#include "palette/ListPaneParts.h"

#include "palette/PaneControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

namespace qv {

void setUpRowTable(QTableView* table, int stretchColumn) {
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    takeOneTabStop(table);
    QHeaderView* header = table->horizontalHeader();
    const int columns = table->model() ? table->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
        header->setSectionResizeMode(c, c == stretchColumn ? QHeaderView::Stretch
                                                           : QHeaderView::ResizeToContents);
    // The header measures its sections when the table is first shown, not when rows come or
    // change later: a row added to an empty table would show its texts clipped.
    if (QAbstractItemModel* model = table->model()) {
        // resizeSections() is a protected slot: reached through the meta-object.
        const auto remeasure = [header] { QMetaObject::invokeMethod(header, "resizeSections"); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, header, remeasure);
        QObject::connect(model, &QAbstractItemModel::dataChanged, header, remeasure);
        QObject::connect(model, &QAbstractItemModel::modelReset, header, remeasure);
    }
    // Connected after the remeasuring: Qt calls slots in the order of their connection, so the
    // columns have their new widths before the new rows are selected and scrolled to.
    selectRowsAddedWhileShown(table);
}

void selectRowsAddedWhileShown(QTableView* table) {
    QAbstractItemModel* model = table->model();
    if (!model) return;
    QObject::connect(model, &QAbstractItemModel::rowsInserted, table,
                     [table, model](const QModelIndex& parent, int first, int last) {
                         // A valid parent means child rows, which a flat table does not show.
                         if (parent.isValid() || !table->isVisible() || !table->selectionModel())
                             return;
                         QItemSelectionModel* selection = table->selectionModel();
                         using F = QItemSelectionModel::SelectionFlag;
                         const QModelIndex top = model->index(first, 0);
                         // Replaces the old selection and makes the first new row current. For
                         // rows 3 to 5, row 3 is chosen here and the range 3 to 5 is then added
                         // without clearing.
                         selection->setCurrentIndex(top, F::ClearAndSelect | F::Rows);
                         if (last > first)
                             selection->select(QItemSelection(top, model->index(last, 0)),
                                               F::Select | F::Rows);
                         table->scrollTo(top);
                     });
}

AddRemoveBar makeAddRemoveBar(QWidget* parent, const QString& addTip, const QString& removeTip) {
    auto* add = new QPushButton(QStringLiteral("+"), parent);
    add->setObjectName(QStringLiteral("addLocation"));
    add->setToolTip(addTip);
    add->setAccessibleName(addTip);
    auto* remove = new QPushButton(QString::fromUtf8("−"), parent);
    remove->setObjectName(QStringLiteral("removeLocation"));
    remove->setToolTip(removeTip);
    remove->setAccessibleName(removeTip);
    for (QPushButton* b : {add, remove})
        b->setFixedWidth(32);
    auto* row = new QHBoxLayout;
    row->addWidget(add);
    row->addWidget(remove);
    // The buttons belong to `parent`, but the layout has no parent yet: the caller must add it to
    // a layout of its own.
    return {row, add, remove};
}

} // namespace qv
