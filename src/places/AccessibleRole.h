#pragma once

#include <QAccessible>

class QWidget;

namespace qv {

// For widgets that draw what they show: the role a screen reader announces them by, in place of
// the plain "filler" of a bare widget. Set before the widget is first asked for by a reader.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

// The text a drawn widget shows (a clock's time, a slider's time of day), read as its value and
// its description; readers that listen hear of each change.
void setAccessibleValue(QWidget* widget, const QString& value);
QString accessibleValue(const QWidget* widget);

} // namespace qv
