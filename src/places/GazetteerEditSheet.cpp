/*
 * Shows a window-modal sheet that edits a given place or, without one, makes a new one. The
 * country menu decides what the zone menu offers, and the chosen zone decides the offset shown.
 * The coordinate texts are checked at every change, and OK is enabled only while both can be read.
 * Every way of closing passes through done(), and an accepted sheet saves from the `accepted`
 * signal. Nothing reaches the place or the gazetteer before that, so Cancel has nothing to undo.
 */
#include "places/GazetteerEditSheet.h"

#include "places/CoordinateFormatters.h"
#include "places/Gazetteer.h"
#include "places/ThemeColors.h"
#include "places/TypedCoordinate.h"
#include "places/WindowCloseKeys.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

GazetteerEditSheet* GazetteerEditSheet::open(const LocationRef& location, QWidget* parent) {
    return open(location, parent, Gazetteer::sharedGazetteer());
}

// Returns at once with the sheet on screen; the outcome reaches callers through the dialog's
// signals or the gazetteer's. The sheet deletes itself after it finishes, so the pointer must not
// be used beyond that.
GazetteerEditSheet* GazetteerEditSheet::open(const LocationRef& location, QWidget* parent,
                                             Gazetteer& gazetteer) {
    auto* sheet = new GazetteerEditSheet(location, parent, gazetteer);
    sheet->show();
    sheet->nameField_->setFocus();
    return sheet;
}

namespace {
QLineEdit* textField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

QLabel* problemLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QPalette palette = label->palette();
    // A red that reads on the window: darker on a light one, lighter on a dark one.
    palette.setColor(QPalette::WindowText,
                     isDarkPalette(palette) ? QColor(0xFF, 0x80, 0x80) : QColor(0xB0, 0x1C, 0x1C));
    label->setPalette(palette);
    return label;
}
} // namespace

// The parent may be any widget: its window is taken, as that is what a window-modal dialog blocks.
// A null `location` means a new place, here and again in saveFields.
GazetteerEditSheet::GazetteerEditSheet(const LocationRef& location, QWidget* parent,
                                       Gazetteer& gazetteer)
    : QDialog(parent ? parent->window() : nullptr), gazetteer_(gazetteer), location_(location),
      countryMenu_(new QComboBox(this)), zoneMenu_(new QComboBox(this)),
      offsetField_(textField("offsetField", this)), nameField_(textField("nameField", this)),
      regionField_(textField("regionField", this)),
      latitudeField_(textField("latitudeField", this)),
      longitudeField_(textField("longitudeField", this)),
      airportField_(textField("airportField", this)),
      weatherField_(textField("weatherField", this)),
      latitudeProblem_(problemLabel("latitudeProblem", this)),
      longitudeProblem_(problemLabel("longitudeProblem", this)),
      okButton_(new QPushButton(tr("OK"), this)),
      cancelButton_(new QPushButton(tr("Cancel"), this)) {
    setObjectName(QStringLiteral("GazetteerEditSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(location ? tr("Edit Location") : tr("New Location"));
    countryMenu_->setObjectName(QStringLiteral("countryMenu"));
    zoneMenu_->setObjectName(QStringLiteral("zoneMenu"));
    okButton_->setObjectName(QStringLiteral("okButton"));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    // The offset is derived from the chosen zone, so it can be neither typed into nor focused.
    offsetField_->setReadOnly(true);
    offsetField_->setFocusPolicy(Qt::NoFocus);
    offsetField_->setMaximumWidth(130);
    offsetField_->setAccessibleName(tr("Offset from GMT"));
    latitudeField_->setPlaceholderText(QStringLiteral("51° 30' 26\" N"));
    longitudeField_->setPlaceholderText(QStringLiteral("0° 07' 39\" W"));
    // Said in place of the examples, which a screen reader would read as the field's contents.
    latitudeField_->setAccessibleDescription(
        tr("Decimal degrees, north positive, or degrees, minutes and seconds with N or S"));
    longitudeField_->setAccessibleDescription(
        tr("Decimal degrees, east positive, or degrees, minutes and seconds with E or W"));
    okButton_->setDefault(true);
    // Buttons in a dialog are auto-default unless told otherwise, and Cancel would then take over
    // as the default button while it has the focus.
    cancelButton_->setAutoDefault(false);

    auto* zoneRow = new QHBoxLayout;
    zoneRow->addWidget(zoneMenu_, 1);
    zoneRow->addWidget(offsetField_);
    auto* form = new QFormLayout;
    form->addRow(tr("City:"), nameField_);
    form->addRow(tr("Region:"), regionField_);
    form->addRow(tr("Country:"), countryMenu_);
    // A row of two fields: its label names the menu (the offset names itself).
    auto* zoneLabel = new QLabel(tr("Time zone:"), this);
    zoneLabel->setBuddy(zoneMenu_);
    form->addRow(zoneLabel, zoneRow);
    form->addRow(tr("Latitude:"), latitudeField_);
    form->addRow(QString(), latitudeProblem_);
    form->addRow(tr("Longitude:"), longitudeField_);
    form->addRow(QString(), longitudeProblem_);
    form->addRow(tr("Airport:"), airportField_);
    form->addRow(tr("Weather station:"), weatherField_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    buttons->addWidget(okButton_);
    // Must be set before the texts are filled in below: setText emits textChanged, and
    // checkCoordinates uses form_ to show and hide the problem rows.
    form_ = form;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(440, sizeHint().height());
    // Tab follows the rows as they read, not the order in which the fields were made.
    const QList<QWidget*> order = {nameField_,     regionField_,    countryMenu_,  zoneMenu_,
                                   latitudeField_, longitudeField_, airportField_, weatherField_,
                                   cancelButton_,  okButton_};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    closeWithStandardKeys(this);

    // `activated` comes only from the user's choice, not from setCurrentIndex, so filling the
    // menus below does not run these handlers; the code calls zoneDidChange itself where it is
    // needed.
    connect(countryMenu_, &QComboBox::activated, this, [this] { countryDidChange(); });
    connect(zoneMenu_, &QComboBox::activated, this, [this] { zoneDidChange(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { okButtonAction(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancelButtonAction(); });
    // Unlike `activated`, textChanged also fires when the program sets the text.
    for (QLineEdit* field : {latitudeField_, longitudeField_})
        connect(field, &QLineEdit::textChanged, this, [this] { checkCoordinates(); });
    // Closing the window some other way (Escape) rejects it, which counts as Cancel.
    connect(this, &QDialog::accepted, this, [this] { saveFields(); });
    // deleteLater waits for the event loop, so saveFields, run from `accepted`, still finds the
    // sheet and its fields whole.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);

    if (location) {
        nameField_->setText(location->name());
        regionField_->setText(location->region());
        // The order matters: the countries must be listed before one can be found, and the zone
        // menu is filled from the country chosen at that moment.
        populateCountryMenu();
        // A place whose zone the zone file lacks has no country: no country is chosen then.
        countryMenu_->setCurrentIndex(countryMenu_->findText(location->country()));
        // With no country chosen this fills nothing, so no zone is chosen either, and writeFields
        // then leaves the place's zone key as it was.
        populateZoneMenu();
        zoneMenu_->setCurrentIndex(zoneMenu_->findData(location->zoneKey()));
        // populateZoneMenu showed the offset of the first zone in its list; this shows that of the
        // place's own.
        zoneDidChange();
        latitudeField_->setText(location->latitude());
        longitudeField_->setText(location->longitude());
        airportField_->setText(location->airport());
        weatherField_->setText(location->weather());
    } else {
        // Filling an empty menu selects its first entry, so a new place starts with the first
        // country in the list and that country's westernmost zone.
        populateCountryMenu();
        populateZoneMenu();
    }
    // The fields of a new place are still empty and have emitted no change, so the problem rows
    // and the OK button get their first state here.
    checkCoordinates();
}

// Countries are gathered from the zones, many of which may share one; `seen` keeps each name to a
// single entry.
void GazetteerEditSheet::populateCountryMenu() {
    QSet<QString> seen;
    QStringList countries;
    for (const auto& zone : gazetteer_.zones()) {
        const QString country = zone->country();
        if (!seen.contains(country)) {
            seen.insert(country);
            countries.append(country);
        }
    }
    // Compares by character code, not by the rules of a language: an accented capital such as "Å"
    // sorts after "Z".
    std::sort(countries.begin(), countries.end(),
              [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    countryMenu_->clear();
    countryMenu_->addItems(countries);
}

// Lists the zones of the chosen country. Without a country the menu keeps what it holds, and only
// the offset is refreshed.
void GazetteerEditSheet::populateZoneMenu() {
    if (countryMenu_->currentIndex() >= 0 && !countryMenu_->currentText().isNull()) {
        const QString country = countryMenu_->currentText();
        QList<std::shared_ptr<GeoZone>> zones;
        for (const auto& zone : gazetteer_.zones())
            if (zone->country() == country) zones.append(zone);
        // West to east, then by description regardless of case; the key only makes the order
        // of otherwise equal zones the same on every run.
        std::sort(zones.begin(), zones.end(), [](const auto& a, const auto& b) {
            if (const int c = compareTimeZoneOffsetString(a->offset(), b->offset())) return c < 0;
            if (const int c = a->detail().compare(b->detail(), Qt::CaseInsensitive)) return c < 0;
            return a->key() < b->key();
        });
        zoneMenu_->clear();
        for (const auto& zone : zones)
            zoneMenu_->addItem(zone->detail(), zone->key());
        // A single zone leaves nothing to choose.
        zoneMenu_->setEnabled(zoneMenu_->count() > 1);
    }
    // Refilling the menu emits no `activated`, so the offset would otherwise stay that of the
    // former zone.
    zoneDidChange();
}

// Choosing a country, even the current one again, puts the zone back to the first in its list.
void GazetteerEditSheet::countryDidChange() {
    populateZoneMenu();
}

// Empty when no zone is chosen. zoneDidChange then clears the offset, and writeFields leaves the
// zone alone.
QString GazetteerEditSheet::selectedZoneKey() const {
    return zoneMenu_->currentIndex() >= 0 ? zoneMenu_->currentData().toString() : QString();
}

void GazetteerEditSheet::zoneDidChange() {
    const std::shared_ptr<GeoZone> zone = gazetteer_.zoneForKey(selectedZoneKey());
    offsetField_->setText(zone ? Gazetteer::stringForOffset(*zone) : QString());
}

// Runs at every change of either text and once more in done(). Both coordinates are read before
// anything is shown, so each gets its own message: a latitude of 95 brings up the range message in
// its row and disables OK, even beside a good longitude.
bool GazetteerEditSheet::checkCoordinates() {
    const TypedCoordinate latitude =
        readTypedCoordinate(LatitudeFormatter(), latitudeField_->text());
    const TypedCoordinate longitude =
        readTypedCoordinate(LongitudeFormatter(), longitudeField_->text());
    const auto show = [this](QLabel* label, TypedCoordinate::Problem problem,
                             const QString& unreadable, const QString& outOfRange) {
        label->setText(problem == TypedCoordinate::Unreadable   ? unreadable
                       : problem == TypedCoordinate::OutOfRange ? outOfRange
                                                                : QString());
        // The whole form row is hidden, not just the label, so that no empty line remains.
        form_->setRowVisible(label, problem != TypedCoordinate::None);
    };
    show(latitudeProblem_, latitude.problem, tr("Cannot read this latitude."),
         tr("A latitude lies between 90° S and 90° N."));
    show(longitudeProblem_, longitude.problem, tr("Cannot read this longitude."),
         tr("A longitude lies between 180° W and 180° E."));
    const bool readable =
        latitude.problem == TypedCoordinate::None && longitude.problem == TypedCoordinate::None;
    okButton_->setEnabled(readable);
    return readable;
}

void GazetteerEditSheet::okButtonAction() {
    accept();
}

void GazetteerEditSheet::cancelButtonAction() {
    reject();
}

// accept(), reject() and closing the window all end up here, so this one check covers every path,
// including an accept() that does not come from the OK button.
void GazetteerEditSheet::done(int result) {
    if (ended_) return; // a sheet ends once
    // A coordinate that cannot be read would be saved as some other place: OK waits.
    if (result == Accepted && !checkCoordinates()) return;
    // Set only after the check, so that a refused OK leaves the sheet open to be ended later, and
    // before QDialog::done, whose signals run other code that might call back. A second pass would
    // save the place twice.
    ended_ = true;
    QDialog::done(result);
}

void GazetteerEditSheet::saveFields() {
    if (location_)
        editLocation(location_);
    else
        addLocation();
}

// Stores the decimal text and not what was typed: 51° 30' 0" N is kept as 51.5. The texts are read
// again here, as checkCoordinates keeps no result.
void GazetteerEditSheet::writeFields(GeoLocation& place) const {
    // Only readable texts come here (done() sees to that).
    const QString latitude =
        readTypedCoordinate(LatitudeFormatter(), latitudeField_->text()).decimal;
    const QString longitude =
        readTypedCoordinate(LongitudeFormatter(), longitudeField_->text()).decimal;
    place.setName(nameField_->text());
    place.setRegion(regionField_->text());
    place.setLatitude(latitude);
    place.setLongitude(longitude);
    place.setAirport(airportField_->text());
    place.setWeather(weatherField_->text());
    const QString zoneKey = selectedZoneKey();
    // With no zone chosen, an edited place keeps its key, even one the zone file lacks, and a new
    // place keeps the key it was created with.
    if (!zoneKey.isEmpty()) place.setZoneKey(zoneKey);
}

void GazetteerEditSheet::addLocation() {
    const LocationRef place = GeoLocation::create(&gazetteer_);
    // The fields must be filled before the place is added, because addLocation stores the place's
    // dictionary at that moment.
    writeFields(*place);
    gazetteer_.addLocation(place);
}

void GazetteerEditSheet::editLocation(const LocationRef& location) {
    // Changes the shared object itself, so everyone who holds this place sees the new values;
    // updateLocation then replaces the stored item and announces the change.
    writeFields(*location);
    gazetteer_.updateLocation(location);
}

} // namespace qv
