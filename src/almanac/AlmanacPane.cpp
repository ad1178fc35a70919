/*
 * Works out the sun's and moon's values for one place and moment and hands them as finished texts
 * to the view. The chosen day has no field of its own: it is read back from the date picker, and
 * the moment comes from that day and the slider. A change of place or month rebuilds the phase
 * list, then the month's rows, then selects the day's row. Selecting a row leads on to the daily
 * and instant values, so a month without rows leaves those as they were. Moving the slider
 * recomputes the instant values alone.
 */
#include "almanac/AlmanacPane.h"

#include "almanac/AlmanacText.h"
#include "almanac/MoonView.h"
#include "astronomy/AltitudeEvents.h"
#include "astronomy/AstroText.h"
#include "astronomy/EarthOrientation.h"
#include "astronomy/Horizon.h"
#include "calendar/CivilCalendar.h"
#include "palette/DaylightView.h"
#include "palette/PaneControls.h"
#include "palette/PaneSettings.h"
#include "places/Gazetteer.h"
#include "places/LocationClock.h"
#include "platform/LocaleForms.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/WallClock.h"
#include "strip/StripSettings.h"

#include <QDate>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableView>

#include <cmath>
#include <optional>

namespace qv {

namespace {

// 288 of these make 86400 seconds, so slider value 144 lies twelve hours after local midnight.
constexpr double kStepSeconds = 300.0;

// A dash stands for an event that does not fall on the day. The moon rises about 50 minutes later
// from day to day, so some days have no moonrise.
QString eventTime(CelestialBody body, AltitudeEvent kind, const PlaceClock& place, LocalDate day,
                  double h0) {
    const auto found = findAltitudeEvent(body, kind, place, day, h0);
    return found ? shortTimeText(found->date) : QStringLiteral("-");
}

QImage phaseImage(MoonPhaseKind kind) {
    // Loaded once per kind; a missing file gives a null image, which leaves the key absent.
    static QImage images[4];
    // Kept apart from the images, so that a failed load is remembered too and the file is not
    // looked for again.
    static bool loaded[4] = {};
    const int i = int(kind) & 3;
    if (!loaded[i]) {
        images[i] = QImage(paths::resourcePath(almanac::phaseImageName(kind) + ".png"));
        loaded[i] = true;
    }
    return images[i];
}

// Compares the civil date alone, because a phase entry carries its time of day: one at 14:20 still
// matches a row's day, which stands at 00:00.
bool sameDay(LocalDate a, LocalDate b) {
    const CivilFields x = civilForLocalDate(a), y = civilForLocalDate(b);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

} // namespace

AlmanacPane::AlmanacPane(Gazetteer& gazetteer) : AlmanacPane(gazetteer, UserDefaults::standard()) {}

AlmanacPane::AlmanacPane(Gazetteer& gazetteer, UserDefaults& defaults)
    : gazetteer_(gazetteer), defaults_(defaults), view_(new AlmanacPaneView(gazetteer_)) {
    connect(view_->locationPicker(), &LocationPicker::selectionChanged, this,
            &AlmanacPane::locationPickerSelectionDidChange);

    // The handlers take no arguments and read the widgets themselves, so they can also be called
    // by hand.
    connect(view_->datePicker(), &QDateEdit::dateChanged, this, [this] { dateChanged(); });
    connect(view_->timeSlider(), &QSlider::valueChanged, this, [this] { timeChanged(); });
    // The 24-hour option shows at once, not at the next recalculation.
    connect(&defaults_, &UserDefaults::valueChanged, this, [this](const QString& key) {
        // The instant values are the calculation here that reads this setting, so the day and
        // month need no new search.
        if (key == QLatin1String(kStripUse24HourClockKey)) calculateInstantValues();
    });
    connect(view_->monthTable()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
}

AlmanacPane::~AlmanacPane() = default;

LocationRef AlmanacPane::place() const {
    return view_->locationPicker()->location();
}

void AlmanacPane::setUp() {
    LocationPicker* picker = view_->locationPicker();
    if (!picker->location()) picker->setLocation(GeoLocation::create(&gazetteer_));
}

LocalDate AlmanacPane::chosenDay() const {
    const QDate d = view_->datePicker()->date();
    return localDateForCivil(d.year(), d.month(), d.day());
}

void AlmanacPane::setChosenDay(LocalDate day) {
    // Set as the program, not the user: no action is sent.
    QDateEdit* picker = view_->datePicker();
    // An emitted dateChanged would select the row again, and the selection handler, which calls
    // this setter, would compute the same values twice.
    const QSignalBlocker quiet(picker);
    const CivilFields f = civilForLocalDate(day);
    picker->setDate(QDate(f.year, f.month, f.day));
}

// The steps count elapsed time, not wall-clock hours. Where the clocks go forward at 02:00, value
// 144 is twelve hours after midnight and reads 13:00. Without a place the slider is left out.
Instant AlmanacPane::chosenMoment() const {
    const LocationRef p = place();
    if (!p) return instantOnGmtWallClock(chosenDay()); // with no place the day is read in GMT
    return LocationClock(p)
        .gmtForLocalMidnight(chosenDay())
        .plusSeconds(view_->timeSlider()->value() * kStepSeconds);
}

void AlmanacPane::selectMonthRow(int row) {
    // Quietly, then once by hand: the table tells nothing when the index stays the same.
    if (view_->selectRowQuietly(row)) tableViewSelectionDidChange();
}

// The day and the place both have to be set before the month is calculated, as that reads them
// from their pickers. If no place comes out of the stored key, the table stays empty and selecting
// a row does nothing.
void AlmanacPane::preparePane() {
    view_->datePicker()->setTimeSpec(Qt::UTC);
    // Today by the GMT calendar: the place is not chosen yet.
    setChosenDay(gmtWallClock(now()));
    view_->locationPicker()->setLocation(gazetteer_.locationForKey(
        defaults_.stringForKey(QString::fromLatin1(kAlmanacLocationKey))));
    calculateMonthlyValues();
    const int d = civilForLocalDate(chosenDay()).day;
    // Row 0 is the first of the month, so the 5th is row 4.
    selectMonthRow(d - 1);
    // Once more when the window has been shown and laid out.
    view_->centreSelectedRowLater();
    // Records which month the table now holds; dateChanged compares against it.
    displayedDate_ = chosenDay();
}

void AlmanacPane::disposePane() {
    storePane();
}

void AlmanacPane::storePane() {
    // With no place the key stored earlier is left as it is.
    if (const LocationRef p = place())
        defaults_.setObject(QString::fromLatin1(kAlmanacLocationKey), p->key());
}

void AlmanacPane::paletteDidSelectPane(QWidget*) {
    view_->monthTable()->setFocus();
}

// The day is kept while the place changes. Rebuilding the month drops the selection, so the row
// has to be selected again, and that also brings the daily and instant values to the new place.
void AlmanacPane::locationPickerSelectionDidChange() {
    const int d = civilForLocalDate(chosenDay()).day;
    calculateMonthlyValues();
    selectMonthRow(d - 1);
}

void AlmanacPane::dateChanged() {
    const CivilFields chosen = civilForLocalDate(chosenDay());
    const CivilFields shown = civilForLocalDate(displayedDate_);
    // Going from 31 January to 1 February rebuilds the table; from 1 to 2 February just another
    // row is selected. The day in displayedDate_ may therefore lag behind, but its year and month
    // match the table.
    if (chosen.year != shown.year || chosen.month != shown.month) {
        calculateMonthlyValues();
        displayedDate_ = chosenDay();
    }
    selectMonthRow(civilForLocalDate(chosenDay()).day - 1);
}

// The day's events and the month do not depend on the slider, so they are not searched for again
// while it is dragged.
void AlmanacPane::timeChanged() {
    calculateInstantValues();
}

void AlmanacPane::tableViewSelectionDidChange() {
    const int row = view_->selectedRow();
    // Nothing is selected, for instance after the selection was cleared; the chosen day stays.
    if (row < 0) return;
    const CivilFields f = civilForLocalDate(chosenDay());
    // The row gives just the day; year and month come from the date picker. The table must
    // therefore already hold the chosen month, which is why dateChanged rebuilds it before
    // selecting.
    const LocalDate day = localDateForCivil(f.year, f.month, row + 1);
    view_->setText(AlmanacField::MoonPhaseSentence, moonPhaseStringForDate(day));
    // Must come before the two calculations, which read the day back from the picker.
    setChosenDay(day);
    calculateDailyValues();
    calculateInstantValues();
}

void AlmanacPane::calculateInstantValues() {
    const LocationRef p = place();
    if (!p) return;
    const LocationClock clock(p);
    const bool use24 = defaults_.boolForKey(QString::fromLatin1(kStripUse24HourClockKey));
    const int n = view_->timeSlider()->value();
    const Instant t = chosenMoment();
    const LocalDate local = clock.localTimeForGMT(t);
    using F = AlmanacField;
    const auto show = [this](AlmanacField field, const QString& text) {
        view_->setText(field, text);
    };

    show(F::LocalTime, weekdayTimeText(local, use24));
    setSliderTime(view_->timeSlider(), weekdayTimeText(local, use24));
    show(F::SiderealTime, almanac::siderealTimeText(localSiderealTime(clock, t)));
    const double a = bodyAltitude(CelestialBody::Sun, clock, t);
    // Refraction lifts a body's apparent place, so it is added to the computed altitude before
    // showing it. The shadow ratio uses the same apparent altitude, since the shadow follows the
    // light as it arrives.
    const double apparent = a + atmosphericRefraction(a);
    show(F::SolarAltitude, almanac::angleText(apparent, 1));
    show(F::ShadowRatio, almanac::shadowRatioText(apparent));
    show(F::SolarAzimuth, almanac::angleText(bodyAzimuth(CelestialBody::Sun, clock, t), 1));
    const double b = bodyAltitude(CelestialBody::Moon, clock, t);
    show(F::LunarAltitude, almanac::angleText(b + atmosphericRefraction(b), 1));
    show(F::LunarAzimuth, almanac::angleText(bodyAzimuth(CelestialBody::Moon, clock, t), 1));
    const double age = moonAge(t);
    // The age is in seconds; a value that is not finite becomes a dash before it reaches the
    // formatter.
    show(F::LunarAge, std::isfinite(age)
                          ? QString::fromStdString(daysHoursMinutesStringForSeconds(age))
                          : QStringLiteral("-"));
    show(F::LunarBrightness, almanac::brightnessText(moonIllumination(clock, t).fraction));

    // At 24:00 the graph is given the chosen day's last second, so it still shows that day. The
    // moment's own local time less a second would not do on the day the clocks go forward:
    // there 24 hours after midnight is already 01:00 of the next day.
    DaylightView* graph = view_->daylightGraph();
    graph->setDate(n == kAlmanacSliderSteps ? startOfDay(chosenDay()).plusSeconds(86399.0) : local);
    graph->setLocation(p);
    MoonView* moon = view_->moonView();
    // The moon view takes the instant itself, while the graph above takes the place's local time.
    moon->setDate(t);
    moon->setLocation(p);
    moon->update();
}

void AlmanacPane::calculateDailyValues() {
    const LocationRef p = place();
    if (!p) return;
    const LocationClock clock(p);
    const LocalDate day = chosenDay();
    using F = AlmanacField;
    using B = CelestialBody;
    using E = AltitudeEvent;
    // One line for each event: the altitude to be crossed and, where there is one, a second field
    // for the angle found with it. That angle is the azimuth for a rise or set and the altitude
    // for a transit.
    const struct {
        AlmanacField field;
        CelestialBody body;
        AltitudeEvent kind;
        double h0;
        std::optional<AlmanacField> companion;
    } rows[] = {
        {F::AstronomicalRise, B::Sun, E::Rise, astronomicalTwilightAltitude, {}},
        {F::AstronomicalSet, B::Sun, E::Set, astronomicalTwilightAltitude, {}},
        {F::NauticalRise, B::Sun, E::Rise, nauticalTwilightAltitude, {}},
        {F::NauticalSet, B::Sun, E::Set, nauticalTwilightAltitude, {}},
        {F::CivilRise, B::Sun, E::Rise, civilTwilightAltitude, {}},
        {F::CivilSet, B::Sun, E::Set, civilTwilightAltitude, {}},
        {F::SolarRise, B::Sun, E::Rise, sunHorizonAltitude, F::SolarRiseAzimuth},
        {F::SolarSet, B::Sun, E::Set, sunHorizonAltitude, F::SolarSetAzimuth},
        {F::LunarRise, B::Moon, E::Rise, moonHorizonAltitude, F::LunarRiseAzimuth},
        {F::LunarSet, B::Moon, E::Set, moonHorizonAltitude, F::LunarSetAzimuth},
        {F::SolarNoon, B::Sun, E::Transit, 0.0, F::SolarNoonAltitude},
        {F::LunarNoon, B::Moon, E::Transit, 0.0, F::LunarNoonAltitude},
    };
    for (const auto& r : rows) {
        // An event that is not found puts a dash in both fields, so no value of the previous day
        // remains. In high latitudes the summer sun may stay above the twilight altitudes all
        // night, and those fields then show dashes.
        const auto found = findAltitudeEvent(r.body, r.kind, clock, day, r.h0);
        view_->setText(r.field, found ? shortTimeText(found->date) : QStringLiteral("-"));
        if (r.companion)
            view_->setText(*r.companion,
                           found ? almanac::angleText(found->angleDeg, 0) : QStringLiteral("-"));
    }
    view_->setText(AlmanacField::DayLength, almanac::dayLengthText(daylightDuration(clock, day)));
}

void AlmanacPane::calculateMonthlyValues() {
    // The phases come first, because each row below looks its icon and sentence up in that list.
    calculateMoonPhaseTable();
    // Emptying the table must not move the chosen day.
    view_->clearMonth();
    // Emptied before the place is checked, so that without a place neither the rows nor the table
    // keep an old month.
    monthRows_.clear();
    const LocationRef p = place();
    if (!p) return;
    const LocationClock clock(p);
    const CivilFields chosen = civilForLocalDate(chosenDay());
    // The loop has no count of days. Day 30 of a 29-day February is read leniently as 1 March, and
    // the changed month ends it.
    for (int d = 1;; ++d) {
        const LocalDate day = localDateForCivil(chosen.year, chosen.month, d);
        if (civilForLocalDate(day).month != chosen.month) break;
        MonthRow row;
        row.date = almanac::monthRowDateText(day);
        row.solarRise =
            eventTime(CelestialBody::Sun, AltitudeEvent::Rise, clock, day, sunHorizonAltitude);
        row.solarSet =
            eventTime(CelestialBody::Sun, AltitudeEvent::Set, clock, day, sunHorizonAltitude);
        row.lunarRise =
            eventTime(CelestialBody::Moon, AltitudeEvent::Rise, clock, day, moonHorizonAltitude);
        row.lunarSet =
            eventTime(CelestialBody::Moon, AltitudeEvent::Set, clock, day, moonHorizonAltitude);
        row.daylight = almanac::dayLengthText(daylightDuration(clock, day));
        row.lunarPhase = moonPhaseImageForDate(day);
        row.lunarPhaseText = moonPhaseStringForDate(day);

        monthRows_.push_back(std::move(row));
    }
    view_->showMonth(monthRows_);
}

void AlmanacPane::calculateMoonPhaseTable() {
    moonPhases_.clear();
    const LocationRef p = place();
    if (!p) return;
    const LocationClock clock(p);
    const CivilFields f = civilForLocalDate(chosenDay());
    // The bounds are midnights at the place, turned into GMT, so the list covers the month as it
    // is lived there.
    const Instant start = clock.gmtForLocalMidnight(localDateForCivil(f.year, f.month, 1));
    // A lenient month 13 is January of the next year.
    const Instant end = clock.gmtForLocalMidnight(localDateForCivil(f.year, f.month + 1, 1));
    // Each phase is kept in local time, so that it lands on the place's own day: one at 23:30 GMT
    // on the 14th belongs to the 15th where clocks are an hour ahead.
    for (const MoonPhaseEvent& e : moonPhasesBetween(start, end))
        moonPhases_.push_back({e.kind, clock.localTimeForGMT(e.instant)});
}

// Principal phases lie about a week apart, so at most one entry matches. Without a match the image
// stays null.
QImage AlmanacPane::moonPhaseImageForDate(LocalDate day) const {
    QImage found;
    for (const PhaseEntry& e : moonPhases_)
        if (sameDay(e.date, day)) found = phaseImage(e.kind);
    return found;
}

QString AlmanacPane::moonPhaseStringForDate(LocalDate day) const {
    QString found;
    // The sentence is made from the entry's date, which has the time of the phase; the day passed
    // in serves for matching.
    for (const PhaseEntry& e : moonPhases_)
        if (sameDay(e.date, day)) found = almanac::phaseSentence(e.kind, e.date);
    return found;
}

} // namespace qv
