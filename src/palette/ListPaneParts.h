#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QTableView;
class QWidget;

namespace qv {

// A table of whole rows, as the list panes show them: several rows selectable, no grid and no
// row numbers; `stretchColumn` takes the spare width, the others fit their contents.
void setUpRowTable(QTableView* table, int stretchColumn);

// Rows added while the table shows (a place the user just added) become the chosen rows, and
// come into view; rows restored while it is off screen leave the choice alone. setUpRowTable
// does this; call it for a table set up otherwise, once its model is set.
void selectRowsAddedWhileShown(QTableView* table);

// The bar below a list: its "+" and "−" buttons first, then what the pane adds to `row`.
struct AddRemoveBar {
    QHBoxLayout* row;
    QPushButton* add;
    QPushButton* remove;
};
AddRemoveBar makeAddRemoveBar(QWidget* parent, const QString& addTip, const QString& removeTip);

} // namespace qv
