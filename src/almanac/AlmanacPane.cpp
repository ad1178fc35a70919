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

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

constexpr int kSliderSteps = 288; // five-minute steps in a day; 288 is 24:00
constexpr double kStepSeconds = 300.0;

// The columns of the month table, in the order shown.
const char* const kMonthColumns[] = {"Date",     "SolarRise", "SolarSet",  "LunarRise",
                                     "LunarSet", "Daylight",  "LunarPhase"};

QString eventTime(CelestialBody body, AltitudeEvent kind, const PlaceClock& place, LocalDate day,
                  double h0) {
    const auto found = findAltitudeEvent(body, kind, place, day, h0);
    return found ? shortTimeText(found->date) : QStringLiteral("-");
}

QImage phaseImage(MoonPhaseKind kind) {
    // Loaded once per kind; a missing file gives a null image, which leaves the key absent.
    static QImage images[4];
    static bool loaded[4] = {};
    const int i = int(kind) & 3;
    if (!loaded[i]) {
        images[i] = QImage(paths::resourcePath(almanac::phaseImageName(kind) + ".png"));
        loaded[i] = true;
    }
    return images[i];
}

bool sameDay(LocalDate a, LocalDate b) {
    const CivilFields x = civilForLocalDate(a), y = civilForLocalDate(b);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

} // namespace

AlmanacPane::AlmanacPane(Gazetteer& gazetteer) : AlmanacPane(gazetteer, UserDefaults::standard()) {}

AlmanacPane::AlmanacPane(Gazetteer& gazetteer, UserDefaults& defaults)
    : gazetteer_(gazetteer), defaults_(defaults), view_(new QWidget),
      locationPicker_(new LocationPicker(gazetteer, view_)), datePicker_(new PaneDateEdit(view_)),
      timeSlider_(new QSlider(Qt::Horizontal, view_)),
      daylightGraph_(new DaylightView(gazetteer_, view_)),
      moonView_(new MoonView(gazetteer_, view_)), monthModel_(new QStandardItemModel(0, 7, this)),
      monthTable_(new QTableView(view_)) {
    view_->setObjectName(QStringLiteral("Almanac"));
    locationPicker_->setObjectName(QStringLiteral("locationPicker"));
    connect(locationPicker_, &LocationPicker::selectionChanged, this,
            &AlmanacPane::locationPickerSelectionDidChange);
    datePicker_->setObjectName(QStringLiteral("datePicker"));
    datePicker_->setCalendarPopup(true);
    datePicker_->setTimeSpec(Qt::UTC);
    timeSlider_->setObjectName(QStringLiteral("timeSlider"));
    timeSlider_->setRange(0, kSliderSteps);
    timeSlider_->setValue(kSliderSteps / 2);
    timeSlider_->setTickInterval(12); // an hour
    timeSlider_->setTickPosition(QSlider::TicksBelow);
    daylightGraph_->setMinimumHeight(20);
    moonView_->setFixedSize(128, 128);

    QStringList headers = {tr("Date"),    tr("Sunrise"),  tr("Sunset"), tr("Moonrise"),
                           tr("Moonset"), tr("Daylight"), tr("Phase")};
    monthModel_->setHorizontalHeaderLabels(headers);
    monthTable_->setObjectName(QStringLiteral("monthTable"));
    monthTable_->setModel(monthModel_);
    monthTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    monthTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    monthTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    monthTable_->verticalHeader()->hide();
    monthTable_->verticalHeader()->setDefaultSectionSize(monthTable_->fontMetrics().height() + 6);
    monthTable_->horizontalHeader()->setStretchLastSection(true);
    monthTable_->setShowGrid(false);
    monthTable_->setIconSize(QSize(16, 16));
    takeOneTabStop(monthTable_);

    nameControl(datePicker_, tr("Date"), tr("The day the almanac shows"));
    nameControl(timeSlider_, tr("Time of day"),
                tr("The moment of the day at the place, in five-minute steps"));
    nameControl(monthTable_, tr("Month"),
                tr("Sunrise, sunset, moonrise, moonset, daylight and phase for each day"));

    // The moment: position of sun and moon, times, moon age and light.
    auto* moment = new QFormLayout;
    const auto row = [&](QFormLayout* form, const QString& label, const char* name) {
        form->addRow(label, addField(name));
    };
    row(moment, tr("Local time:"), "localTime");
    row(moment, tr("Sidereal time:"), "siderealTime");
    row(moment, tr("Sun altitude:"), "solarAltitude");
    row(moment, tr("Sun azimuth:"), "solarAzimuth");
    row(moment, tr("Shadow ratio:"), "shadowRatio");
    row(moment, tr("Moon altitude:"), "lunarAltitude");
    row(moment, tr("Moon azimuth:"), "lunarAzimuth");
    row(moment, tr("Moon age:"), "lunarAge");
    row(moment, tr("Illumination:"), "lunarBrightness");

    // The day: each event with its time and, where it has one, its azimuth or altitude; the
    // sun's beside the moment's values, the moon's under the moon.
    struct DayEvent {
        const char* label;
        const char* time;
        const char* companion;
    };
    const auto eventGrid = [&](std::initializer_list<DayEvent> events) {
        auto* grid = new QGridLayout;
        grid->setVerticalSpacing(2);
        int line = 0;
        for (const DayEvent& e : events) {
            grid->addWidget(new QLabel(tr(e.label) + u':', view_), line, 0);
            grid->addWidget(addField(e.time), line, 1);
            if (e.companion) grid->addWidget(addField(e.companion), line, 2);
            ++line;
        }
        grid->setColumnStretch(3, 1);
        return grid;
    };
    QGridLayout* sunDay = eventGrid({
        {"Astronomical twilight begins", "astronomicalRise", nullptr},
        {"Nautical twilight begins", "nauticalRise", nullptr},
        {"Civil twilight begins", "civilRise", nullptr},
        {"Sunrise", "solarRise", "solarRiseAzimuth"},
        {"Sun transit", "solarNoon", "solarNoonAltitude"},
        {"Sunset", "solarSet", "solarSetAzimuth"},
        {"Civil twilight ends", "civilSet", nullptr},
        {"Nautical twilight ends", "nauticalSet", nullptr},
        {"Astronomical twilight ends", "astronomicalSet", nullptr},
        {"Length of daylight", "dayLength", nullptr},
    });
    QGridLayout* moonDay = eventGrid({
        {"Moonrise", "lunarRise", "lunarRiseAzimuth"},
        {"Moon transit", "lunarNoon", "lunarNoonAltitude"},
        {"Moonset", "lunarSet", "lunarSetAzimuth"},
    });

    auto* controls = new QHBoxLayout;
    controls->addWidget(locationPicker_, 1);
    controls->addWidget(datePicker_);
    moment->setVerticalSpacing(2);
    auto* moon = new QVBoxLayout;
    moon->addWidget(moonView_, 0, Qt::AlignHCenter);
    moon->addLayout(moonDay);
    moon->addStretch();
    auto* values = new QHBoxLayout;
    values->addLayout(moment);
    values->addSpacing(12);
    values->addLayout(sunDay);
    values->addSpacing(12);
    values->addLayout(moon);
    auto* layout = new QVBoxLayout(view_);
    layout->setSpacing(4);
    layout->addLayout(controls);
    layout->addWidget(timeSlider_);
    layout->addWidget(daylightGraph_);
    layout->addLayout(values);
    layout->addWidget(addField("moonPhaseStringLabel"));
    layout->addWidget(monthTable_, 1);

    setTabChain({locationPicker_->popUpButton(), datePicker_, timeSlider_, monthTable_});

    connect(datePicker_, &QDateEdit::dateChanged, this, [this] { dateChanged(); });
    connect(timeSlider_, &QSlider::valueChanged, this, [this] { timeChanged(); });
    // The 24-hour option shows at once, not at the next recalculation.
    connect(&defaults_, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(kStripUse24HourClockKey)) calculateInstantValues();
    });
    connect(monthTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
}

AlmanacPane::~AlmanacPane() = default;

QLabel* AlmanacPane::addField(const char* name) {
    auto* label = new QLabel(QStringLiteral("-"), view_);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fields_.insert(QByteArray(name), label);
    return label;
}

void AlmanacPane::setField(const char* name, const QString& text) {
    if (QLabel* label = fields_.value(QByteArray(name))) label->setText(text);
}

QString AlmanacPane::text(const char* field) const {
    const QLabel* label = fields_.value(QByteArray(field));
    return label ? label->text() : QString();
}

LocationRef AlmanacPane::place() const {
    return locationPicker_->location();
}

void AlmanacPane::setUp() {
    if (!locationPicker_->location())
        locationPicker_->setLocation(GeoLocation::create(&gazetteer_));
}

LocalDate AlmanacPane::chosenDay() const {
    const QDate d = datePicker_->date();
    return localDateForCivil(d.year(), d.month(), d.day());
}

void AlmanacPane::setChosenDay(LocalDate day) {
    // Set as the program, not the user: no action is sent.
    const QSignalBlocker quiet(datePicker_);
    const CivilFields f = civilForLocalDate(day);
    datePicker_->setDate(QDate(f.year, f.month, f.day));
}

Instant AlmanacPane::chosenMoment() const {
    const LocationRef p = place();
    if (!p) return instantOnGmtWallClock(chosenDay()); // with no place the day is read in GMT
    return LocationClock(p)
        .gmtForLocalMidnight(chosenDay())
        .plusSeconds(timeSlider_->value() * kStepSeconds);
}

int AlmanacPane::selectedRow() const {
    const QModelIndexList rows = monthTable_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void AlmanacPane::selectMonthRow(int row) {
    if (row < 0 || row >= monthModel_->rowCount()) return;
    {
        // Quietly, then once by hand: the table tells nothing when the index stays the same.
        const QSignalBlocker quiet(monthTable_->selectionModel());
        monthTable_->selectRow(row);
    }
    // The chosen day is in sight, also after a change of month through the date picker.
    monthTable_->scrollTo(monthModel_->index(row, 0));
    monthTable_->viewport()->update();
    tableViewSelectionDidChange();
}

void AlmanacPane::preparePane() {
    datePicker_->setTimeSpec(Qt::UTC);
    // Today by the GMT calendar: the place is not chosen yet.
    setChosenDay(gmtWallClock(now()));
    locationPicker_->setLocation(gazetteer_.locationForKey(
        defaults_.stringForKey(QString::fromLatin1(kAlmanacLocationKey))));
    calculateMonthlyValues();
    const int d = civilForLocalDate(chosenDay()).day;
    selectMonthRow(d - 1);
    monthTable_->scrollTo(monthModel_->index(d - 1, 0));
    // Once more when the window has been shown and laid out: before that the table has no
    // height to scroll in.
    QTimer::singleShot(0, monthTable_, [this] {
        if (const int row = selectedRow(); row >= 0)
            monthTable_->scrollTo(monthModel_->index(row, 0), QAbstractItemView::PositionAtCenter);
    });
    displayedDate_ = chosenDay();
}

void AlmanacPane::disposePane() {
    storePane();
}

void AlmanacPane::storePane() {
    if (const LocationRef p = place())
        defaults_.setObject(QString::fromLatin1(kAlmanacLocationKey), p->key());
}

void AlmanacPane::paletteDidSelectPane(QWidget*) {
    monthTable_->setFocus();
}

void AlmanacPane::locationPickerSelectionDidChange() {
    const int d = civilForLocalDate(chosenDay()).day;
    calculateMonthlyValues();
    selectMonthRow(d - 1);
}

void AlmanacPane::dateChanged() {
    const CivilFields chosen = civilForLocalDate(chosenDay());
    const CivilFields shown = civilForLocalDate(displayedDate_);
    if (chosen.year != shown.year || chosen.month != shown.month) {
        calculateMonthlyValues();
        displayedDate_ = chosenDay();
    }
    selectMonthRow(civilForLocalDate(chosenDay()).day - 1);
}

void AlmanacPane::timeChanged() {
    calculateInstantValues();
}

void AlmanacPane::tableViewSelectionDidChange() {
    const int row = selectedRow();
    if (row < 0) return;
    const CivilFields f = civilForLocalDate(chosenDay());
    const LocalDate day = localDateForCivil(f.year, f.month, row + 1);
    setField("moonPhaseStringLabel", moonPhaseStringForDate(day));
    setChosenDay(day);
    calculateDailyValues();
    calculateInstantValues();
}

void AlmanacPane::calculateInstantValues() {
    const LocationRef p = place();
    if (!p) return;
    const LocationClock clock(p);
    const bool use24 = defaults_.boolForKey(QString::fromLatin1(kStripUse24HourClockKey));
    const int n = timeSlider_->value();
    const Instant t = chosenMoment();
    const LocalDate local = clock.localTimeForGMT(t);

    setField("localTime", weekdayTimeText(local, use24));
    setField("siderealTime", almanac::siderealTimeText(localSiderealTime(clock, t)));
    const double a = bodyAltitude(CelestialBody::Sun, clock, t);
    const double apparent = a + atmosphericRefraction(a);
    setField("solarAltitude", almanac::angleText(apparent, 1));
    setField("shadowRatio", almanac::shadowRatioText(apparent));
    setField("solarAzimuth", almanac::angleText(bodyAzimuth(CelestialBody::Sun, clock, t), 1));
    const double b = bodyAltitude(CelestialBody::Moon, clock, t);
    setField("lunarAltitude", almanac::angleText(b + atmosphericRefraction(b), 1));
    setField("lunarAzimuth", almanac::angleText(bodyAzimuth(CelestialBody::Moon, clock, t), 1));
    const double age = moonAge(t);
    setField("lunarAge", std::isfinite(age)
                             ? QString::fromStdString(daysHoursMinutesStringForSeconds(age))
                             : QStringLiteral("-"));
    setField("lunarBrightness", almanac::brightnessText(moonIllumination(clock, t).fraction));

    // At 24:00 the graph is given the chosen day's last second, so it still shows that day. The
    // moment's own local time less a second would not do on the day the clocks go forward:
    // there 24 hours after midnight is already 01:00 of the next day.
    daylightGraph_->setDate(n == kSliderSteps ? startOfDay(chosenDay()).plusSeconds(86399.0)
                                              : local);
    daylightGraph_->setLocation(p);
    moonView_->setDate(t);
    moonView_->setLocation(p);
    moonView_->update();
}

void AlmanacPane::calculateDailyValues() {
    const LocationRef p = place();
    if (!p) return;
    const LocationClock clock(p);
    const LocalDate day = chosenDay();
    const struct {
        const char* field;
        CelestialBody body;
        AltitudeEvent kind;
        double h0;
        const char* companion;
    } rows[] = {
        {"astronomicalRise", CelestialBody::Sun, AltitudeEvent::Rise, astronomicalTwilightAltitude,
         nullptr},
        {"astronomicalSet", CelestialBody::Sun, AltitudeEvent::Set, astronomicalTwilightAltitude,
         nullptr},
        {"nauticalRise", CelestialBody::Sun, AltitudeEvent::Rise, nauticalTwilightAltitude,
         nullptr},
        {"nauticalSet", CelestialBody::Sun, AltitudeEvent::Set, nauticalTwilightAltitude, nullptr},
        {"civilRise", CelestialBody::Sun, AltitudeEvent::Rise, civilTwilightAltitude, nullptr},
        {"civilSet", CelestialBody::Sun, AltitudeEvent::Set, civilTwilightAltitude, nullptr},
        {"solarRise", CelestialBody::Sun, AltitudeEvent::Rise, sunHorizonAltitude,
         "solarRiseAzimuth"},
        {"solarSet", CelestialBody::Sun, AltitudeEvent::Set, sunHorizonAltitude, "solarSetAzimuth"},
        {"lunarRise", CelestialBody::Moon, AltitudeEvent::Rise, moonHorizonAltitude,
         "lunarRiseAzimuth"},
        {"lunarSet", CelestialBody::Moon, AltitudeEvent::Set, moonHorizonAltitude,
         "lunarSetAzimuth"},
        {"solarNoon", CelestialBody::Sun, AltitudeEvent::Transit, 0.0, "solarNoonAltitude"},
        {"lunarNoon", CelestialBody::Moon, AltitudeEvent::Transit, 0.0, "lunarNoonAltitude"},
    };
    for (const auto& r : rows) {
        const auto found = findAltitudeEvent(r.body, r.kind, clock, day, r.h0);
        setField(r.field, found ? shortTimeText(found->date) : QStringLiteral("-"));
        if (r.companion)
            setField(r.companion,
                     found ? almanac::angleText(found->angleDeg, 0) : QStringLiteral("-"));
    }
    setField("dayLength", almanac::dayLengthText(daylightDuration(clock, day)));
}

void AlmanacPane::calculateMonthlyValues() {
    calculateMoonPhaseTable();
    // Emptying the table must not move the chosen day: the selection goes quietly.
    {
        const QSignalBlocker quiet(monthTable_->selectionModel());
        monthModel_->removeRows(0, monthModel_->rowCount());
    }
    monthRows_.clear();
    const LocationRef p = place();
    if (!p) return;
    const LocationClock clock(p);
    const CivilFields chosen = civilForLocalDate(chosenDay());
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

        QList<QStandardItem*> items;
        for (const QString& text :
             {row.date, row.solarRise, row.solarSet, row.lunarRise, row.lunarSet, row.daylight}) {
            auto* item = new QStandardItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            items.append(item);
        }
        auto* phase = new QStandardItem;
        // As an icon, so the table draws it at its icon size.
        if (!row.lunarPhase.isNull())
            phase->setData(QIcon(QPixmap::fromImage(row.lunarPhase)), Qt::DecorationRole);
        items.append(phase);
        monthModel_->appendRow(items);
        monthRows_.push_back(std::move(row));
    }
    monthTable_->resizeColumnsToContents();
}

void AlmanacPane::calculateMoonPhaseTable() {
    moonPhases_.clear();
    const LocationRef p = place();
    if (!p) return;
    const LocationClock clock(p);
    const CivilFields f = civilForLocalDate(chosenDay());
    const Instant start = clock.gmtForLocalMidnight(localDateForCivil(f.year, f.month, 1));
    // A lenient month 13 is January of the next year.
    const Instant end = clock.gmtForLocalMidnight(localDateForCivil(f.year, f.month + 1, 1));
    for (const MoonPhaseEvent& e : moonPhasesBetween(start, end))
        moonPhases_.push_back({e.kind, clock.localTimeForGMT(e.instant)});
}

QImage AlmanacPane::moonPhaseImageForDate(LocalDate day) const {
    QImage found;
    for (const PhaseEntry& e : moonPhases_)
        if (sameDay(e.date, day)) found = phaseImage(e.kind);
    return found;
}

QString AlmanacPane::moonPhaseStringForDate(LocalDate day) const {
    QString found;
    for (const PhaseEntry& e : moonPhases_)
        if (sameDay(e.date, day)) found = almanac::phaseSentence(e.kind, e.date);
    return found;
}

} // namespace qv
