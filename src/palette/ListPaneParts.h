#pragma once

#include <QString>

class QPushButton;
class QTableView;
class QWidget;

namespace qv {

// A table of whole rows, as the list panes show them: several rows selectable, no grid and no
// row numbers; `stretchColumn` takes the spare width, the others fit their contents.
void setUpRowTable(QTableView* table, int stretchColumn);

// The "+" and "−" buttons below a list.
struct AddRemoveButtons {
    QPushButton* add;
    QPushButton* remove;
};
AddRemoveButtons makeAddRemoveButtons(QWidget* parent, const QString& addTip,
                                      const QString& removeTip);

} // namespace qv
