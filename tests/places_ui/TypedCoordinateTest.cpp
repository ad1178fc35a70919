/*
 * Checks how typed text becomes a latitude or a longitude. The first test runs one table through
 * readTypedCoordinate with both formatters, packing the expected outcome into a single double: a
 * finite number is the value in degrees, while NaN and infinity stand for the two kinds of
 * refusal. The second test holds the decimal text against what LatitudeFormatter::getObjectValue
 * writes for the same input, so the two readings cannot drift apart.
 */
#include "places/TypedCoordinate.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {
// NaN equals nothing, itself included, so the loop sorts the rows with std::isnan and std::isinf
// rather than with ==.
constexpr double kUnread = NAN;      // cannot be read
constexpr double kBeyond = INFINITY; // read, but out of range
} // namespace

TEST(TypedCoordinate, ReadsWhatPeopleTypeAndRefusesTheRest) {
    const LatitudeFormatter latitude;
    const LongitudeFormatter longitude;
    const struct {
        // A reference to the base class lets one table mix both kinds; it binds to the two locals
        // above, which outlive the table.
        const CoordinateFormatter& kind;
        const char* typed;
        // Signed degrees, south and west negative: "33 51 31 S" is -(33 + 0.85 + 0.00861), about
        // -33.8586.
        double degrees;
    } cases[] = {
        {latitude, "", 0},
        {latitude, "51.50722", 51.50722},
        {latitude, " 51.5 ", 51.5},
        {longitude, "-0.1275", -0.1275},
        {longitude, "\u22120.1275", -0.1275}, // the minus sign
        {latitude, "\u221251.5", -51.5},
        {latitude, "+51.5", 51.5},
        {latitude, "33 51 31 S", -(33 + 51 / 60.0 + 31 / 3600.0)},
        {latitude, "33 51 31 s", -(33 + 51 / 60.0 + 31 / 3600.0)}, // a small letter too
        {latitude, "51\u00b0 30' 26\" N", 51 + 30 / 60.0 + 26 / 3600.0},
        {latitude, "51\u00b030\u203226\u2033N", 51 + 30 / 60.0 + 26 / 3600.0},
        {longitude, "W 45", -45},
        {longitude, "151E", 151},
        {latitude, "-12:30", -12.5},
        {latitude, "12 30.5", 12 + 30.5 / 60},
        {latitude, "90 S", -90},
        {longitude, "180", 180},
        {latitude, "2.5e-05", 2.5e-05}, // as a place file may hold it
        // Unreadable.
        {latitude, "abc", kUnread},
        {latitude, "1e2x", kUnread},
        {latitude, "51,5", kUnread}, // a decimal comma would read as 51° 05'
        {latitude, "51.5.3", kUnread},
        {latitude, "51 E", kUnread}, // a letter of the other kind
        {longitude, "51 N", kUnread},
        {latitude, "-51 S", kUnread}, // a sign and a letter
        {latitude, "N 51 S", kUnread},
        {latitude, "51 N 30", kUnread},
        {latitude, "51-30", kUnread},
        {latitude, "51.5 30", kUnread}, // a fraction before minutes
        {latitude, "51 60", kUnread},   // minutes below 60
        {latitude, "51 30 60", kUnread},
        {latitude, "1 2 3 4", kUnread},
        {latitude, "1e2 3", kUnread},
        {latitude, "-", kUnread},
        {latitude, "S", kUnread},
        // Out of range.
        {latitude, "1e400", kBeyond}, // beyond the doubles, not 0
        {latitude, "-1e400", kBeyond},
        {latitude,
         "1000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000",
         kBeyond},
        {latitude, "1e-400", 0},
        {latitude, "1e2", kBeyond}, // one hundred, not 1° 02'
        {latitude, "90.0001", kBeyond},
        {latitude, "91 S", kBeyond},
        {longitude, "200 E", kBeyond},
        {longitude, "-180 0 1", kBeyond},
    };
    for (const auto& c : cases) {
        const TypedCoordinate read = readTypedCoordinate(c.kind, QString::fromUtf8(c.typed));
        const TypedCoordinate::Problem expected =
            std::isnan(c.degrees)   ? TypedCoordinate::Unreadable
            : std::isinf(c.degrees) ? TypedCoordinate::OutOfRange
                                    : TypedCoordinate::None;
        EXPECT_EQ(read.problem, expected) << '"' << c.typed << '"';
        // A refused text must leave no number behind. The row ends here because its marker is no
        // value to compare with.
        if (expected != TypedCoordinate::None) {
            EXPECT_TRUE(read.decimal.isEmpty()) << c.typed;
            continue;
        }
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so a sum such as 51 + 30 / 60.0 +
        // 26 / 3600.0 need not match the parsed decimal bit for bit.
        EXPECT_DOUBLE_EQ(read.decimal.toDouble(), c.degrees) << '"' << c.typed << '"';
    }
}

TEST(TypedCoordinate, AReadableTextGivesTheFormattersValue) {
    // The sheet's check reads no text otherwise than the formatter does.
    const LatitudeFormatter latitude;
    for (const char* typed : {"51.50722", "33 51 31 S", "-12:30", "0\u00b0 07' 39\" N", "-0", ""}) {
        // Declared inside the loop, so the text of one round cannot stand in for a missing result
        // in the next.
        QString formatted;
        latitude.getObjectValue(&formatted, QString::fromUtf8(typed), nullptr);
        // Compared as text, not as numbers, so the spelling of the decimal has to agree too: "-0"
        // and "0" would be equal as doubles.
        EXPECT_EQ(readTypedCoordinate(latitude, QString::fromUtf8(typed)).decimal, formatted)
            << typed;
    }
}
