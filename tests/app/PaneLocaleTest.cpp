#include "PanePlaces.h"

#include "alarms/AlarmsModel.h"
#include "almanac/AlmanacPane.h"
#include "calendar/CivilCalendar.h"
#include "distance/DistanceFormat.h"
#include "places/LocationPicker.h"
#include "schedules/SchedulesPane.h"
#include "support/PinnedClock.h"
#include "support/ScopedLocale.h"
#include "weather/WeatherRowsModel.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <gtest/gtest.h>

#include <string>

using namespace qv;

namespace {

// How each locale writes 18 December 2026 at 16:20 (CLDR's short forms, the year in full), its
// decimal point, and the two patterned texts (the weekday with the time, the month row's date)
// with the locale's names in them.
const struct LocaleCase {
    const char* name;
    const char* day;
    const char* point;
    const char* time;      // 16:20 in the short time form
    const char* timeShape; // any time of day in that form
    const char* moment;    // "EEEE - hh:mm a"
    const char* monthRow;  // "MMM dd - EE"
} kLocales[] = {
    {"de_DE", "18.12.2026", ",", "16:20", "^\\d\\d:\\d\\d$", "Freitag - 04:20 PM", "Dez. 18 - Fr."},
    {"ja_JP", "2026/12/18", ".", "16:20", "^\\d{1,2}:\\d\\d$", "金曜日 - 04:20 午後",
     "12月 18 - 金"},
    {"en_US", "12/18/2026", ".", "4:20 PM", "^\\d{1,2}:\\d\\d [AP]M$", "Friday - 04:20 PM",
     "Dec 18 - Fri"},
};

const QDate kDay(2026, 12, 18);

// Texts compared as UTF-8, so that a failure shows them readably.
std::string u8(const QString& text) {
    return text.toStdString();
}
const int kSteps = 196; // 16:20

} // namespace

// Days, times of day and numbers read alike in every pane, in the locale's own forms, while the
// patterned texts keep their pattern and take the locale's names.
TEST(PaneLocale, EveryPaneWritesDaysTimesAndNumbersInTheLocalesForms) {
    const PinnedClock pinned(instantForCivil(2026, 12, 18, 12, 0, 0));
    for (const LocaleCase& c : kLocales) {
        SCOPED_TRACE(c.name);
        const ScopedLocale locale{QLocale(QString::fromLatin1(c.name))};
        PanePlaces places;
        const QString point = QString::fromUtf8(c.point);
        const QString p = QRegularExpression::escape(point);

        AlmanacPane almanac(*places.gazetteer, *places.defaults);
        almanac.preparePane();
        AlmanacPaneView& almanacView = *almanac.paneView();
        almanacView.locationPicker()->setLocation(places.at("P"));
        emit almanacView.locationPicker()->selectionChanged();
        almanacView.datePicker()->setDate(kDay);
        almanacView.timeSlider()->setValue(kSteps);

        SchedulesPane schedules(*places.gazetteer, places.defaults.get());
        schedules.preparePane();
        schedules.masterPicker()->setLocation(places.at("P"));
        emit schedules.masterPicker()->selectionChanged();
        schedules.datePicker()->setDate(kDay);
        schedules.timeSlider()->setValue(kSteps);

        // The day.
        EXPECT_EQ(u8(almanacView.datePicker()->text()), c.day);
        EXPECT_EQ(u8(schedules.datePicker()->text()), c.day);
        const LocalDate moment = localDateForCivil(2026, 12, 18, 16, 20);
        EXPECT_EQ(u8(observationTimeText(moment)), std::string(c.day) + ' ' + c.time);

        // The time of day: the short form wherever the pane does not fix a pattern.
        EXPECT_EQ(u8(alarmTimeText(moment)), c.time);
        const QRegularExpression timeShape(QString::fromLatin1(c.timeShape));
        using F = AlmanacField;
        for (const AlmanacField field : {F::SolarRise, F::SolarSet, F::CivilRise, F::SolarNoon})
            EXPECT_TRUE(timeShape.match(almanacView.text(field)).hasMatch())
                << almanacFieldName(field) << " shows " << u8(almanacView.text(field));

        // The patterned texts, alike in both panes.
        EXPECT_EQ(u8(almanacView.text(F::LocalTime)), c.moment);
        EXPECT_EQ(u8(schedules.masterTime()->text()), c.moment);
        ASSERT_EQ(almanac.monthRows().size(), 31u);
        EXPECT_EQ(u8(almanac.monthRows()[17].date), c.monthRow);

        // Numbers: one decimal point throughout.
        const struct {
            AlmanacField field;
            QString shape;
        } numbers[] = {
            {F::SiderealTime, "^\\d{1,2}:\\d\\d:\\d\\d" + p + "\\d\\d$"},
            {F::SolarAltitude, "^-?\\d+" + p + "\\d°$"},
            {F::SolarAzimuth, "^\\d+" + p + "\\d°$"},
            {F::LunarAltitude, "^-?\\d+" + p + "\\d°$"},
            {F::LunarAzimuth, "^\\d+" + p + "\\d°$"},
            {F::ShadowRatio, "^\\d+" + p + "\\d\\d$"}, // the sun is up
        };
        for (const auto& n : numbers)
            EXPECT_TRUE(QRegularExpression(n.shape).match(almanacView.text(n.field)).hasMatch())
                << almanacFieldName(n.field) << " shows " << u8(almanacView.text(n.field));
        EXPECT_EQ(u8(formatHeading(291.7958)), u8("291" + point + "8°"));
    }
}
