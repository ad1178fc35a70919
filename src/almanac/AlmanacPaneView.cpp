/*
 * Builds the Almanac page and gives the pane a small set of calls to fill it. The constructor
 * creates one label for each field through addField, which also enters it in the array that text
 * and setText index, so both work from then on. The month table is emptied, filled and selected
 * through calls of its own. Emptying and selecting keep the selection model silent, so a caller
 * that wants the newly selected day shown has to run its own handler afterwards.
 */
#include "almanac/AlmanacPaneView.h"

#include "almanac/AlmanacMonthModel.h"
#include "almanac/MoonView.h"
#include "almanac/ValueLabel.h"
#include "palette/DaylightView.h"
#include "palette/PaneControls.h"
#include "places/LocationPicker.h"
#include "places/SearchFieldKeys.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>
#include <optional>

namespace qv {

namespace {

// In the order of AlmanacField.
constexpr const char* kFieldNames[] = {"localTime",
                                       "siderealTime",
                                       "solarAltitude",
                                       "solarAzimuth",
                                       "shadowRatio",
                                       "lunarAltitude",
                                       "lunarAzimuth",
                                       "lunarAge",
                                       "lunarBrightness",
                                       "astronomicalRise",
                                       "nauticalRise",
                                       "civilRise",
                                       "solarRise",
                                       "solarRiseAzimuth",
                                       "solarNoon",
                                       "solarNoonAltitude",
                                       "solarSet",
                                       "solarSetAzimuth",
                                       "civilSet",
                                       "nauticalSet",
                                       "astronomicalSet",
                                       "dayLength",
                                       "lunarRise",
                                       "lunarRiseAzimuth",
                                       "lunarNoon",
                                       "lunarNoonAltitude",
                                       "lunarSet",
                                       "lunarSetAzimuth",
                                       "moonPhaseStringLabel"};
// Catches a field added without a name or the reverse, but not two names in the wrong order.
static_assert(std::size(kFieldNames) == kAlmanacFieldCount);

} // namespace

const char* almanacFieldName(AlmanacField field) {
    return kFieldNames[int(field)];
}

// The widgets are children of the page and are deleted with it. All 29 fields have to be placed
// below: 9 for the moment, 13 for the sun's day, 6 for the moon's and the phase sentence.
AlmanacPaneView::AlmanacPaneView(Gazetteer& gazetteer, QWidget* parent)
    : QWidget(parent), locationPicker_(new LocationPicker(gazetteer, this)),
      datePicker_(new PaneDateEdit(this)), timeSlider_(new TimeSlider(this)),
      daylightGraph_(new DaylightView(gazetteer, this)), moonView_(new MoonView(gazetteer, this)),
      monthModel_(new AlmanacMonthModel({tr("Date"), tr("Sunrise"), tr("Sunset"), tr("Moonrise"),
                                         tr("Moonset"), tr("Daylight"), tr("Phase")},
                                        this)),
      monthTable_(new QTableView(this)) {
    setObjectName(QStringLiteral("Almanac"));
    locationPicker_->setObjectName(QStringLiteral("locationPicker"));
    datePicker_->setObjectName(QStringLiteral("datePicker"));
    datePicker_->setCalendarPopup(true);
    // In UTC the date stands for a plain civil day, and the computer's own time zone has no part
    // in it.
    datePicker_->setTimeSpec(Qt::UTC);
    timeSlider_->setObjectName(QStringLiteral("timeSlider"));
    timeSlider_->setRange(0, kAlmanacSliderSteps);
    // 144 steps of five minutes, twelve hours after midnight.
    timeSlider_->setValue(kAlmanacSliderSteps / 2);
    timeSlider_->setTickInterval(12); // an hour
    timeSlider_->setTickPosition(QSlider::TicksBelow);
    daylightGraph_->setMinimumHeight(20);
    moonView_->setFixedSize(128, 128);

    monthTable_->setObjectName(QStringLiteral("monthTable"));
    // This gives the table the selection model that the pane connects to after construction.
    // Setting a model again later would put a new one in its place, and the pane would no longer
    // hear of selections.
    monthTable_->setModel(monthModel_);
    // selectedRow asks for rows selected across all columns, so a click has to select the whole
    // row, and one row at a time.
    monthTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    monthTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    monthTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    monthTable_->verticalHeader()->hide();
    // The row height follows the font, with 6 pixels to spare, so larger text is not cut off.
    monthTable_->verticalHeader()->setDefaultSectionSize(monthTable_->fontMetrics().height() + 6);
    // The columns fit their texts and the phase takes the rest, for every month shown (sizing
    // them once to the contents after a change of month left the last one at its icon's width).
    QHeaderView* header = monthTable_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setStretchLastSection(true);
    monthTable_->setShowGrid(false);
    monthTable_->setIconSize(QSize(16, 16));
    takeOneTabStop(monthTable_);

    nameControl(datePicker_, tr("Date"), tr("The day the almanac shows"));
    nameControl(timeSlider_, tr("Time of day"),
                tr("The moment of the day at the place, in five-minute steps"));
    nameControl(monthTable_, tr("Month"),
                tr("Sunrise, sunset, moonrise, moonset, daylight and phase for each day"));

    using F = AlmanacField;
    // The moment: position of sun and moon, times, moon age and light.
    auto* moment = new QFormLayout;
    const struct {
        const char* label;
        AlmanacField field;
    } momentRows[] = {
        {"Local time:", F::LocalTime},         {"Sidereal time:", F::SiderealTime},
        {"Sun altitude:", F::SolarAltitude},   {"Sun azimuth:", F::SolarAzimuth},
        {"Shadow ratio:", F::ShadowRatio},     {"Moon altitude:", F::LunarAltitude},
        {"Moon azimuth:", F::LunarAzimuth},    {"Moon age:", F::LunarAge},
        {"Illumination:", F::LunarBrightness},
    };
    for (const auto& r : momentRows)
        moment->addRow(tr(r.label), addField(r.field));

    // The day: each event with its time and, where it has one, its azimuth or altitude; the
    // sun's beside the moment's values, the moon's under the moon.
    struct DayEvent {
        const char* label;
        AlmanacField time;
        std::optional<AlmanacField> companion;
    };
    // Makes a grid with the label in column 0, the time in column 1 and the angle, if there is
    // one, in column 2. The grid has no parent yet; adding it to an outer layout hands over its
    // ownership.
    const auto eventGrid = [&](std::initializer_list<DayEvent> events) {
        auto* grid = new QGridLayout;
        grid->setVerticalSpacing(2);
        int line = 0;
        for (const DayEvent& e : events) {
            grid->addWidget(new QLabel(tr(e.label) + u':', this), line, 0);
            grid->addWidget(addField(e.time), line, 1);
            // An event without an angle leaves its cell empty, so the times and angles of the
            // other lines stay aligned.
            if (e.companion) grid->addWidget(addField(*e.companion), line, 2);
            ++line;
        }
        // The empty fourth column takes the spare width and keeps the values close to their
        // labels.
        grid->setColumnStretch(3, 1);
        return grid;
    };
    // The lines follow the sun's course from the first twilight to the last, with the length of
    // daylight at the end.
    QGridLayout* sunDay = eventGrid({
        {"Astronomical twilight begins", F::AstronomicalRise, {}},
        {"Nautical twilight begins", F::NauticalRise, {}},
        {"Civil twilight begins", F::CivilRise, {}},
        {"Sunrise", F::SolarRise, F::SolarRiseAzimuth},
        {"Sun transit", F::SolarNoon, F::SolarNoonAltitude},
        {"Sunset", F::SolarSet, F::SolarSetAzimuth},
        {"Civil twilight ends", F::CivilSet, {}},
        {"Nautical twilight ends", F::NauticalSet, {}},
        {"Astronomical twilight ends", F::AstronomicalSet, {}},
        {"Length of daylight", F::DayLength, {}},
    });
    QGridLayout* moonDay = eventGrid({
        {"Moonrise", F::LunarRise, F::LunarRiseAzimuth},
        {"Moon transit", F::LunarNoon, F::LunarNoonAltitude},
        {"Moonset", F::LunarSet, F::LunarSetAzimuth},
    });

    auto* controls = new QHBoxLayout;
    controls->addWidget(locationPicker_, 1);
    controls->addWidget(datePicker_);
    moment->setVerticalSpacing(2);
    auto* moon = new QVBoxLayout;
    moon->addWidget(moonView_, 0, Qt::AlignHCenter);
    moon->addLayout(moonDay);
    // Takes the spare height, so the picture and the moon's events stay together at the top beside
    // the longer sun column.
    moon->addStretch();
    auto* values = new QHBoxLayout;
    values->addLayout(moment);
    values->addSpacing(12);
    values->addLayout(sunDay);
    values->addSpacing(12);
    values->addLayout(moon);
    // Being given the page, this layout is installed on it, and the nested layouts come under its
    // ownership as they are added.
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addLayout(controls);
    layout->addWidget(timeSlider_);
    layout->addWidget(daylightGraph_);
    layout->addLayout(values);
    layout->addWidget(addField(F::MoonPhaseSentence));
    // The table alone has a stretch factor, so it gains the height when the window grows.
    layout->addWidget(monthTable_, 1);

    // The Tab key goes from top to bottom as the controls are laid out, entering the location
    // picker at its button.
    setTabChain({locationPicker_->popUpButton(), datePicker_, timeSlider_, monthTable_});
}

// Call once for each field: a second label for the same field would take over the array entry, and
// the first would stay on the page without being updated. The dash shows until the first value
// arrives.
QLabel* AlmanacPaneView::addField(AlmanacField field) {
    auto* label = new ValueLabel(QStringLiteral("-"), this);
    label->setObjectName(QString::fromLatin1(almanacFieldName(field)));
    fields_[int(field)] = label;
    return label;
}

QString AlmanacPaneView::text(AlmanacField field) const {
    return fields_[int(field)]->text();
}

// The entry is used unchecked, so the field must already have its label.
void AlmanacPaneView::setText(AlmanacField field, const QString& text) {
    fields_[int(field)]->setText(text);
}

void AlmanacPaneView::clearMonth() {
    // Just the selection model is silenced. The month model still announces the removed rows,
    // which the table needs to stay in step with it.
    const QSignalBlocker quiet(monthTable_->selectionModel());
    monthModel_->clear();
}

// Meant to follow clearMonth. Replacing rows while one is selected would let the lost selection be
// signalled from here.
void AlmanacPaneView::showMonth(const std::vector<AlmanacMonthRow>& rows) {
    monthModel_->setRows(rows);
}

int AlmanacPaneView::selectedRow() const {
    const QModelIndexList rows = monthTable_->selectionModel()->selectedRows();
    // Single selection means that the first entry is the only one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool AlmanacPaneView::selectRowQuietly(int row) {
    // Row 30 exists in a month of 31 days; in one of 30 days it is refused and the selection stays
    // as it was.
    if (row < 0 || row >= monthModel_->rowCount()) return false;
    {
        // Through the selection model, not the table's own selectRow: that finds no column to
        // start from in a shown right-to-left table, and selects nothing. The chosen day is in
        // sight, also after a change of month through the date picker.
        const QSignalBlocker quiet(monthTable_->selectionModel());
        selectListRow(monthTable_, row);
    }
    // The table repaints its selection on the same signals that were blocked above, so without
    // this the old row could stay highlighted.
    monthTable_->viewport()->update();
    // True also when the row was selected before, so the caller still refreshes the day's values.
    return true;
}

void AlmanacPaneView::centreSelectedRowLater() {
    // A zero timer fires once control is back in the event loop. The row is looked up then, not
    // now, so a selection changed in between is respected. With the table as context the call is
    // dropped if the table is gone.
    QTimer::singleShot(0, monthTable_, [this] {
        if (const int row = selectedRow(); row >= 0)
            monthTable_->scrollTo(monthModel_->index(row, 0), QAbstractItemView::PositionAtCenter);
    });
}

} // namespace qv
