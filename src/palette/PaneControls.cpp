#include "palette/PaneControls.h"

#include "platform/LocaleForms.h"

#include <QAbstractItemView>
#include <QString>
#include <QWidget>

namespace qv {

PaneDateEdit::PaneDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(shortDateFormat());
}

bool PaneDateEdit::focusNextPrevChild(bool next) {
    // Not QDateTimeEdit's: it would stop at the day, the month and the year in turn.
    return QWidget::focusNextPrevChild(next);
}

void nameControl(QWidget* control, const QString& name, const QString& description) {
    control->setAccessibleName(name);
    if (!description.isEmpty()) control->setAccessibleDescription(description);
}

void takeOneTabStop(QAbstractItemView* table) {
    table->setTabKeyNavigation(false);
}

void setTabChain(const QList<QWidget*>& controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous && control) QWidget::setTabOrder(previous, control);
        if (control) previous = control;
    }
}

} // namespace qv
