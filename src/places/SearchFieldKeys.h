#pragma once

#include <functional>

class QAbstractItemView;
class QLineEdit;

namespace qv {

// The keys of a search field that stands over a list of what it finds: Up and Down move the
// list's selection one row, stopping at either end (from no selection, to the first row); Return
// and Enter run `choose`, as a double-click on the row would. The field consumes these keys.
void walkListFromSearchField(QLineEdit* field, QAbstractItemView* list,
                             std::function<void()> choose);

// Selects the one row of a list (a row outside it is ignored), makes it current and shows it.
void selectListRow(QAbstractItemView* list, int row);

} // namespace qv
