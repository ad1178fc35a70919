#pragma once

#include "places/GeoLocation.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class Gazetteer;

// Adds a new place to the gazetteer (opened with no place) or edits one in place. Shown as a
// window-modal sheet on its opener's window; it deletes itself when it ends. Coordinates are
// typed as decimal degrees or as degrees, minutes and seconds with a letter; one it cannot read,
// or beyond 90° or 180°, is named under its field, and OK waits until both can be read.
class GazetteerEditSheet : public QDialog {
    Q_OBJECT
  public:
    static GazetteerEditSheet* open(const LocationRef& location, QWidget* parent);
    static GazetteerEditSheet* open(const LocationRef& location, QWidget* parent,
                                    Gazetteer& gazetteer);

    GazetteerEditSheet(const LocationRef& location, QWidget* parent, Gazetteer& gazetteer);

    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QComboBox* countryMenu() const { return countryMenu_; }
    QComboBox* zoneMenu() const { return zoneMenu_; }
    QLineEdit* offsetField() const { return offsetField_; }
    QLineEdit* nameField() const { return nameField_; }
    QLineEdit* regionField() const { return regionField_; }
    QLineEdit* latitudeField() const { return latitudeField_; }
    QLineEdit* longitudeField() const { return longitudeField_; }
    QLineEdit* airportField() const { return airportField_; }
    QLineEdit* weatherField() const { return weatherField_; }
    // What is wrong with the latitude or the longitude typed; empty and hidden while readable.
    QLabel* latitudeProblem() const { return latitudeProblem_; }
    QLabel* longitudeProblem() const { return longitudeProblem_; }
    // The place being edited; null for a new place.
    const LocationRef& location() const { return location_; }

    void populateCountryMenu();
    void populateZoneMenu();
    void countryDidChange();
    void zoneDidChange();
    void okButtonAction();
    void cancelButtonAction();
    // Reads both coordinates, shows what is wrong with them and enables OK only when both can
    // be read; true when they can.
    bool checkCoordinates();

    // Ends the sheet the first time only: a later accept or reject does nothing. Accepting with a
    // coordinate that cannot be read does nothing either.
    void done(int result) override;

  private:
    // Run when the sheet is accepted: adds the new place or changes the edited one.
    void saveFields();
    void addLocation();
    void editLocation(const LocationRef& location);
    // The fields into a place. Without a chosen zone the place keeps the zone it has.
    void writeFields(GeoLocation& place) const;
    QString selectedZoneKey() const;

    Gazetteer& gazetteer_;
    LocationRef location_;
    bool ended_ = false;
    QComboBox* countryMenu_;
    QComboBox* zoneMenu_;
    QLineEdit* offsetField_;
    QLineEdit* nameField_;
    QLineEdit* regionField_;
    QLineEdit* latitudeField_;
    QLineEdit* longitudeField_;
    QLineEdit* airportField_;
    QLineEdit* weatherField_;
    QLabel* latitudeProblem_;
    QLabel* longitudeProblem_;
    QFormLayout* form_ = nullptr;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace qv
