#pragma once

#include "alarms/AlarmsModel.h"
#include "palette/AddPlaceSheet.h"
#include "palette/PalettePane.h"
#include "palette/PaneView.h"

#include <QObject>

#include <functional>

class QTableView;
class QTimeEdit;
class QTimer;
class QWidget;

namespace qv {

class Gazetteer;
class WriteSoon;

inline constexpr const char* kAlarmInfoKey = "AlarmInfo";

// Daily alarms at a place's wall-clock time. Once a minute every active alarm is compared with
// the current local time of its place, and each one that came due since the last check is shown
// in a modal alert, one after another in row order.
// The alarms and their timer work from the start; the view is made when first asked for.
class AlarmsPane : public QObject, public PalettePane {
    Q_OBJECT
  public:
    // The text of a strings-table key.
    using Strings = std::function<QString(const QString& key)>;
    // Shows the alert of a due alarm and returns when the user has dismissed it.
    using AlertHook = std::function<void(const QString& message, const QString& informative)>;

    explicit AlarmsPane(Strings strings);
    AlarmsPane(Strings strings, Gazetteer& gazetteer);
    ~AlarmsPane() override;

    // The view and its parts, made at the first call.
    QWidget* view();
    QTableView* alarmTable();
    QTimeEdit* timePicker();
    AlarmsModel* alarmArrayController() const { return rows_; }
    QTimer* alarmTimer() const { return timer_; }
    // Tests put a recorder here so that no modal alert blocks them.
    void setAlertHook(AlertHook hook) { alert_ = std::move(hook); }

    void preparePane() override;
    void disposePane() override;
    void storePane() override;
    void paletteDidSelectPane(QWidget* shownView) override;

    // The check, as the one-second timer runs it at `now`.
    void alarmTimerFired(Instant now);
    void addLocation();
    void removeLocation();
    void gazetteerDidSelectLocation(const QString& key);
    void insertLocation(const LocationRef& location, LocalDate alarmTime, bool active);
    void showAlarmAlert(const AlarmRow& row);

    Instant previousTimerDate() const { return previousTimerDate_; }
    void setPreviousTimerDate(Instant date);

  private:
    void buildView();
    void showSelectedTime();
    void editSelectedTime();

    Strings strings_;
    Gazetteer& gazetteer_;
    PaneView<> view_;
    QTableView* alarmTable_ = nullptr;
    AlarmsModel* rows_;
    QTimeEdit* timePicker_ = nullptr;
    QTimer* timer_;
    Instant previousTimerDate_;
    AlertHook alert_;
    bool checking_ = false;
    bool prepared_ = false;
    AddPlaceSheet addPlace_;
    WriteSoon* storeSoon_; // each change stored within seconds, not only at quit
};

} // namespace qv
