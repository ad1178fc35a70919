#pragma once

#include "calendar/Instant.h"
#include "palette/AddPlaceSheet.h"
#include "palette/PalettePane.h"
#include "palette/PaneView.h"
#include "places/LocationPicker.h"

#include <QObject>

#include <array>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSortFilterProxyModel;
class QTableView;
class QWidget;

namespace qv {

class DaylightView;
class Gazetteer;
class ScheduleRowsModel;
class UserDefaults;
class WriteSoon;

// Compares one moment across places: a master place, a day and a time of day there, and the
// wall-clock time of that moment at six further places in slots A to F (each with a daylight
// graph) and at every place of an open list. The places are kept across launches; the day and
// the time of day are not.
class SchedulesPane : public QObject, public PalettePane {
    Q_OBJECT
  public:
    static constexpr int kSlotCount = 6;

    explicit SchedulesPane(Gazetteer& gazetteer, UserDefaults* defaults = nullptr);
    ~SchedulesPane() override;

    // The pane's view; the palette takes it over when the view is put in its box.
    QWidget* view() const { return view_; }

    void preparePane() override;
    void disposePane() override;
    void storePane() override;
    void paletteDidSelectPane(QWidget* shownView) override;

    // One of the pane's pickers chose or changed its place.
    void locationPickerSelectionDidChange(LocationPicker* picker);
    void addLocation();
    void removeLocation();
    void dateChanged();
    void timeChanged();
    void gazetteerDidSelectLocation(const QString& key);
    void insertLocation(const LocationRef& location);

    // The date picker's value: its day at GMT midnight, read as a day at the master place.
    LocalDate dateValue() const;
    void setDateValue(LocalDate date);

    LocationPicker* masterPicker() const { return masterPicker_; }
    QDateEdit* datePicker() const { return datePicker_; }
    QLineEdit* masterTime() const { return masterTime_; }
    QSlider* timeSlider() const { return timeSlider_; }
    DaylightView* masterGraph() const { return masterGraph_; }
    LocationPicker* locationPicker(int slot) const { return pickers_.at(slot); }
    DaylightView* daylightGraph(int slot) const { return graphs_.at(slot); }
    // A slot's time label: the companion of the slot's graph.
    QLabel* timeLabel(int slot) const;
    ScheduleRowsModel* schedulesArrayController() const { return rows_; }
    // The rows as the table shows them (sorted or not).
    QSortFilterProxyModel* arrangedRows() const { return arranged_; }
    QTableView* schedulesTable() const { return schedulesTable_; }
    QPushButton* addButton() const { return addButton_; }
    QPushButton* removeButton() const { return removeButton_; }
    // The sheet the pane has open, if any.
    GazetteerSelectSheet* openSheet() const { return addPlace_.sheet(); }

  private:
    void listenTo(LocationPicker* picker);

    Gazetteer& gazetteer_;
    UserDefaults& defaults_;
    PaneView<> view_;
    LocationPicker* masterPicker_;
    QDateEdit* datePicker_;
    QLineEdit* masterTime_;
    QSlider* timeSlider_;
    DaylightView* masterGraph_;
    ScheduleRowsModel* rows_;
    QSortFilterProxyModel* arranged_;
    QTableView* schedulesTable_;
    std::array<LocationPicker*, kSlotCount> pickers_{};
    std::array<DaylightView*, kSlotCount> graphs_{};
    QPushButton* addButton_;
    QPushButton* removeButton_;
    AddPlaceSheet addPlace_;
    WriteSoon* storeSoon_; // each change stored within seconds, not only at quit
};

} // namespace qv
