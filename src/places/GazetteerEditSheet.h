#pragma once

#include "places/GeoLocation.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qv {

class Gazetteer;

// Adds a new place to the gazetteer (opened with no place) or edits one in place. Shown as a
// window-modal sheet on its opener's window; it deletes itself when it ends. It accepts whatever
// is typed: coordinates as decimal degrees or as degrees, minutes and seconds with a letter.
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
    // The place being edited; null for a new place.
    const LocationRef& location() const { return location_; }

    void populateCountryMenu();
    void populateZoneMenu();
    void countryDidChange();
    void zoneDidChange();
    void okButtonAction();
    void cancelButtonAction();

    // Ends the sheet the first time only: a later accept or reject does nothing.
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
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace qv
