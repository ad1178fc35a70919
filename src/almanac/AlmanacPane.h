#pragma once

#include "astronomy/MoonPhases.h"
#include "calendar/Instant.h"
#include "palette/PalettePane.h"
#include "palette/PaneView.h"
#include "places/LocationPicker.h"

#include <QHash>
#include <QImage>
#include <QObject>

#include <vector>

class QDateEdit;
class QLabel;
class QSlider;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace qv {

class DaylightView;
class Gazetteer;
class MoonView;
class UserDefaults;

// The sun and moon almanac of one place for one local day and one moment of it: positions at the
// moment, the day's twilight, rise, set and transit times, a table of the month and the principal
// phase of the day. The values follow the chosen day and moment, never the clock.
class AlmanacPane : public QObject, public PalettePane {
    Q_OBJECT
  public:
    // One row of the month table.
    struct MonthRow {
        QString date, solarRise, solarSet, lunarRise, lunarSet, daylight;
        QImage lunarPhase; // null on a day without a principal phase
    };
    // One principal phase of the chosen month.
    struct PhaseEntry {
        MoonPhaseKind kind;
        LocalDate date; // the place's wall-clock time of the phase
    };

    AlmanacPane(Gazetteer& gazetteer, UserDefaults& defaults);
    explicit AlmanacPane(Gazetteer& gazetteer);
    ~AlmanacPane() override;

    // The pane's view; the palette takes it over when the view is put in its box.
    QWidget* view() const { return view_; }

    // The default place in the picker when it has none.
    void setUp();

    void preparePane() override;
    void disposePane() override;
    void storePane() override;
    void paletteDidSelectPane(QWidget* shownView) override;
    void locationPickerSelectionDidChange();

    void dateChanged();
    void timeChanged();
    void tableViewSelectionDidChange();

    void calculateInstantValues();
    void calculateDailyValues();
    void calculateMonthlyValues();
    void calculateMoonPhaseTable();
    QImage moonPhaseImageForDate(LocalDate day) const;
    // Empty when no principal phase falls on the day.
    QString moonPhaseStringForDate(LocalDate day) const;

    // The chosen day: the date picker's GMT day at 00:00, read as a local day at the place.
    LocalDate chosenDay() const;
    void setChosenDay(LocalDate day);
    // The chosen moment: the place's local midnight of the chosen day plus n five-minute steps.
    Instant chosenMoment() const;

    // A shown text by its field name ("solarRise", "localTime", "moonPhaseStringLabel", …).
    QString text(const char* field) const;
    const std::vector<MonthRow>& monthRows() const { return monthRows_; }
    const std::vector<PhaseEntry>& moonPhases() const { return moonPhases_; }
    LocalDate displayedDate() const { return displayedDate_; }

    LocationPicker* locationPicker() const { return locationPicker_; }
    QDateEdit* datePicker() const { return datePicker_; }
    QSlider* timeSlider() const { return timeSlider_; }
    DaylightView* daylightGraph() const { return daylightGraph_; }
    MoonView* moonView() const { return moonView_; }
    QTableView* monthTable() const { return monthTable_; }
    // The selected month row, or -1.
    int selectedRow() const;
    void selectMonthRow(int row);

  private:
    QLabel* addField(const char* name);
    void setField(const char* name, const QString& text);
    LocationRef place() const;

    Gazetteer& gazetteer_;
    UserDefaults& defaults_;
    PaneView<> view_;
    LocationPicker* locationPicker_;
    QDateEdit* datePicker_;
    QSlider* timeSlider_;
    DaylightView* daylightGraph_;
    MoonView* moonView_;
    LocalDate displayedDate_;
    QStandardItemModel* monthModel_;
    QTableView* monthTable_;
    std::vector<MonthRow> monthRows_;
    std::vector<PhaseEntry> moonPhases_;
    QHash<QByteArray, QLabel*> fields_;
};

} // namespace qv
