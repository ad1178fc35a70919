/*
 * Drives the distance pane and compares the legs, trip sums, headings and total it works out with
 * known figures, or with a fresh calculateTrip over a copy of its stops. A fixture owns the test
 * places and one pane; tests fill it through insertLocation, then read the rows back from the
 * model that tripArrayController returns and the sum from the totalDistance label. The unit and
 * the saved stops travel through the shared UserDefaults::standard(), so tests that need a given
 * setting write it before preparePane, which restores the stops. Drags are tried both straight on
 * the model and through the table's own events.
 */
#include "distance/DistancePane.h"

#include "distance/DistanceFormat.h"
#include "palette/PanePlaces.h"
#include "palette/PaneSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace qv;

namespace {

// Oracles: the published example (Paris to Washington, 6181.63 km, headings 291.80° and
// 51.77°), geographiclib's geodesic on the same ellipsoid (a = 6378.14 km, f = 1/298.257) for
// the other legs, and the spherical initial course computed apart for their headings.
constexpr double kPW = 6181.63, kWT = 10924.401, kTS = 7792.967;
// The first letter is where a leg starts and the second where it ends. Direction matters for
// headings but not for lengths, so PW and WP have separate headings and share kPW.
constexpr double kHeadingPW = 291.80, kHeadingWP = 51.77, kHeadingWT = 330.603,
                 kHeadingTS = 169.863;
// Andoyer's method against the exact geodesic.
constexpr double kKmTolerance = 0.1;

struct Stop {
    const char* key;
    // A break starts a new trip at this stop: its own segment and trip are 0, and the stop before
    // it has no heading.
    bool isBreak;
};
// Expected figures of one row: segment is the leg from the row before, trip the sum of legs since
// the last break, and heading the course towards the next row.
struct Want {
    double segment, trip;
    // Empty on the last row and on a row followed by a break. That differs from 0.0, which is a
    // real heading.
    std::optional<double> heading;
};

// The places are declared before the pane because the pane is built on their gazetteer; members
// are destroyed in reverse, so the pane goes first.
struct DistancePaneTest : ::testing::Test {
    PanePlaces places;
    // Held by pointer so that a test can replace it with a new pane and so act out a relaunch.
    std::unique_ptr<DistancePane> pane = std::make_unique<DistancePane>(*places.gazetteer);

    // Writes the setting without telling the pane, so tests call it before they prepare one. 0 is
    // miles, 1 kilometres.
    void setUnits(int units) { UserDefaults::standard().setInteger(kDistanceUnitsKey, units); }
    // Adds to whatever stops are there already; a test that loops over cases has to clear the list
    // first.
    void itinerary(std::initializer_list<Stop> stops) {
        for (const Stop& s : stops)
            pane->insertLocation(places.at(s.key), s.isBreak);
    }
    QStringList order() const {
        QStringList keys;
        for (const TripStop& s : pane->tripArrayController()->stops())
            keys << s.location->key();
        return keys;
    }
    // The text a user would read in the cell, with rounding and unit, where stops() gives the raw
    // numbers.
    QString shown(int row, int column) const {
        DistanceModel* m = pane->tripArrayController();
        return m->data(m->index(row, column), Qt::DisplayRole).toString();
    }
    // Drags the given rows and drops them just above `row` (-1: below the last row).
    bool drag(QList<int> rows, int row, QModelIndex onto = {}) {
        DistanceModel* m = pane->tripArrayController();
        QModelIndexList indexes;
        // An index for each cell, as a selection of whole rows in the view would give, so the
        // model has to reduce several indexes to one row.
        for (int r : rows)
            for (int c = 0; c < DistanceModel::Columns; ++c)
                indexes << m->index(r, c);
        // mimeData hands its result over to the caller, so the pointer frees it after the drop.
        std::unique_ptr<QMimeData> data(m->mimeData(indexes));
        // With an invalid parent, row names the gap to drop into; a valid parent means a drop onto
        // that item.
        return m->dropMimeData(data.get(), Qt::MoveAction, row, 0, onto);
    }
    // Drags `row` from the shown table and drops it at `fraction` of the height of the row
    // `target` (a fraction of 1 or more: below the last row), through the view's own drag events.
    // Answers whether the view accepted the drop where the pointer hovered.
    bool dropInView(int row, int target, double fraction) {
        QTableView* table = pane->tripTable();
        DistanceModel* m = pane->tripArrayController();
        // The dragged data is made from the table's selection, so the row has to be selected
        // before mimeData is called.
        table->selectRow(row);
        std::unique_ptr<QMimeData> data(m->mimeData(table->selectionModel()->selectedIndexes()));
        const QRect cell = table->visualRect(m->index(target, DistanceModel::LocationColumn));
        // Measured from the top of the target row: at a height of 30, a fraction of 0.95 gives 28
        // pixels, just inside the bottom edge, and 2.0 gives 60, a whole row below it.
        const QPoint at(cell.center().x(), cell.top() + int(fraction * cell.height()));
        QWidget* viewport = table->viewport();
        // Enter, move and drop have to come in this order: Qt passes the later two on to the
        // widget that took the enter. The events only point to the data, which must outlive them.
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
        EXPECT_EQ(drop.isAccepted(), move.isAccepted()); // the hover showed what the drop does
        return move.isAccepted();
    }
};

} // namespace

TEST_F(DistancePaneTest, LegsTripsHeadingsAndTotalOfAnItinerary) {
    // Kilometres, so that the stops compare directly with the constants above.
    setUnits(1);
    pane->preparePane();
    // In the break case P is a trip of its own. The next trip starts at W with 0, reaches
    // 10924.401 at T and 10924.401 + 7792.967 = 18717.368 at S.
    const struct Case {
        const char* name;
        std::initializer_list<Stop> stops;
        std::vector<Want> want;
        double total;
    } cases[] = {
        {"empty", {}, {}, 0},
        {"one stop", {{"P", false}}, {{0, 0, std::nullopt}}, 0},
        {"no breaks",
         {{"P", false}, {"W", false}, {"T", false}},
         {{0, 0, kHeadingPW}, {kPW, kPW, kHeadingWT}, {kWT, kPW + kWT, std::nullopt}},
         kPW + kWT},
        {"a break starts a new trip",
         {{"P", false}, {"W", true}, {"T", false}, {"S", false}},
         {{0, 0, std::nullopt},
          {0, 0, kHeadingWT},
          {kWT, kWT, kHeadingTS},
          {kTS, kWT + kTS, std::nullopt}},
         kWT + kTS},
        {"a break on the first row changes nothing",
         {{"W", true}, {"P", false}},
         {{0, 0, kHeadingWP}, {kPW, kPW, std::nullopt}},
         kPW},
        {"same coordinates", {{"W", false}, {"Q", false}}, {{0, 0, 0.0}, {0, 0, std::nullopt}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the list left by the case before. Row numbers past the end are passed too, so
        // the model has to put up with them.
        pane->tripArrayController()->removeStops({0, 1, 2, 3, 4});
        itinerary(c.stops);
        const QList<TripStop>& stops = pane->tripArrayController()->stops();
        // Stops the test on a wrong count, as the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(stops.size(), qsizetype(c.want.size()));
        for (size_t i = 0; i < c.want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(stops[i].segment, c.want[i].segment, kKmTolerance);
            EXPECT_NEAR(stops[i].trip, c.want[i].trip, kKmTolerance);
            // Both headings must be there or both missing before either is dereferenced.
            ASSERT_EQ(stops[i].heading.has_value(), c.want[i].heading.has_value());
            if (c.want[i].heading) {
                EXPECT_NEAR(*stops[i].heading, *c.want[i].heading, 0.01);
            }
        }
        // Compared as rounded text, so the small gap between the two methods does not show:
        // 17106.031 reads 17,106 km.
        EXPECT_EQ(pane->totalDistance()->text(), formatDistance(c.total, " km"));
    }
    // The rows of the last case, W and Q, are still in the pane. A heading of zero is written out,
    // while a missing one leaves the cell blank.
    EXPECT_EQ(shown(0, DistanceModel::LocationColumn), "Washington, Testland");
    EXPECT_EQ(shown(0, DistanceModel::HeadingColumn), QString::fromUtf8("0.0°"));
    EXPECT_EQ(shown(1, DistanceModel::HeadingColumn), "");
}

TEST_F(DistancePaneTest, TextsAreWholeNumbersWithGroupingAndTheUnit) {
    EXPECT_EQ(formatDistance(1234.4, " mi"), "1,234 mi");
    EXPECT_EQ(formatDistance(1234567.6, " km"), "1,234,568 km");
    EXPECT_EQ(formatDistance(0.2, " mi"), "0 mi");
    // Rounds to zero from below, and must not come out as "-0 mi".
    EXPECT_EQ(formatDistance(-0.2, " mi"), "0 mi");
    EXPECT_EQ(distanceSuffix(0), " mi");
    EXPECT_EQ(distanceSuffix(1), " km");
    // A stored value other than the two known ones still needs a unit; -3 counts as kilometres, as
    // 7 does in the relaunch test.
    EXPECT_EQ(distanceSuffix(-3), " km");
    EXPECT_EQ(formatHeading(291.7958), QString::fromUtf8("291.8°"));
}

TEST_F(DistancePaneTest, SwitchingTheUnitRewritesEveryValueAndSuffix) {
    // The first value of the setting is miles.
    EXPECT_EQ(UserDefaults::standard().objectForKey(kDistanceUnitsKey), QVariant(qint64(0)));
    pane->preparePane();
    EXPECT_EQ(pane->totalDistance()->text(), "0 mi");
    itinerary({{"P", false}, {"W", false}, {"T", false}});
    // A copy, since the switch of unit below rewrites the model's own stops.
    const QList<TripStop> miles = pane->tripArrayController()->stops();
    // (6181.63 + 10924.401) * 0.621371192 is about 10629.2 miles.
    EXPECT_NEAR(miles[2].trip, (kPW + kWT) * 0.621371192, kKmTolerance);
    EXPECT_EQ(shown(1, DistanceModel::SegmentColumn), "3,841 mi");

    QComboBox* units = pane->unitControl();
    EXPECT_EQ(units->currentIndex(), 0);
    // The control writes the setting, then the action reads it back.
    emit units->activated(1);
    EXPECT_EQ(UserDefaults::standard().integerForKey(kDistanceUnitsKey), 1);
    const QList<TripStop> km = pane->tripArrayController()->stops();
    for (int i = 0; i < 3; ++i) {
        // Miles must be the kilometre figure times the factor, not a rounded value converted
        // again. Headings do not depend on the unit.
        EXPECT_DOUBLE_EQ(miles[i].segment, km[i].segment * 0.621371192);
        EXPECT_DOUBLE_EQ(miles[i].trip, km[i].trip * 0.621371192);
        EXPECT_EQ(miles[i].heading, km[i].heading);
    }
    EXPECT_EQ(shown(1, DistanceModel::SegmentColumn), "6,182 km");
    EXPECT_EQ(shown(2, DistanceModel::TripColumn), "17,106 km");
    EXPECT_EQ(pane->totalDistance()->text(), "17,106 km");

    emit units->activated(0);
    EXPECT_EQ(pane->totalDistance()->text(), "10,629 mi");
    // Back in miles the trip must match the first reading almost to the last bit, so switching to
    // and fro builds up no rounding error.
    EXPECT_DOUBLE_EQ(pane->tripArrayController()->stops()[2].trip, miles[2].trip);
}

TEST_F(DistancePaneTest, StopsAndUnitSurviveQuitAndRelaunch) {
    UserDefaults& d = UserDefaults::standard();
    // Stored before the new pane is made. The last entry has no Break, which has to read as false.
    d.setObject(kDistanceLocationsKey,
                QVariantList{QVariantMap{{"Break", false}, {"Location", "T"}},
                             QString("damaged"), // skipped, with a log line
                             QVariantMap{{"Break", true}, {"Location", "P"}},
                             QVariantMap{{"Break", false}, {"Location", "gone"}},
                             QVariantMap{{"Location", "W"}}});
    // Not a choice the unit control offers: it shows as kilometres, yet the stored 7 must stay as
    // it is.
    setUnits(7);
    pane = std::make_unique<DistancePane>(*places.gazetteer);
    EXPECT_EQ(pane->totalDistance()->text(), "0 km"); // shown before it is prepared
    pane->preparePane();
    // Only the damaged entry is dropped. A stop whose place no longer exists keeps its key, so
    // saving does not lose it.
    EXPECT_EQ(order(), (QStringList{"T", "P", "gone", "W"}));
    EXPECT_EQ(pane->unitControl()->currentIndex(), 1);
    EXPECT_EQ(shown(0, DistanceModel::TripColumn), "0 km");
    // A place that is gone is measured as the default place, at 0°N 0°E.
    EXPECT_GT(pane->tripArrayController()->stops()[3].segment, 8000);
    EXPECT_TRUE(pane->tripArrayController()->stops()[1].isBreak);
    pane->disposePane();

    // Saving writes the list anew from the stops: the damaged entry is gone and W now has an
    // explicit Break of false.
    const QVariantList stored = d.arrayForKey(kDistanceLocationsKey);
    const QVariantList want{QVariantMap{{"Break", false}, {"Location", "T"}},
                            QVariantMap{{"Break", true}, {"Location", "P"}},
                            QVariantMap{{"Break", false}, {"Location", "gone"}},
                            QVariantMap{{"Break", false}, {"Location", "W"}}};
    EXPECT_EQ(stored, want);

    // Through the settings file, as after a relaunch.
    d.reload();
    // The second pane has only what was read back from the file, so order, break and unit must all
    // have been written there.
    pane = std::make_unique<DistancePane>(*places.gazetteer);
    pane->preparePane();
    EXPECT_EQ(order(), (QStringList{"T", "P", "gone", "W"}));
    EXPECT_TRUE(pane->tripArrayController()->stops()[1].isBreak);
    EXPECT_EQ(d.integerForKey(kDistanceUnitsKey), 7);
    EXPECT_TRUE(pane->totalDistance()->text().endsWith(" km"));
}

TEST_F(DistancePaneTest, QuittingBeforeThePaneWasPreparedKeepsTheStoredStops) {
    const QVariantList stored{QVariantMap{{"Break", false}, {"Location", "T"}}};
    UserDefaults::standard().setObject(kDistanceLocationsKey, stored);
    // The pane has not read the stored stops yet and its own list is empty; saving that list here
    // would wipe the user's trip.
    pane->disposePane();
    EXPECT_EQ(UserDefaults::standard().arrayForKey(kDistanceLocationsKey), stored);
}

// The desktop session's save stores the trip and the pane goes on: a later save stores again.
TEST_F(DistancePaneTest, ASessionSaveStoresTheTripAndThePaneGoesOn) {
    pane->preparePane();
    pane->insertLocation(places.at("T"), false);
    pane->storePane();
    EXPECT_EQ(UserDefaults::standard().arrayForKey(kDistanceLocationsKey).size(), 1);
    pane->insertLocation(places.at("P"), true);
    pane->storePane();
    // A second reader of the same file shows that storePane reached the disk and not just the
    // settings in memory.
    UserDefaults reread(UserDefaults::standardPath());
    EXPECT_EQ(reread.arrayForKey(kDistanceLocationsKey),
              (QVariantList{QVariantMap{{"Break", false}, {"Location", "T"}},
                            QVariantMap{{"Break", true}, {"Location", "P"}}}));
}

TEST_F(DistancePaneTest, DraggingMovesTheFirstDraggedRowAboveTheDropRow) {
    pane->preparePane();
    EXPECT_EQ(pane->tripArrayController()->mimeTypes(),
              QStringList{"application/x-quorvane-pasteboard-distance-type"});
    // The lowest dragged row is the one that moves, whatever order the rows are given in: {3, 1}
    // moves W just as {1, 3} does.
    const struct {
        QList<int> dragged;
        // Counted before the dragged row is taken out: moving row 0 above row 3 puts P before S,
        // which makes it row 2. Both -1 and 5 mean the end of these five rows.
        int above;
        QStringList order;
    } cases[] = {
        {{0}, 3, {"W", "T", "P", "S", "Q"}},
        {{3}, 0, {"S", "P", "W", "T", "Q"}},
        {{1, 3}, -1, {"P", "T", "S", "Q", "W"}}, // only the first row moves, here to the end
        {{3, 1}, 5, {"P", "T", "S", "Q", "W"}},
        {{2}, 2, {"P", "W", "T", "S", "Q"}}, // just above itself
        {{2}, 3, {"P", "W", "T", "S", "Q"}}, // just below itself
        {{4}, 0, {"Q", "P", "W", "T", "S"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order.join(",").toStdString());
        pane->tripArrayController()->removeStops({0, 1, 2, 3, 4});
        itinerary({{"P", false}, {"W", false}, {"T", false}, {"S", false}, {"Q", false}});
        EXPECT_TRUE(drag(c.dragged, c.above));
        EXPECT_EQ(order(), c.order);
        // The legs follow the new order.
        const QList<TripStop> moved = pane->tripArrayController()->stops();
        // Recalculated on a copy, so that a model which moved the row but kept the old legs would
        // differ.
        QList<TripStop> fresh = moved;
        // The flag asks for miles, the unit in force here because the test sets none.
        const double total = calculateTrip(fresh, true);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(moved[i].trip, fresh[i].trip);
        EXPECT_EQ(pane->totalDistance()->text(), formatDistance(total, " mi"));
    }
}

TEST_F(DistancePaneTest, InTheTableARowDropsBetweenRowsButNeverOntoOne) {
    pane->preparePane();
    // The drop points come from the rows' rectangles on screen, so the table needs a real size and
    // has to be shown first.
    pane->view()->resize(500, 400);
    pane->view()->show();
    // The bottom edge of row 2 and the top edge of row 3 are the same gap, so both give the same
    // order. Points well inside a row are refused and leave the order alone.
    const struct {
        int dragged, target;
        double fraction; // of the target row's height, from its top
        bool accepted;
        QStringList order;
    } cases[] = {
        {0, 3, 0.0, true, {"W", "T", "P", "S", "Q"}}, // at the top edge of row 3: above it
        {3, 0, 0.0, true, {"S", "P", "W", "T", "Q"}},
        {0, 2, 0.95, true, {"W", "T", "P", "S", "Q"}},  // at the bottom edge of row 2: below it
        {1, 4, 2.0, true, {"P", "T", "S", "Q", "W"}},   // under the last row: to the end
        {0, 3, 0.35, false, {"P", "W", "T", "S", "Q"}}, // onto the upper half of a row
        {3, 1, 0.65, false, {"P", "W", "T", "S", "Q"}}, // onto the lower half
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order.join(",").toStdString());
        pane->tripArrayController()->removeStops({0, 1, 2, 3, 4});
        itinerary({{"P", false}, {"W", false}, {"T", false}, {"S", false}, {"Q", false}});
        EXPECT_EQ(dropInView(c.dragged, c.target, c.fraction), c.accepted);
        EXPECT_EQ(order(), c.order);
    }
}

TEST_F(DistancePaneTest, DropsOntoARowOrWithForeignDataAreRefused) {
    pane->preparePane();
    itinerary({{"P", false}, {"W", false}, {"T", false}});
    DistanceModel* m = pane->tripArrayController();
    // Each refused drop below must leave this order untouched; it is compared once, after all the
    // drops.
    const QStringList before = order();
    EXPECT_FALSE(drag({0}, -1, m->index(2, 0))); // onto a row
    const std::unique_ptr<QMimeData> first(m->mimeData({m->index(0, 0)}));
    // Row and column -1 with a valid parent is how Qt describes a drop onto an item.
    EXPECT_FALSE(m->canDropMimeData(first.get(), Qt::MoveAction, -1, -1, m->index(1, 0)));
    EXPECT_TRUE(m->canDropMimeData(first.get(), Qt::MoveAction, 1, 0, {}));
    // Only moves are taken; a copy would put the same stop in the list twice.
    EXPECT_FALSE(m->canDropMimeData(first.get(), Qt::CopyAction, 1, 0, {}));

    QMimeData damaged;
    // Two bytes are too few even for the four-byte count that starts a streamed list, so reading
    // it has to fail.
    damaged.setData(kDistancePasteboardType, "\x01\x02");
    EXPECT_FALSE(m->dropMimeData(&damaged, Qt::MoveAction, 0, 0, {}));
    QMimeData text;
    text.setText("0");
    EXPECT_FALSE(m->dropMimeData(&text, Qt::MoveAction, 0, 0, {}));
    // Rows of a longer list than this one (a stale drag).
    QMimeData stale;
    // Well-formed data in the model's own format, but row 7 does not exist in a list of three.
    stale.setData(kDistancePasteboardType, [] {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << QList<int>{7};
        return bytes;
    }());
    EXPECT_FALSE(m->dropMimeData(&stale, Qt::MoveAction, 0, 0, {}));
    // Three rows have gaps 0 to 3, so 4 is out of range.
    EXPECT_FALSE(drag({0}, 4)); // beyond the end
    EXPECT_EQ(order(), before);
    // A finished move drag asks the model to remove (or, overwriting, to clear) its source rows;
    // the drop has moved them already.
    EXPECT_FALSE(pane->tripTable()->dragDropOverwriteMode());
    EXPECT_FALSE(m->removeRows(0, 1));
    EXPECT_EQ(order(), before);
}

TEST_F(DistancePaneTest, AnUpdatedPlaceIsMeasuredAgain) {
    pane->preparePane();
    itinerary({{"P", false}, {"W", false}});
    const QString before = pane->totalDistance()->text();
    const LocationRef w = places.at("W");
    // Changes the shared place object itself, moving it south of the equator; the pane
    // recalculates only when the gazetteer announces the update.
    w->setLatitude("-38.9213888889");
    EXPECT_EQ(pane->totalDistance()->text(), before); // not told yet
    places.gazetteer->updateLocation(w);
    QList<TripStop> fresh = pane->tripArrayController()->stops();
    const double total = calculateTrip(fresh, true);
    // The leg must grow by more than 1000 miles, so an unchanged total could not pass by chance.
    EXPECT_GT(total, kPW * 0.621371192 + 1000);
    EXPECT_EQ(pane->tripArrayController()->stops()[1].segment, fresh[1].segment);
    EXPECT_EQ(pane->totalDistance()->text(), formatDistance(total, " mi"));
    // After quit the pane hears nothing more.
    pane->disposePane();
    // Another change, announced the same way as before, must leave the label as it was once the
    // pane is disposed.
    w->setLatitude("0");
    places.gazetteer->updateLocation(w);
    EXPECT_EQ(pane->totalDistance()->text(), formatDistance(total, " mi"));
}

TEST_F(DistancePaneTest, ChosenPlacesAreAppendedAndSelectedRowsRemoved) {
    pane->preparePane();
    itinerary({{"P", false}, {"W", true}, {"T", false}, {"S", false}});
    QTest::mouseClick(pane->view()->findChild<QPushButton*>("addLocation"), Qt::LeftButton);
    auto* sheet = pane->view()->findChild<GazetteerSelectSheet*>();
    ASSERT_TRUE(sheet);
    // The search finds Q, and Return accepts it as a double for choosing it by hand.
    sheet->searchField()->setText("georgetown");
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    EXPECT_EQ(order(), (QStringList{"P", "W", "T", "S", "Q"}));
    EXPECT_FALSE(pane->tripArrayController()->stops()[4].isBreak);

    QItemSelectionModel* selection = pane->tripTable()->selectionModel();
    DistanceModel* m = pane->tripArrayController();
    // Two rows that do not touch: taking out row 0 first would shift T from row 2 to row 1, so
    // removal has to allow for the shift and still spare S.
    for (int row : {0, 2})
        selection->select(m->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pane->removeLocation();
    EXPECT_EQ(order(), (QStringList{"W", "S", "Q"}));
    // W's break is still its own, now on the first row; S is measured from W.
    QList<TripStop> fresh = m->stops();
    calculateTrip(fresh, true);
    EXPECT_EQ(m->stops()[1].segment, fresh[1].segment);
    EXPECT_GT(m->stops()[1].segment, 0);

    // Ticking a break in the table recalculates.
    EXPECT_TRUE(
        m->setData(m->index(1, DistanceModel::BreakColumn), Qt::Checked, Qt::CheckStateRole));
    // With S now a break its leg from W no longer counts, which leaves S to Q as the only distance
    // in the total.
    EXPECT_EQ(m->stops()[1].segment, 0);
    EXPECT_EQ(pane->totalDistance()->text(), formatDistance(m->stops()[2].segment, " mi"));
    EXPECT_EQ(
        m->headerData(DistanceModel::SegmentColumn, Qt::Horizontal, DistanceModel::IdentifierRole),
        "Segment");
    EXPECT_EQ(
        m->headerData(DistanceModel::TripColumn, Qt::Horizontal, DistanceModel::IdentifierRole),
        "Trip");
}

// A place added while the pane shows is the chosen row; the stops restored before it showed
// leave the choice empty.
TEST_F(DistancePaneTest, AnAddedPlaceIsTheChosenRow) {
    pane->preparePane();
    itinerary({{"P", false}, {"W", false}});
    QItemSelectionModel* selection = pane->tripTable()->selectionModel();
    // Stops inserted before the pane is on screen must not select anything.
    EXPECT_FALSE(selection->hasSelection());
    pane->view()->resize(500, 300);
    pane->view()->show();
    // The choice of an added row depends on the pane being shown, so the test waits until the
    // window really is.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane->view()));
    QTest::mouseClick(pane->view()->findChild<QPushButton*>("addLocation"), Qt::LeftButton);
    auto* sheet = pane->view()->findChild<GazetteerSelectSheet*>();
    ASSERT_TRUE(sheet);
    sheet->searchField()->setText("georgetown");
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    ASSERT_EQ(order(), (QStringList{"P", "W", "Q"}));
    const QModelIndexList chosen = selection->selectedRows();
    // Checked before first() is called, which needs a list that is not empty.
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().row(), 2);
    // Qt keeps the current index apart from the selection, so both have to move to the new row.
    EXPECT_EQ(selection->currentIndex().row(), 2);
}
