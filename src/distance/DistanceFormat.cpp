/*
 * Turns distances and headings into display text; the value must already be in the unit its suffix
 * names, as nothing is converted.
 */
#include "distance/DistanceFormat.h"

#include "platform/LocaleForms.h"

#include <QLocale>

#include <cmath>

namespace qv {

QString distanceSuffix(qint64 units) {
    return units != 0 ? QStringLiteral(" km") : QStringLiteral(" mi");
}

QString formatDistance(double value, const QString& suffix) {
    QLocale locale;
    // Grouping is forced on; the locale's other number options stay.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // No "-0" for a leg that rounds to nothing.
    const double whole = std::round(value);
    return locale.toString(whole == 0 ? 0.0 : whole, 'f', 0) + suffix;
}

QString formatHeading(double degrees) {
    return decimalText(degrees, 1) + QStringLiteral("°");
}

} // namespace qv
