#include "places/CoordinateFormatters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qv;

namespace {

QString latitudeText(const QVariant& v) {
    return LatitudeFormatter().stringForObjectValue(v);
}
QString longitudeText(const QVariant& v) {
    return LongitudeFormatter().stringForObjectValue(v);
}
// What reading a text stores, as the edit sheet reads it.
template <class Formatter> QString read(const QString& text) {
    QString value = QStringLiteral("untouched");
    QString error = QStringLiteral("untouched");
    EXPECT_TRUE(Formatter().getObjectValue(&value, text, &error)) << text.toStdString();
    EXPECT_EQ(error, QStringLiteral("untouched"));
    return value;
}

} // namespace

TEST(CoordinateFormattersTest, DisplayDegreesMinutesSecondsAndLetter) {
    const struct {
        double value;
        bool longitude;
        const char* text;
    } cases[] = {
        {0, false, "0° 00' 00\" N"},
        {0, true, "0° 00' 00\" E"},
        {-0.0, false, "0° 00' 00\" N"}, // negative zero is not south
        {-0.5, false, "0° 30' 00\" S"},
        {-0.5, true, "0° 30' 00\" W"},
        // Published forms: London 51°30′26″N 0°7′39″W; the Sydney Opera House 33°51′31″S
        // 151°12′51″E.
        {51.50722, false, "51° 30' 26\" N"},
        {-0.1275, true, "0° 07' 39\" W"},
        {-33.858611, false, "33° 51' 31\" S"},
        {151.214167, true, "151° 12' 51\" E"},
        // Seconds that round to 60 carry into the minutes, and those into the degrees.
        {10.99999, false, "11° 00' 00\" N"},
        {89.99999, false, "90° 00' 00\" N"},
        {-179.99999, true, "180° 00' 00\" W"},
        {1.0 / 3600 * 0.5, false, "0° 00' 01\" N"}, // half a second rounds up
        // Just below a whole degree the minutes come to 60 before any rounding of seconds.
        {std::nextafter(11.0, 0.0), false, "11° 00' 00\" N"},
        {-std::nextafter(45.0, 0.0), true, "45° 00' 00\" W"},
        {200, true, "200° 00' 00\" E"}, // out of range is shown as it is
    };
    for (const auto& c : cases) {
        const QString text = c.longitude ? longitudeText(c.value) : latitudeText(c.value);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.value;
    }
}

TEST(CoordinateFormattersTest, DisplayReadsTheObjectAsANumber) {
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        {QStringLiteral("51.50722"), "51° 30' 26\" N"},
        {QStringLiteral("  -33.858611xyz"), "33° 51' 31\" S"}, // the leading number
        {QStringLiteral("north"), "0° 00' 00\" N"},            // no number: 0
        {QString(), "0° 00' 00\" N"},
        {QVariant(12), "12° 00' 00\" N"},
        {QVariant(), "0° 00' 00\" N"},
        {std::numeric_limits<double>::quiet_NaN(), ""}, // no display for what is not a number
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(latitudeText(c.value), QString::fromUtf8(c.text))
            << c.value.toString().toStdString();
}

TEST(CoordinateFormattersTest, ReadingTypedTexts) {
    const struct {
        const char* text;
        const char* latitude;  // stored by the latitude formatter
        const char* longitude; // and by the longitude formatter
    } cases[] = {
        {"51.5", "51.5", "51.5"}, // decimal degrees, no trailing zeros
        {"51 30", "51.5", "51.5"},
        {"51:30:00", "51.5", "51.5"},
        {"51° 30' 00\" N", "51.5", "51.5"},
        {"51°30′00″", "51.5", "51.5"}, // primes are separators too
        {"-51 30", "-51.5", "-51.5"},
        {"51 30 S", "-51.5", "51.5"}, // each letter counts only for its own formatter
        {"51 30 W", "51.5", "-51.5"},
        {"51 30 s", "51.5", "51.5"}, // lower case does not count
        {"S51-30", "-51.5", "-51.5"},
        {"0 30 0 W", "0.5", "-0.5"},
        {"1 2 3 4", "1.0341666666666667", "1.0341666666666667"}, // a fourth piece is ignored
        {"51,5", "51.083333333333336", "51.083333333333336"},    // a comma separates pieces
        {"1.2.3", "1.2", "1.2"}, // a piece counts to its second point
        {".5", "0.5", "0.5"},
        {"", "0", "0"},
        {"N", "0", "0"},
        {"-", "-0", "-0"}, // a minus sign alone: negative zero
        {"400", "400", "400"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(read<LatitudeFormatter>(text), QString::fromUtf8(c.latitude)) << c.text;
        EXPECT_EQ(read<LongitudeFormatter>(text), QString::fromUtf8(c.longitude)) << c.text;
    }
    // No place to store: still accepted.
    EXPECT_TRUE(LatitudeFormatter().getObjectValue(nullptr, QStringLiteral("12"), nullptr));
}

TEST(CoordinateFormattersTest, DisplayTextReadsBackToTheNearestSecond) {
    const LatitudeFormatter latitude;
    const LongitudeFormatter longitude;
    for (double v = -180; v <= 180; v += 0.0137) {
        const double back = longitude.degreesForString(longitude.stringForDegrees(v));
        EXPECT_NEAR(back, v, 0.5 / 3600 + 1e-9) << v;
        if (std::fabs(v) <= 90) {
            EXPECT_NEAR(latitude.degreesForString(latitude.stringForDegrees(v)), v,
                        0.5 / 3600 + 1e-9)
                << v;
        }
    }
    // The decimal text reads back as the very same double.
    for (double v : {0.1, -33.858611, 1.0 / 3, 151.214167, 89.99999999})
        EXPECT_EQ(read<LatitudeFormatter>(QString::number(v, 'g', 17)).toDouble(), v);
}
