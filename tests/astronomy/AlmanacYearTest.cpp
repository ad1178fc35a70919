#include "AlmanacYear.h"
#include "ReferenceTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

// A year of every almanac search at five places, against the table the search wrote before it was
// made faster (tools/astronomy/make_almanac_year_table.cpp): each event within a second, the same
// days without one. Grazing crossings, which the old search solved on a straight line, only have
// to be found; the modern ephemeris's grazing cases judge their times.
TEST(AlmanacYear, MatchesTheSearchItReplaced) {
    const auto rows = test::readReferenceTable("almanac_year.tsv");
    const auto events = test::almanacYear();
    ASSERT_EQ(rows.size(), events.size());
    int grazing = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const test::Row& r = rows[i];
        const test::AlmanacEvent& e = events[i];
        ASSERT_EQ(r[0] + r[1] + r[2] + r[3], e.place + e.day + e.limit + e.event);
        SCOPED_TRACE(r[0] + " " + r[1] + " " + r[2] + " " + r[3]);
        if (r[4] == "none") {
            EXPECT_TRUE(std::isnan(e.when));
            continue;
        }
        ASSERT_FALSE(std::isnan(e.when));
        if (r[6] == "grazing") {
            ++grazing;
            continue;
        }
        EXPECT_NEAR(e.when, std::stod(r[4]), 1.0);
        // Azimuths near north may come out either side of 0.
        EXPECT_NEAR(std::remainder(e.value - std::stod(r[5]), 360.0), 0.0, 0.01);
    }
    EXPECT_LT(grazing, 20);
}

} // namespace
} // namespace qv
