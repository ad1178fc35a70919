/*
 * Gives the panes' controls shared keyboard and screen-reader behaviour: a date field that steps
 * by calendar arithmetic, and helpers that name controls and order their Tab stops. A TimeSlider
 * marks its role on itself when constructed, and setSliderTime then attaches the text to be
 * spoken; the accessibility factory takes up only widgets that carry a role.
 */
#include "palette/PaneControls.h"

#include "places/AccessibleRole.h"
#include "platform/LocaleForms.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QString>
#include <QWidget>

namespace qv {

PaneDateEdit::PaneDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(shortDateFormat());
}

void PaneDateEdit::stepBy(int steps) {
    const QDate day = date();
    QDate next;
    switch (currentSection()) {
    case DaySection:
        next = day.addDays(steps);
        break;
    case MonthSection:
        // addMonths keeps the day inside the new month: January 31 stepped up once becomes
        // February 28, or 29 in a leap year.
        next = day.addMonths(steps);
        break;
    case YearSection:
        next = day.addYears(steps);
        break;
    default:
        return QDateEdit::stepBy(steps);
    }
    // A step past a limit lands on the limit; an invalid result leaves the date as it was.
    if (next.isValid()) setDate(std::clamp(next, minimumDate(), maximumDate()));
}

QAbstractSpinBox::StepEnabled PaneDateEdit::stepEnabled() const {
    if (isReadOnly()) return StepNone;
    StepEnabled enabled = StepNone;
    // The whole date is compared, not the current section, so December 31 still steps up unless it
    // is the maximum.
    if (date() < maximumDate()) enabled |= StepUpEnabled;
    if (date() > minimumDate()) enabled |= StepDownEnabled;
    return enabled;
}

bool PaneDateEdit::focusNextPrevChild(bool next) {
    // Not QDateTimeEdit's: it would stop at the day, the month and the year in turn.
    return QWidget::focusNextPrevChild(next);
}

void nameControl(QWidget* control, const QString& name, const QString& description) {
    control->setAccessibleName(name);
    if (!description.isEmpty()) control->setAccessibleDescription(description);
}

TimeSlider::TimeSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setAccessibleRole(this, QAccessible::Slider);
}

void setSliderTime(QWidget* slider, const QString& time) {
    setAccessibleValue(slider, time);
}

void takeOneTabStop(QAbstractItemView* table) {
    table->setTabKeyNavigation(false);
}

void setTabChain(const QList<QWidget*>& controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        // A null entry is skipped without breaking the chain: A, null, C links A to C.
        if (previous && control) QWidget::setTabOrder(previous, control);
        if (control) previous = control;
    }
}

} // namespace qv
