#include "locations/ListWideColumn.h"

#include <QEvent>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>

#include <algorithm>

namespace qv {

namespace {

class ColumnFit : public QObject {
  public:
    explicit ColumnFit(QTableView* table) : QObject(table), table_(table) {
        QHeaderView* header = table->horizontalHeader();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
        // New sections (a model set or reset) come at the header's default size.
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { fit(); });
        // Before the table's own handling of the resize, which lays out its scroll bars from
        // the column's width.
        table->viewport()->installEventFilter(this);
        fit();
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) fit();
        return false;
    }

  private:
    void fit() {
        QHeaderView* header = table_->horizontalHeader();
        if (header->count() != 1) return;
        const int width = std::max(table_->viewport()->width(), header->minimumSectionSize());
        if (header->sectionSize(0) == width) return;
        // Unheard by the table, which would otherwise repaint the whole list once more, later:
        // the list is painted anew in full after a resize or a reset anyway.
        const QSignalBlocker quiet(header);
        header->resizeSection(0, width);
    }

    QTableView* table_;
};

} // namespace

void keepColumnListWide(QTableView* table) {
    new ColumnFit(table);
}

} // namespace qv
