/*
 * Compares what AlmanacPane shows with a table computed by an independent ephemeris. The fixture
 * opens a pane on place "1", New York; tests then choose places and days through the view's own
 * pickers and read back the texts, the month rows and the moon phases. Helpers turn shown text
 * into minutes or degrees, so values are compared as numbers within a tolerance. Other tests cover
 * the slider around clock changes, a place with polar day and night, the stored place and the
 * table's layout.
 */
#include "almanac/AlmanacPane.h"

#include "AlmanacPlaces.h"
#include "palette/PaneSettings.h"

#include "almanac/AlmanacText.h"
#include "almanac/MoonView.h"
#include "astronomy/Horizon.h"
#include "calendar/CivilCalendar.h"
#include "palette/DaylightView.h"
#include "places/LocationClock.h"
#include "platform/LocaleForms.h"
#include "platform/WallClock.h"
#include "support/PinnedClock.h"
#include "support/ScopedLocale.h"

#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

using namespace qv;

namespace {

// One event of the python3-ephem table: local seconds of the day (none when it does not
// happen) and its azimuth, altitude or length.
struct OracleEvent {
    std::optional<int> seconds;
    // Stays NaN where the table has "-". EXPECT_NEAR fails against NaN, so such a value cannot be
    // matched by accident.
    double value = NAN;
};

struct Oracle {
    // Keys look like {"2026-03-08", "sunrise"}. Tests look them up with at(), which throws for a
    // missing key, so a gap in the table fails the test instead of passing unseen.
    std::map<std::pair<QString, QString>, OracleEvent> events; // (date, event)
    std::vector<std::pair<int, QString>> phases;               // kind, "yyyy-MM-dd HH:mm:ss"
};

const Oracle& oracle() {
    // Read once, at the first call, and shared from then on. If the file cannot be opened, that
    // call reports it and the table stays empty.
    static const Oracle table = [] {
        Oracle o;
        QFile file(QStringLiteral(QUORVANE_TEST_DATA "/almanac_newyork.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QStringList f = QString::fromLatin1(raw).split(u' ');
            // Skips lines without four fields, such as the empty piece after a final line break;
            // f[2] and f[3] are read below without another check.
            if (f.size() < 4) continue;
            // Two kinds of line share the file: "phase kind date time" and "date event time
            // value".
            if (f[0] == "phase") {
                o.phases.emplace_back(f[1].toInt(), f[2] + u' ' + f[3]);
                continue;
            }
            OracleEvent e;
            if (f[2] != "-") {
                const QStringList hms = f[2].split(u':');
                // Seconds by the clock: 07:18:30 gives 7 * 3600 + 18 * 60 + 30 = 26310. After a
                // clock change this is not the time elapsed since midnight.
                e.seconds = hms[0].toInt() * 3600 + hms[1].toInt() * 60 + hms[2].toInt();
            }
            if (f[3] != "-") e.value = f[3].toDouble();
            o.events[{f[0], f[1]}] = e;
        }
        return o;
    }();
    return table;
}

// Minutes after midnight of a short time ("7:18 AM"), or none for "-".
std::optional<int> minutesOf(const QString& text) {
    // \W* accepts whatever space the locale puts before AM or PM, plain or no-break, or none. The
    // anchors reject a text with seconds, so 7:18:30 is no match.
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):(\\d{2})\\W*(AM|PM)?$"));
    const QRegularExpressionMatch m = time.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    int hour = m.captured(1).toInt();
    // 12 becomes 0 before the afternoon's 12 is added: 12:05 AM is minute 5, 12:05 PM is 725 and
    // 7:18 PM is 1158. Without AM or PM the hour is taken as it stands.
    if (!m.captured(3).isEmpty()) hour = hour % 12 + (m.captured(3) == "PM" ? 12 : 0);
    return hour * 60 + m.captured(2).toInt();
}

// The shown time against the table: "-" for "-", else within `slack` minutes (the text cuts
// the seconds away).
void expectTime(const QString& shown, const OracleEvent& e, double slack, const QString& what) {
    if (!e.seconds) {
        EXPECT_EQ(shown, "-") << what.toStdString();
        return;
    }
    const std::optional<int> m = minutesOf(shown);
    ASSERT_TRUE(m) << what.toStdString() << " shows " << shown.toStdString();
    // The half minute puts the shown time in the middle of the minute it stands for. "7:18" counts
    // as 438.5, so with a slack of 1.5 an event from 7:17:00 to 7:20:00 passes.
    EXPECT_NEAR(*m + 0.5, *e.seconds / 60.0, slack)
        << what.toStdString() << " shows " << shown.toStdString();
}

double degreesOf(const QString& text) {
    return QString(text).remove(QChar(0x00B0)).toDouble();
}

// Declaration order matters: pane is built from places, and view is taken from pane before the
// constructor body calls setUp. The pane's view must therefore exist from construction on and stay
// the same object.
struct AlmanacPaneTest : ::testing::Test {
    AlmanacPaneTest() {
        pane.setUp();
        pane.preparePane();
        choosePlace("1");
    }
    void choosePlace(const char* key) {
        view.locationPicker()->setLocation(places.gazetteer->locationForKey(key));
        pane.locationPickerSelectionDidChange();
    }
    // As a person sets the date picker.
    void chooseDay(int year, int month, int day) {
        // QDateEdit signals a change only when the date differs, so choosing the day already shown
        // does not reach the pane.
        view.datePicker()->setDate(QDate(year, month, day));
    }
    AlmanacPlaces places;
    AlmanacPane pane{*places.gazetteer, *places.defaults};
    AlmanacPaneView& view = *pane.paneView();
};

// Ties each field to the table's word for its event and, where there is one, to the field with the
// event's azimuth or altitude. The moon's rise and set get more slack than the sun's.
const struct {
    AlmanacField field;
    const char* event;
    std::optional<AlmanacField> companion; // azimuth or altitude field
    double slack;                          // minutes
} kDailyFields[] = {
    {AlmanacField::AstronomicalRise, "astronomicalrise", {}, 1.5},
    {AlmanacField::AstronomicalSet, "astronomicalset", {}, 1.5},
    {AlmanacField::NauticalRise, "nauticalrise", {}, 1.5},
    {AlmanacField::NauticalSet, "nauticalset", {}, 1.5},
    {AlmanacField::CivilRise, "civilrise", {}, 1.5},
    {AlmanacField::CivilSet, "civilset", {}, 1.5},
    {AlmanacField::SolarRise, "sunrise", AlmanacField::SolarRiseAzimuth, 1.5},
    {AlmanacField::SolarSet, "sunset", AlmanacField::SolarSetAzimuth, 1.5},
    {AlmanacField::LunarRise, "moonrise", AlmanacField::LunarRiseAzimuth, 2.5},
    {AlmanacField::LunarSet, "moonset", AlmanacField::LunarSetAzimuth, 2.5},
    {AlmanacField::SolarNoon, "suntransit", AlmanacField::SolarNoonAltitude, 2.0},
    {AlmanacField::LunarNoon, "moontransit", AlmanacField::LunarNoonAltitude, 2.5},
};

} // namespace

TEST_F(AlmanacPaneTest, DailyValuesMatchAnIndependentEphemeris) {
    // Two days of 23 and 25 hours, an ordinary day and one without moonrise.
    for (const QDate day :
         {QDate(2026, 3, 8), QDate(2026, 11, 1), QDate(2026, 3, 20), QDate(2026, 11, 15)}) {
        chooseDay(day.year(), day.month(), day.day());
        const QString iso = day.toString(Qt::ISODate);
        for (const auto& f : kDailyFields) {
            const OracleEvent& e = oracle().events.at({iso, QString::fromLatin1(f.event)});
            expectTime(view.text(f.field), e, f.slack, iso + u' ' + almanacFieldName(f.field));
            if (!f.companion) continue;
            const char* companion = almanacFieldName(*f.companion);
            // An angle may be off by just over one degree, so a difference of exactly 1 is not
            // lost to floating-point error. Without the event, the angle has to show "-" as its
            // time does.
            if (e.seconds)
                EXPECT_NEAR(degreesOf(view.text(*f.companion)), e.value, 1.01)
                    << iso.toStdString() << " " << companion;
            else
                EXPECT_EQ(view.text(*f.companion), "-") << iso.toStdString() << " " << companion;
        }
        const OracleEvent& daylight = oracle().events.at({iso, "daylight"});
        const QStringList hm = view.text(AlmanacField::DayLength).split(u':');
        ASSERT_EQ(hm.size(), 2);
        // No half minute is added here as in expectTime, because the day length is rounded to the
        // nearest minute and not cut.
        EXPECT_NEAR(hm[0].toInt() * 60 + hm[1].toInt(), daylight.value / 60.0, 1.5)
            << iso.toStdString();
    }
}

TEST_F(AlmanacPaneTest, MonthRowsCoverMonthsWithTheDaylightSavingChanges) {
    const struct {
        int month, days;
        const char* firstDate;
        const char* changeDate; // the 23- or 25-hour day
        int changeRow;
    } months[] = {{3, 31, "Mar 01 - Sun", "Mar 08 - Sun", 7},
                  {11, 30, "Nov 01 - Sun", "Nov 01 - Sun", 0}};
    for (const auto& m : months) {
        chooseDay(2026, m.month, 15);
        const auto& rows = pane.monthRows();
        ASSERT_EQ(int(rows.size()), m.days);
        EXPECT_EQ(view.monthTable()->model()->rowCount(), m.days);
        EXPECT_EQ(rows.front().date, m.firstDate);
        EXPECT_EQ(rows[m.changeRow].date, m.changeDate);
        EXPECT_EQ(view.selectedRow(), 14);
        std::set<int> phaseDays;
        for (const auto& [kind, when] : oracle().phases)
            if (when.mid(5, 2).toInt() == m.month) phaseDays.insert(when.mid(8, 2).toInt());
        // Days after the clock change count too: rows spaced 24 hours apart from the first
        // midnight would start an hour off after 8 March or 1 November.
        for (int d = 1; d <= m.days; ++d) {
            const QString iso = QDate(2026, m.month, d).toString(Qt::ISODate);
            const auto& row = rows[d - 1];
            EXPECT_TRUE(row.date.endsWith(QLocale().toString(QDate(2026, m.month, d), "ddd")));
            expectTime(row.solarRise, oracle().events.at({iso, "sunrise"}), 1.5, iso + " rise");
            expectTime(row.solarSet, oracle().events.at({iso, "sunset"}), 1.5, iso + " set");
            expectTime(row.lunarRise, oracle().events.at({iso, "moonrise"}), 2.5, iso + " mrise");
            expectTime(row.lunarSet, oracle().events.at({iso, "moonset"}), 2.5, iso + " mset");
            const QStringList hm = row.daylight.split(u':');
            EXPECT_NEAR(hm[0].toInt() * 60 + hm[1].toInt(),
                        oracle().events.at({iso, "daylight"}).value / 60.0, 1.5)
                << iso.toStdString();
            // An icon belongs on the days with a principal phase and on no others, so a missing
            // and a surplus one both fail.
            EXPECT_EQ(!row.lunarPhase.isNull(), phaseDays.count(d) == 1) << iso.toStdString();
        }
    }
}

TEST_F(AlmanacPaneTest, PhasesOfTheMonthAndTheDaysSentence) {
    const char* const starts[] = {"New moon occurs at ", "First quarter occurs at ",
                                  "Full moon occurs at ", "Last quarter occurs at "};
    for (int month : {3, 11}) {
        chooseDay(2026, month, 2);
        std::vector<std::pair<int, QString>> expected;
        for (const auto& p : oracle().phases)
            if (p.second.mid(5, 2).toInt() == month) expected.push_back(p);
        // The pane's list is expected in order of time. Fixed-width dates with leading zeros sort
        // that way as plain text.
        std::sort(expected.begin(), expected.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        const auto& phases = pane.moonPhases();
        ASSERT_EQ(phases.size(), expected.size()) << month;
        for (size_t i = 0; i < phases.size(); ++i) {
            EXPECT_EQ(int(phases[i].kind), expected[i].first);
            // The table's local wall-clock time, carried in UTC fields like a local date.
            QDateTime wantWall =
                QDateTime::fromString(expected[i].second, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // Relabels the same clock digits as UTC instead of converting them. Left in the
            // computer's zone, secsTo would be off by that zone's offset.
            wantWall.setTimeSpec(Qt::UTC);
            const QDateTime wall = wallClockDateTime(phases[i].date);
            EXPECT_LT(std::abs(wall.secsTo(wantWall)), 120) << expected[i].second.toStdString();
            // Choosing the phase's day names it in the sentence.
            const QDate day = wantWall.date();
            chooseDay(day.year(), day.month(), day.day());
            const QString sentence = view.text(AlmanacField::MoonPhaseSentence);
            EXPECT_TRUE(sentence.startsWith(starts[expected[i].first])) << sentence.toStdString();
            // What follows the fixed opening must be the bare time, since minutesOf accepts no
            // further words.
            const std::optional<int> m =
                minutesOf(sentence.mid(int(strlen(starts[expected[i].first]))));
            ASSERT_TRUE(m);
            EXPECT_NEAR(*m + 0.5, wantWall.time().msecsSinceStartOfDay() / 60000.0, 2.0);
        }
    }
    chooseDay(2026, 3, 4); // no principal phase that day
    EXPECT_EQ(view.text(AlmanacField::MoonPhaseSentence), "");
}

TEST_F(AlmanacPaneTest, SliderStepsFiveMinutesFromLocalMidnight) {
    const struct {
        QDate day;
        // Slider position in steps of five minutes: 181 is 905 minutes, 15:05 on an ordinary day,
        // and 288 is 24 hours.
        int n;
        bool use24;
        const char* localTime;
    } cases[] = {
        {QDate(2026, 12, 15), 0, false, "Tuesday - 12:00 AM"},
        {QDate(2026, 12, 15), 181, false, "Tuesday - 03:05 PM"},
        {QDate(2026, 12, 15), 181, true, "Tuesday - 15:05"},
        {QDate(2026, 12, 15), 288, false, "Wednesday - 12:00 AM"},
        {QDate(2026, 12, 15), 288, true, "Wednesday - 00:00"},
        // The 23-hour day: 02:30 standard time is 03:30 daylight time, and 24:00 is 01:00.
        {QDate(2026, 3, 8), 30, true, "Sunday - 03:30"},
        {QDate(2026, 3, 8), 288, true, "Monday - 01:00"},
        // The 25-hour day: 24 hours after midnight it is still Sunday.
        {QDate(2026, 11, 1), 288, true, "Sunday - 23:00"},
    };
    const LocationClock ny(places.gazetteer->locationForKey("1"));
    for (const auto& c : cases) {
        places.defaults->setBool("StripWindowUse24HourClock", c.use24);
        chooseDay(c.day.year(), c.day.month(), c.day.day());
        view.timeSlider()->setValue(c.n);
        pane.timeChanged(); // the slider's action, also when the value stays
        // The expected moment is elapsed time after local midnight, not a clock reading. On 1
        // November 288 steps are 24 of the day's 25 hours, which is why the clock shows Sunday
        // 23:00.
        const Instant midnight =
            ny.gmtForLocalMidnight(localDateForCivil(c.day.year(), c.day.month(), c.day.day()));
        EXPECT_EQ(pane.chosenMoment(), midnight.plusSeconds(c.n * 300.0));
        EXPECT_EQ(view.text(AlmanacField::LocalTime), c.localTime) << c.n;
        EXPECT_EQ(view.moonView()->date(), pane.chosenMoment());
        // The graph keeps showing the chosen day, also at 24:00.
        const LocalDate shown = *view.daylightGraph()->date();
        const CivilFields f = civilForLocalDate(shown);
        EXPECT_EQ(QDate(f.year, f.month, f.day), c.day) << c.n;
        // At the slider's end the graph is held at 23:59:59 of the chosen day. On 15 December the
        // moment itself is already Wednesday and would switch the graph over. The position
        // decides, so this also holds on 1 November, where the moment is 23:00.
        if (c.n == 288)
            EXPECT_EQ(f.hour * 3600 + f.minute * 60 + f.second, 86399) << "its last second";
        else
            EXPECT_EQ(shown, ny.localTimeForGMT(pane.chosenMoment()));
    }
}

TEST(AlmanacText, MomentTextsRoundAsPrintfDoes) {
    const struct {
        double trueAltitude;
        const char* altitude;
        const char* shadow;
    } suns[] = {{10.0, "10.1°", "5.62"}, {-0.5, "0.1°", "931.71"}, {-1.0, "-0.4°", "-"}};
    // Refraction lifts the sun: at a true -0.5 degrees it still appears about 0.06 degrees up, and
    // 1/tan of that gives a shadow 931.71 times the object's height. At -1.0 it appears below the
    // horizon and there is no ratio to show.
    for (const auto& s : suns) {
        const double a = s.trueAltitude + atmosphericRefraction(s.trueAltitude);
        EXPECT_EQ(almanac::angleText(a, 1), QString::fromUtf8(s.altitude));
        EXPECT_EQ(almanac::shadowRatioText(a), s.shadow);
    }
    EXPECT_EQ(almanac::brightnessText(0.996), "100%");
    EXPECT_EQ(almanac::brightnessText(0.004), "0%");
    // Rounded to the nearest minute: 43170 s is 719.5 minutes and becomes 12:00, while one second
    // less falls back to 11:59. A full day is 24:00, not 0:00.
    EXPECT_EQ(almanac::dayLengthText(43170), "12:00");
    EXPECT_EQ(almanac::dayLengthText(43169), "11:59");
    EXPECT_EQ(almanac::dayLengthText(86400), "24:00");
    // Hour and minute only, also where the locale's short form would add seconds.
    const LocalDate t = localDateForCivil(2026, 12, 18, 7, 14, 54);
    {
        // The block ends this locale, so the check after it runs in the default one. There
        // minutesOf takes either clock form but would reject added seconds.
        const ScopedLocale c(QLocale::c());
        EXPECT_EQ(shortTimeText(t), "07:14");
    }
    EXPECT_EQ(minutesOf(shortTimeText(t)), 7 * 60 + 14);
    EXPECT_EQ(almanac::monthRowDateText(localDateForCivil(2024, 3, 5)), "Mar 05 - Tue");
    // Nothing to show is shown as nothing, not "nan".
    EXPECT_EQ(almanac::angleText(NAN, 1), "-");
    EXPECT_EQ(almanac::brightnessText(NAN), "-");
    EXPECT_EQ(almanac::shadowRatioText(NAN), "-");
}

// A change of the 24-hour option shows at once, with no recalculation asked for.
TEST_F(AlmanacPaneTest, TheTwentyFourHourOptionShowsAtOnce) {
    chooseDay(2026, 12, 15);
    view.timeSlider()->setValue(162); // 13:30
    for (const bool use24 : {true, false}) {
        places.defaults->setBool("StripWindowUse24HourClock", use24);
        EXPECT_EQ(view.text(AlmanacField::LocalTime),
                  use24 ? "Tuesday - 13:30" : "Tuesday - 01:30 PM");
    }
}

// After a change of month through the date picker the chosen day's row is in sight.
TEST_F(AlmanacPaneTest, TheChosenDaysRowIsScrolledIntoView) {
    pane.view()->resize(700, 560);
    pane.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.view()));
    QTableView* table = view.monthTable();
    // Days near the top and the bottom alternate, so a scroll position left from the month before
    // could leave the row out of sight.
    for (const QDate day :
         {QDate(2026, 1, 2), QDate(2026, 2, 27), QDate(2026, 3, 1), QDate(2026, 7, 31)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        chooseDay(day.year(), day.month(), day.day());
        const QRect row = table->visualRect(table->model()->index(day.day() - 1, 0));
        EXPECT_TRUE(table->viewport()->rect().contains(row));
    }
    pane.view()->hide();
}

TEST_F(AlmanacPaneTest, PolarDayHasTransitsButNoSunriseOrSunset) {
    // Place "2" lies at latitude 78.22 north. On 21 June the sun stays above the horizon there, so
    // it never reaches the depths of civil or astronomical twilight either, yet it still crosses
    // the meridian.
    choosePlace("2");
    chooseDay(2026, 6, 21);
    using F = AlmanacField;
    for (const AlmanacField field : {F::SolarRise, F::SolarRiseAzimuth, F::SolarSet,
                                     F::SolarSetAzimuth, F::CivilRise, F::AstronomicalSet})
        EXPECT_EQ(view.text(field), "-") << almanacFieldName(field);
    EXPECT_TRUE(minutesOf(view.text(AlmanacField::SolarNoon)))
        << view.text(AlmanacField::SolarNoon).toStdString();
    // 90 − 78.22 + 23.44
    EXPECT_NEAR(degreesOf(view.text(AlmanacField::SolarNoonAltitude)), 35.2, 1.0);
    // With no sunrise and sunset to subtract, the length cannot come from their difference and has
    // to be given as the full day.
    EXPECT_EQ(view.text(AlmanacField::DayLength), "24:00");
    EXPECT_EQ(pane.monthRows()[20].solarRise, "-");
}

TEST_F(AlmanacPaneTest, DateWithinTheMonthDoesNotRebuildIt) {
    chooseDay(2026, 3, 10);
    // Emptying the model for a new month sends rowsRemoved, so the count is the number of
    // rebuilds. The rows have to go in one step, since removing them one by one would count
    // higher.
    QSignalSpy rebuilt(view.monthTable()->model(), &QAbstractItemModel::rowsRemoved);
    chooseDay(2026, 3, 20);
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(view.selectedRow(), 19);
    chooseDay(2026, 11, 3);
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(view.selectedRow(), 2);
    EXPECT_EQ(pane.monthRows().size(), 30u);
    // A rebuild moves the selection, and selecting a row sets the date. That must not feed back
    // and change the day just picked.
    EXPECT_EQ(view.datePicker()->date(), QDate(2026, 11, 3));
    // Choosing a row chooses its day.
    view.monthTable()->selectRow(5);
    EXPECT_EQ(view.datePicker()->date(), QDate(2026, 11, 6));
    expectTime(view.text(AlmanacField::SolarRise), oracle().events.at({"2026-11-06", "sunrise"}),
               1.5, "row 6");
}

TEST_F(AlmanacPaneTest, NewPlaceKeepsTheDayAndRecomputesIt) {
    chooseDay(2026, 11, 15);
    // Kept as text, so the return to place "1" has to show the very same minute, with nothing left
    // over from place "2".
    const QString nySunrise = view.text(AlmanacField::SolarRise);
    choosePlace("2"); // the same row stays selected, yet the day is computed afresh
    EXPECT_EQ(view.datePicker()->date(), QDate(2026, 11, 15));
    EXPECT_EQ(view.selectedRow(), 14);
    EXPECT_EQ(view.text(AlmanacField::SolarRise), "-"); // polar night
    EXPECT_EQ(pane.monthRows()[14].solarRise, "-");
    choosePlace("1");
    EXPECT_EQ(view.text(AlmanacField::SolarRise), nySunrise);
}

TEST(AlmanacPaneSettings, PlaceIsStoredAtQuitAndRestoredAtLaunch) {
    AlmanacPlaces places;
    {
        // The first pane ends with this block, so the next one can learn of place "2" through the
        // defaults alone.
        AlmanacPane pane(*places.gazetteer, *places.defaults);
        pane.setUp();
        // Half a minute before midnight GMT. In zones ahead of GMT it is already 1 May, so a date
        // taken from such a computer's own zone would fail below.
        const PinnedClock pinned(instantForCivil(2026, 4, 30, 23, 59, 30));
        pane.preparePane(); // nothing stored: the default place
        EXPECT_TRUE(
            pane.paneView()->locationPicker()->location()->name().startsWith("Default Location"));
        // Today's GMT date, with its row selected.
        EXPECT_EQ(pane.paneView()->datePicker()->date(), QDate(2026, 4, 30));
        EXPECT_EQ(pane.paneView()->selectedRow(), 29);
        pane.paneView()->locationPicker()->setLocation(places.gazetteer->locationForKey("2"));
        pane.locationPickerSelectionDidChange();
        pane.disposePane();
    }
    EXPECT_EQ(places.defaults->stringForKey(kAlmanacLocationKey), "2");
    AlmanacPane again(*places.gazetteer, *places.defaults);
    again.setUp();
    again.preparePane();
    EXPECT_EQ(again.paneView()->locationPicker()->location()->key(), "2");
    // A stored key that the gazetteer does not know must lead to the default place, just as no
    // stored key does.
    places.defaults->setObject(kAlmanacLocationKey, "no such place");
    AlmanacPane lost(*places.gazetteer, *places.defaults);
    lost.setUp();
    lost.preparePane();
    EXPECT_TRUE(
        lost.paneView()->locationPicker()->location()->name().startsWith("Default Location"));
}

// The month table fills its width whatever month it shows: its columns reach the right edge and
// the phase column is not narrowed to its icon.
TEST_F(AlmanacPaneTest, TheMonthTableKeepsItsWidthAcrossMonths) {
    pane.view()->resize(700, 560);
    pane.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.view()));
    QTableView* table = view.monthTable();
    QHeaderView* header = table->horizontalHeader();
    const int last = header->count() - 1;
    for (const QDate day : {QDate(2026, 3, 10), QDate(2026, 4, 2), QDate(2026, 2, 14)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        chooseDay(day.year(), day.month(), day.day());
        // Lets layout work that was put off run before anything is measured.
        QCoreApplication::processEvents();
        // Start plus width equal to the viewport's width means neither a gap on the right nor a
        // column running out of sight.
        EXPECT_EQ(header->sectionViewportPosition(last) + header->sectionSize(last),
                  table->viewport()->width());
        EXPECT_GE(header->sectionSize(last), header->sectionSizeHint(last));
        EXPECT_GT(header->sectionSize(last), 100);
    }
    pane.view()->hide();
}

// Right to left (-reverse, or a right-to-left language), the chosen day's row is selected and its
// values are shown, as left to right.
TEST(AlmanacPaneRightToLeft, TheChosenDayIsSelectedAndComputed) {
    // The direction belongs to the whole application, so it is set before the pane is built. The
    // inner block destroys the pane before the direction is put back for the tests that follow.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    {
        AlmanacPlaces places;
        AlmanacPane pane{*places.gazetteer, *places.defaults};
        pane.setUp();
        pane.preparePane();
        AlmanacPaneView& view = *pane.paneView();
        view.locationPicker()->setLocation(places.gazetteer->locationForKey("1"));
        pane.locationPickerSelectionDidChange();
        pane.view()->resize(700, 560);
        pane.view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.view()));
        view.datePicker()->setDate(QDate(2026, 3, 20));
        EXPECT_EQ(view.selectedRow(), 19);
        // The selected row alone does not prove that its day was computed; a readable sunrise
        // does.
        EXPECT_TRUE(minutesOf(view.text(AlmanacField::SolarRise)).has_value())
            << view.text(AlmanacField::SolarRise).toStdString();
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
