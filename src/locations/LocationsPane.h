#pragma once

#include "calendar/Instant.h"
#include "palette/PalettePane.h"
#include "palette/PaneView.h"
#include "places/CoordinateFormatters.h"
#include "places/GeoLocation.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>

class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QWidget;

namespace qv {

class DaylightView;
class Gazetteer;
class PlaceSearchModel;

inline constexpr const char* kRemoveLocationWarningTextHeader = "RemoveLocationWarningTextHeader";
inline constexpr const char* kRemoveLocationWarningTextDetail = "RemoveLocationWarningTextDetail";

// The searchable list of every place of the gazetteer. It shows the selected place's coordinates
// in degrees, minutes and seconds, its local time (refreshed every second) and its daylight graph
// for today, and adds, edits and removes places through the edit sheet and the gazetteer. It
// keeps no settings of its own.
class LocationsPane : public QObject, public PalettePane {
    Q_OBJECT
  public:
    // Texts of the strings table by key; without one, a key stands for itself.
    using TextLookup = std::function<QString(const QString&)>;

    explicit LocationsPane(Gazetteer& gazetteer, TextLookup texts = {});
    ~LocationsPane() override;

    // The pane's view; the palette takes it over when the view is put in its box.
    QWidget* view() const { return view_; }

    void preparePane() override;
    void disposePane() override;
    // The pane stores nothing of its own: the places are the gazetteer's.
    void storePane() override {}
    void paletteDidSelectPane(QWidget* shownView) override;

    // Binds the list to the gazetteer's places and the daylight view to the selection.
    void setUp();

    void tableViewSelectionDidChange();
    void heartbeat();
    void addLocation();
    // Edits the place at a row of the list as shown (after the search).
    void editLocation(int row);
    // Edits the first selected place, if any (the Edit button, Return in the search field).
    void editChosenPlace();
    void removeLocation();
    void removeLocationWarningSheet();
    // The warning's "Remove": the chosen place leaves the places file.
    void removeChosenPlace();
    void searchFieldAction();

    // The selected places, in list order.
    QList<LocationRef> selectedPlaces() const;
    // The local time's text for a place's local date.
    static QString localTimeText(LocalDate local);

    QLineEdit* searchField() const { return searchField_; }
    QTableView* table() const { return table_; }
    PlaceSearchModel* itemsController() const { return items_; }
    DaylightView* daylightView() const { return daylightView_; }
    QLineEdit* localTimeField() const { return localTimeField_; }
    QLineEdit* latitudeField() const { return latitudeField_; }
    QLineEdit* longitudeField() const { return longitudeField_; }
    QCheckBox* favouriteBox() const { return favouriteBox_; }
    QPushButton* addButton() const { return addButton_; }
    QPushButton* editButton() const { return editButton_; }
    QPushButton* removeButton() const { return removeButton_; }
    QTimer* heartbeatTimer() const { return heartbeat_; }
    // The remove warning while it is open.
    QMessageBox* warning() const { return warning_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void selectRow(int row);
    void showSelectedPlace();
    void showLocalTime();

    Gazetteer& gazetteer_;
    TextLookup texts_;
    LatitudeFormatter latitudeFormatter_;
    LongitudeFormatter longitudeFormatter_;
    PaneView<> view_;
    QLineEdit* searchField_;
    QTableView* table_;
    PlaceSearchModel* items_;
    DaylightView* daylightView_;
    QLineEdit* localTimeField_;
    QLineEdit* latitudeField_;
    QLineEdit* longitudeField_;
    QCheckBox* favouriteBox_;
    QPushButton* addButton_;
    QPushButton* editButton_;
    QPushButton* removeButton_;
    QTimer* heartbeat_ = nullptr;
    QPointer<QMessageBox> warning_;
    // The sheet adding a new place, while it is open: the place it adds becomes the chosen one.
    QPointer<QDialog> adding_;
};

} // namespace qv
