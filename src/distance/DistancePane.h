#pragma once

#include "distance/DistanceModel.h"
#include "palette/AddPlaceSheet.h"
#include "palette/PalettePane.h"
#include "palette/PaneView.h"

#include <QObject>

class QComboBox;
class QLabel;
class QTableView;
class QWidget;

namespace qv {

class Gazetteer;
class WriteSoon;

// The itinerary: stops with the leg arriving at each, the distance so far in the current trip
// and the heading of the leg leaving it, and the total of all legs, in miles or kilometres.
class DistancePane : public QObject, public PalettePane {
    Q_OBJECT
  public:
    DistancePane();
    explicit DistancePane(Gazetteer& gazetteer);
    ~DistancePane() override;

    QWidget* view() const { return view_; }
    QTableView* tripTable() const { return tripTable_; }
    DistanceModel* tripArrayController() const { return rows_; }
    QLabel* totalDistance() const { return totalDistance_; }
    QComboBox* unitControl() const { return units_; }

    void preparePane() override;
    void disposePane() override;
    void storePane() override;
    void paletteDidSelectPane(QWidget* shownView) override;

    void addLocation();
    void removeLocation();
    void selectUnits();
    void gazetteerDidSelectLocation(const QString& key);
    void insertLocation(const LocationRef& location, bool newTrip);
    void locationUpdated();
    void calculate();

  private:
    Gazetteer& gazetteer_;
    PaneView<> view_;
    QTableView* tripTable_;
    DistanceModel* rows_;
    QLabel* totalDistance_;
    QComboBox* units_;
    QString suffix_;
    bool prepared_ = false;
    AddPlaceSheet addPlace_;
    WriteSoon* storeSoon_;            // each change stored within seconds, not only at quit
    QMetaObject::Connection updates_; // from the gazetteer, while prepared
};

} // namespace qv
