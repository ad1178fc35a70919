#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QDateEdit;
class QLabel;
class QSlider;
class QTableView;

namespace qv {

class AlmanacMonthModel;
class DaylightView;
class Gazetteer;
class LocationPicker;
class MoonView;

// The shown values of the Almanac pane, each in a label of its own.
enum class AlmanacField {
    // The moment.
    LocalTime,
    SiderealTime,
    SolarAltitude,
    SolarAzimuth,
    ShadowRatio,
    LunarAltitude,
    LunarAzimuth,
    LunarAge,
    LunarBrightness,
    // The sun's day.
    AstronomicalRise,
    NauticalRise,
    CivilRise,
    SolarRise,
    SolarRiseAzimuth,
    SolarNoon,
    SolarNoonAltitude,
    SolarSet,
    SolarSetAzimuth,
    CivilSet,
    NauticalSet,
    AstronomicalSet,
    DayLength,
    // The moon's day.
    LunarRise,
    LunarRiseAzimuth,
    LunarNoon,
    LunarNoonAltitude,
    LunarSet,
    LunarSetAzimuth,
    // The principal phase of the chosen day, empty on other days.
    MoonPhaseSentence,
};
inline constexpr int kAlmanacFieldCount = int(AlmanacField::MoonPhaseSentence) + 1;

// The time slider's five-minute steps in a day; the last, 288, is 24:00.
inline constexpr int kAlmanacSliderSteps = 288;

// The object name of a field's label ("solarRise", "moonPhaseStringLabel", …).
const char* almanacFieldName(AlmanacField field);

// One row of the month table.
struct AlmanacMonthRow {
    QString date, solarRise, solarSet, lunarRise, lunarSet, daylight;
    QImage lunarPhase;      // null on a day without a principal phase
    QString lunarPhaseText; // what the icon says, empty without a principal phase
};

// The Almanac pane's page: the place and date pickers, the time slider, the daylight graph, the
// moment's and the day's values, the moon's picture and the month table. It shows what it is
// given and computes nothing.
class AlmanacPaneView : public QWidget {
    Q_OBJECT
  public:
    explicit AlmanacPaneView(Gazetteer& gazetteer, QWidget* parent = nullptr);

    LocationPicker* locationPicker() const { return locationPicker_; }
    QDateEdit* datePicker() const { return datePicker_; }
    QSlider* timeSlider() const { return timeSlider_; }
    DaylightView* daylightGraph() const { return daylightGraph_; }
    MoonView* moonView() const { return moonView_; }
    QTableView* monthTable() const { return monthTable_; }

    QString text(AlmanacField field) const;
    void setText(AlmanacField field, const QString& text);

    // Empties the month table; the selection goes quietly, so the chosen day does not move.
    void clearMonth();
    // Adds the rows to the month table and fits its columns to them.
    void showMonth(const std::vector<AlmanacMonthRow>& rows);
    // The selected month row, or -1.
    int selectedRow() const;
    // Selects the row without telling anyone and brings it in sight; false when there is no
    // such row.
    bool selectRowQuietly(int row);
    // Centres the selected row once the window has been shown and laid out: before that the
    // table has no height to scroll in.
    void centreSelectedRowLater();

  private:
    QLabel* addField(AlmanacField field);

    LocationPicker* locationPicker_;
    QDateEdit* datePicker_;
    QSlider* timeSlider_;
    DaylightView* daylightGraph_;
    MoonView* moonView_;
    AlmanacMonthModel* monthModel_;
    QTableView* monthTable_;
    std::array<QLabel*, kAlmanacFieldCount> fields_{};
};

} // namespace qv
