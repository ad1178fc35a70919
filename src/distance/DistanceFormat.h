#pragma once

#include <QString>

namespace qv {

// The suffix of the display unit: " mi" for 0 (miles), " km" for any other value.
QString distanceSuffix(qint64 units);

// A whole number with grouping separators and the suffix, as 1,234 mi.
QString formatDistance(double value, const QString& suffix);

// Degrees with one decimal, as 291.8°.
QString formatHeading(double degrees);

} // namespace qv
