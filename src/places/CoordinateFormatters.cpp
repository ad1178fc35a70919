/*
 * Converts coordinates between decimal degrees and text in degrees, minutes and seconds with a
 * hemisphere letter. Formatting reduces the input to a double, splits its magnitude and lets the
 * sign pick the letter. Parsing collects up to three numbers, takes the sign from the text as a
 * whole and hands the result back as decimal text.
 */
#include "places/CoordinateFormatters.h"

#include "places/GeoLocation.h"

#include <QLocale>

#include <cmath>

namespace qv {

namespace {

double doubleValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return leadingDouble(value.toString());
    case QMetaType::QByteArray:
        return leadingDouble(QString::fromUtf8(value.toByteArray()));
    default:
        return value.toDouble();
    }
}

QString twoDigits(double v) {
    return QStringLiteral("%1").arg(v, 2, 'f', 0, QLatin1Char('0'));
}

} // namespace

QString decimalText(double value) {
    if (value == 0 && std::signbit(value)) return QStringLiteral("-0");
    // The shortest form that still reads back as the same double.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString CoordinateFormatter::stringForObjectValue(const QVariant& value) const {
    return stringForDegrees(doubleValue(value));
}

QString CoordinateFormatter::stringForDegrees(double v) const {
    if (!std::isfinite(v)) return {};
    const QChar letter = v >= 0 ? positive_ : negative_;
    const double a = std::fabs(v);
    double d = std::trunc(a);
    const double mf = a * 60 - d * 60;
    double m = std::trunc(mf);
    const double sf = mf * 60 - m * 60;
    // Rounds to the nearest second, which can give 60 and must then carry: 1.9999 splits into 1,
    // 59 and 59.64, rounds to 60 seconds, and carries through the minutes to 2 degrees.
    double s = std::trunc(sf + 0.5);
    if (s >= 60) {
        s = 0;
        m += 1;
    }
    // Also when a value just below a whole degree rounds up to 60 minutes in the product.
    if (m >= 60) {
        m = 0;
        d += 1;
    }
    return QStringLiteral("%1\u00B0 %2' %3\" %4")
        .arg(QString::number(d, 'f', 0), twoDigits(m), twoDigits(s), QString(letter));
}

double CoordinateFormatter::degreesForString(const QString& text) const {
    double parts[3] = {0, 0, 0};
    int count = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto isPieceChar = [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; };
    // A piece is a run of digits and dots; everything else separates pieces. Pieces after the
    // third are ignored, and missing ones count as 0, so text without digits gives 0.
    while (i < n && count < 3) {
        while (i < n && !isPieceChar(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && isPieceChar(text[i]))
            ++i;
        if (i > start) parts[count++] = leadingDouble(text.mid(start, i - start));
    }
    const bool negative = text.contains(u'-') || text.contains(negative_);
    const double sign = negative ? -1.0 : 1.0;
    // The sign applies to the whole sum, so "-12 30" is -(12 + 30/60) = -12.5, not -11.5.
    return sign * ((parts[0] + parts[1] / 60) + parts[2] / 3600);
}

bool CoordinateFormatter::getObjectValue(QString* value, const QString& text,
                                         QString* /*errorDescription*/) const {
    // Parsing has no failure case: the answer is true for whatever text is given, and a null value
    // pointer just skips the result.
    if (value) *value = decimalText(degreesForString(text));
    return true;
}

} // namespace qv
