/*
 * Lets the keyboard focus stay in a search field while its keys work a list. An event filter on
 * the field picks out a few key presses, moves the selection through selectListRow or runs the
 * callback, and passes other events on.
 */
#include "places/SearchFieldKeys.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace qv {

namespace {

// Owned by the field it watches, and so deleted with it; the list is held weakly, as it may be
// destroyed first.
class ListKeys : public QObject {
  public:
    ListKeys(QLineEdit* field, QAbstractItemView* list, std::function<void()> choose)
        : QObject(field), list_(list), choose_(std::move(choose)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Down:
            move(1);
            return true;
        case Qt::Key_Up:
            move(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (choose_) choose_();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

  private:
    void move(int by) {
        if (!list_ || !list_->model() || !list_->selectionModel()) return;
        const int count = list_->model()->rowCount();
        // An empty list would give the clamp below an upper bound of -1, under its lower one.
        if (count == 0) return;
        QModelIndexList rows = list_->selectionModel()->selectedRows();
        // The topmost of several selected rows counts: from rows 2 and 5, Down goes to 3.
        const int from = rows.isEmpty() ? -1 : std::min_element(rows.begin(), rows.end())->row();
        selectListRow(list_, std::clamp(from < 0 ? 0 : from + by, 0, count - 1));
    }

    QPointer<QAbstractItemView> list_;
    std::function<void()> choose_;
};

} // namespace

void walkListFromSearchField(QLineEdit* field, QAbstractItemView* list,
                             std::function<void()> choose) {
    field->installEventFilter(new ListKeys(field, list, std::move(choose)));
}

void selectListRow(QAbstractItemView* list, int row) {
    if (!list->model() || !list->selectionModel() || row < 0 || row >= list->model()->rowCount())
        return;
    const QModelIndex index = list->model()->index(row, 0);
    // Whole rows, because move() reads selectedRows(), which leaves out rows selected only in
    // part.
    list->selectionModel()->select(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list->scrollTo(index);
}

} // namespace qv
