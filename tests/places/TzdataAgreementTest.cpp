/*
 * Replays a tab-separated table of zone, Unix instant, offset, abbreviation and flag through a
 * Gazetteer built on the source tree's resources. One place is pointed at the zone of the current
 * row, and the gazetteer derives local time and abbreviation from it. Rows flagged 1 must agree;
 * the others count towards the printed total alone, so a disagreement there does not fail the
 * test. Without the table the test is skipped.
 */
#include "calendar/CivilCalendar.h"
#include "places/Gazetteer.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include <iostream>

using namespace qv;

// Every zone of the shipped zone file against IANA tzdata, at instants the generator chose with
// python's zoneinfo (spread over 2000-2037 and around every transition).
TEST(TzdataAgreement, ShippedZonesAgreeWithZoneinfo) {
    QFile table(QStringLiteral(QUORVANE_TEST_DATA) + "/zone_cases.tsv");
    if (!table.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no zone_cases.tsv";
    TempHome home;
    UserDefaults defaults(UserDefaults::standardPath());
    Gazetteer g(
        {home.dataHome() + "/Quorvane", QStringLiteral(QUORVANE_SOURCE_RESOURCES), &defaults});
    ASSERT_GT(g.zones().size(), 300);

    QTextStream in(&table);
    in.readLine(); // header
    long rows = 0, agree = 0, expressible = 0, expressibleAgree = 0;
    QString lastZone;
    LocationRef place = GeoLocation::create(&g);
    QStringList failures;
    while (!in.atEnd()) {
        const QStringList cols = in.readLine().split('\t');
        if (cols.size() < 5) continue;
        // Consecutive rows of one zone set the place's zone once; a key the gazetteer lacks ends
        // the test.
        if (cols[0] != lastZone) {
            place->setZoneKey(cols[0]);
            lastZone = cols[0];
            ASSERT_TRUE(g.zones().contains(cols[0])) << cols[0].toStdString();
        }
        const Instant gmt = instantFromUnix(cols[1].toDouble());
        // The local instant is GMT shifted by the offset, so the difference is in seconds,
        // positive east of Greenwich.
        const double offset = g.localTimeForGMT(gmt, *place).seconds - gmt.seconds;
        const QString abbr = g.localZoneStringForGMT(gmt, *place);
        const bool ok = offset == cols[2].toDouble() && abbr == cols[3];
        ++rows;
        agree += ok;
        if (cols[4] == "1") {
            ++expressible;
            expressibleAgree += ok;
            if (!ok && failures.size() < 20)
                failures << QStringLiteral("%1 %2: got %3 %4, want %5 %6")
                                .arg(cols[0], cols[1])
                                .arg(offset)
                                .arg(abbr, cols[2], cols[3]);
        }
    }
    std::cout << agree << " of " << rows << " instants agree with tzdata; " << expressibleAgree
              << " of " << expressible << " that the rule language can express\n";
    EXPECT_EQ(expressibleAgree, expressible) << failures.join('\n').toStdString();
    // An empty or cut-off table would otherwise pass as 0 of 0.
    EXPECT_GT(rows, 10000);
}
