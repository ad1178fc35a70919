#pragma once

#include "almanac/AlmanacPaneView.h"
#include "astronomy/MoonPhases.h"
#include "calendar/Instant.h"
#include "palette/PalettePane.h"
#include "palette/PaneView.h"
#include "places/LocationPicker.h"

#include <QImage>
#include <QObject>

#include <vector>

namespace qv {

class Gazetteer;
class UserDefaults;

// The sun and moon almanac of one place for one local day and one moment of it: positions at the
// moment, the day's twilight, rise, set and transit times, a table of the month and the principal
// phase of the day. The values follow the chosen day and moment, never the clock. It computes and
// keeps them; its view shows them.
class AlmanacPane : public QObject, public PalettePane {
    Q_OBJECT
  public:
    using MonthRow = AlmanacMonthRow;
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
    AlmanacPaneView* paneView() const { return view_; }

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

    const std::vector<MonthRow>& monthRows() const { return monthRows_; }
    const std::vector<PhaseEntry>& moonPhases() const { return moonPhases_; }
    LocalDate displayedDate() const { return displayedDate_; }

    // Selects a month row and shows its day; a row the month lacks changes nothing.
    void selectMonthRow(int row);

  private:
    LocationRef place() const;

    Gazetteer& gazetteer_;
    UserDefaults& defaults_;
    PaneView<AlmanacPaneView> view_;
    LocalDate displayedDate_;
    std::vector<MonthRow> monthRows_;
    std::vector<PhaseEntry> moonPhases_;
};

} // namespace qv
