#pragma once

#include <QColor>
#include <QVariant>

namespace qv {

// A clock's colour as the clock list stores it: its red, green, blue and alpha components, each
// 0 to 1, in device RGB.
QVariant archivedClockColor(const QColor& color);
// The colour back; an invalid colour when the stored value is missing or not four numbers.
QColor unarchivedClockColor(const QVariant& stored);

} // namespace qv
