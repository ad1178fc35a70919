#pragma once

#include "places/GeoLocation.h"

#include <QChar>
#include <QString>
#include <QVariant>

namespace qv {

// Converts between a coordinate's decimal-degree text (north and east positive) and the
// degrees, minutes and seconds people read and type, with a hemisphere letter. Stateless; the
// two kinds differ only in their letters.
class CoordinateFormatter {
  public:
    virtual ~CoordinateFormatter() = default;

    // The display text, as `51° 30' 26" N`. The value is read as a number the way a place's
    // coordinate text is (its leading decimal number, 0 when there is none). A value that is not
    // finite has no display text: the result is empty.
    QString stringForObjectValue(const QVariant& value) const;
    QString stringForDegrees(double degrees) const;

    // Reads a typed text: up to three numbers (degrees, minutes, seconds) separated by anything
    // that is neither a digit nor "."; a "-" or the capital negative letter anywhere makes it
    // negative. Every text is accepted, so this always answers true; `value`, when given,
    // receives the shortest decimal text that reads back as the same double.
    bool getObjectValue(QString* value, const QString& text, QString* errorDescription) const;
    double degreesForString(const QString& text) const;

    QChar positiveLetter() const { return positive_; }
    QChar negativeLetter() const { return negative_; }
    // The largest size of a coordinate of this kind: 90 for a latitude, 180 for a longitude.
    // Reading does not hold a text to it; the edit sheet does.
    double limit() const { return limit_; }

  protected:
    CoordinateFormatter(QChar positive, QChar negative, double limit)
        : positive_(positive), negative_(negative), limit_(limit) {}

  private:
    QChar positive_;
    QChar negative_;
    double limit_;
};

class LatitudeFormatter : public CoordinateFormatter {
  public:
    LatitudeFormatter() : CoordinateFormatter(u'N', u'S', kLatitudeLimit) {}
};

class LongitudeFormatter : public CoordinateFormatter {
  public:
    LongitudeFormatter() : CoordinateFormatter(u'E', u'W', kLongitudeLimit) {}
};

// The plain decimal text of a double: the shortest that reads back unchanged, no trailing zeros.
QString decimalText(double value);

} // namespace qv
