/*
 * Drives the edit sheet through its widgets against a gazetteer filled with a few zones and two
 * places. A test opens the sheet on nothing to add a place, or on an existing place to edit it,
 * then types, chooses from the menus and ends it with OK or a cancel. The outcome is read from the
 * gazetteer's list, the place object, the written property lists and the signals collected in
 * notes. The two menus are linked: choosing a country refills the zone menu, and the chosen zone
 * sets the offset text.
 */
#include "places/GazetteerEditSheet.h"

#include "places/PlacesFixture.h"
#include "platform/PropertyList.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {

// Zones of several offsets in one country, equal offsets told apart by description regardless
// of case, a country that sorts after the capitals, and a place whose zone the file lacks.
struct EditPlaces : PlacesFixture {
    // The zone and place lists are completed first, then written out, and open() comes last, so
    // the gazetteer starts with these entries. Anything appended after writeResources() would be
    // missing from the files.
    EditPlaces() {
        zones.append(zone("America/Sao_Paulo", "-03:00", "", "", "", "Brazil"));
        zones.append(zone("America/New_York", "-05:00", "1:00", "", "", "USA"));
        zones.append(zone("America/Los_Angeles", "-08:00", "", "", "", "USA"));
        zones.append(zone("America/Phoenix", "-07:00", "", "", "", "USA"));
        zones.append(zone("America/Denver", "-07:00", "", "", "", "USA"));
        zones.append(zone("Europe/Paris", "+01:00", "", "", "", "france"));
        // Sao Paulo and Paris get no description on purpose: the zone menu then lists them by
        // their ZoneID.
        QVariantMap descriptions{{"America/New_York", "Eastern"},
                                 {"America/Los_Angeles", "Pacific"},
                                 {"America/Phoenix", "Arizona"},
                                 {"America/Denver", "mountain"}};
        for (QVariant& z : zones) {
            QVariantMap m = z.toMap();
            if (descriptions.contains(m["ZoneID"].toString()))
                m["Description"] = descriptions[m["ZoneID"].toString()];
            // toMap() returned a copy, so the changed map has to be put back into the list.
            z = m;
        }
        QVariantMap newYork = place("3", "New York", "America/New_York", "New York");
        newYork.insert("OtherNames", "New Amsterdam");
        corePlaces.append(newYork);
        corePlaces.append(place("9", "Lost", "Nowhere/Zone", "Somewhere"));
        writeResources();
        open();
    }
};

QStringList items(const QComboBox* menu) {
    QStringList out;
    for (int i = 0; i < menu->count(); ++i)
        out << menu->itemText(i);
    return out;
}

// Chooses an item of a pop-up by its title, as a person's click would.
void choose(QComboBox* menu, const QString& title) {
    // findText() gives -1 for a missing title. The ASSERT leaves this helper but not the calling
    // test, which carries on with the old choice.
    const int index = menu->findText(title);
    ASSERT_GE(index, 0) << title.toStdString();
    menu->setCurrentIndex(index);
    // Qt sends activated() for a user's choice and not for setCurrentIndex(), so it is emitted by
    // hand. The index is set first, so that a slot reading the menu sees the new item.
    emit menu->activated(index);
}

// Records the gazetteer's update and removal signals as texts in notes, in order of arrival. An
// addition leaves no entry there.
struct EditSheetTest : ::testing::Test {
    EditSheetTest() {
        Gazetteer* g = places.gazetteer.get();
        QObject::connect(g, &Gazetteer::locationUpdated, &observer,
                         [this](const QString& key) { notes << "locationUpdated " + key; });
        QObject::connect(g, &Gazetteer::locationRemoved, &observer,
                         [this](const QString& key) { notes << "locationRemoved " + key; });
    }
    // A null place means a new one is being added.
    GazetteerEditSheet* open(const LocationRef& place) {
        return GazetteerEditSheet::open(place, &parent, *places.gazetteer);
    }
    // Saves the gazetteer first, so the items read back are what is on disk after the edit and not
    // the state in memory. The file must exist, as the result of reading it is used without a
    // check.
    QVariantList installedItems(const char* file) {
        EXPECT_TRUE(places.gazetteer->writeLocations());
        return plist::readFile(places.installed() + "/" + file)->toMap()["LocationItems"].toList();
    }
    // Members are destroyed from the last to the first: observer drops its connections and parent
    // takes its child widgets with it while the gazetteer in places is still alive. Keep places
    // first.
    EditPlaces places;
    QWidget parent;
    QObject observer;
    QStringList notes;
};

} // namespace

// Capitals sort before small letters, which puts france after USA.
TEST_F(EditSheetTest, CountriesInPlainOrderAndZonesFromWestToEast) {
    GazetteerEditSheet* sheet = open(nullptr);
    EXPECT_EQ(sheet->objectName(), "GazetteerEditSheet");
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(items(sheet->countryMenu()),
              (QStringList{"Brazil", "Earth", "USA", "france"})); // letter case counts
    // The first country, with its single zone in a disabled menu.
    EXPECT_EQ(sheet->countryMenu()->currentText(), "Brazil");
    EXPECT_EQ(items(sheet->zoneMenu()), QStringList{"America/Sao_Paulo"});
    EXPECT_FALSE(sheet->zoneMenu()->isEnabled());
    EXPECT_EQ(sheet->offsetField()->text(), "-03:00");

    choose(sheet->countryMenu(), "USA");
    // West to east the offsets are -8, -7, -7 and -5 hours; the two equal ones follow their
    // descriptions, Arizona before mountain.
    EXPECT_EQ(items(sheet->zoneMenu()), (QStringList{"Pacific", "Arizona", "mountain", "Eastern"}));
    EXPECT_TRUE(sheet->zoneMenu()->isEnabled());
    // A new country starts at its first zone, here the westernmost, and the offset text follows
    // without a choice in the zone menu.
    EXPECT_EQ(sheet->zoneMenu()->currentIndex(), 0);
    EXPECT_EQ(sheet->offsetField()->text(), "-08:00");
    choose(sheet->zoneMenu(), "Eastern");
    // The summer part is the sum of offset and delta: -5:00 plus 1:00 is -4:00.
    EXPECT_EQ(sheet->offsetField()->text(), "-05:00 / -4:00"); // with its summer offset
    choose(sheet->countryMenu(), "france");
    EXPECT_EQ(items(sheet->zoneMenu()), QStringList{"Europe/Paris"});
    EXPECT_EQ(sheet->offsetField()->text(), "+01:00");
    sheet->cancelButtonAction();
    EXPECT_TRUE(notes.isEmpty());
}

TEST_F(EditSheetTest, AddingWithEmptyFieldsAddsAUserPlaceInTheChosenZone) {
    const qsizetype before = places.gazetteer->locations().size();
    GazetteerEditSheet* sheet = open(nullptr);
    choose(sheet->countryMenu(), "USA");
    choose(sheet->zoneMenu(), "Arizona");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    ASSERT_EQ(places.gazetteer->locations().size(), before + 1);
    // A new place goes to the end of the list, which is why the tests find it with last().
    const LocationRef added = places.gazetteer->locations().last();
    // The fields left blank are still stored: texts as empty strings and both coordinates as "0".
    // The key U1 is the first one given to a user place.
    const QVariantMap expected{
        {"LocationID", "U1"}, {"City", ""},    {"Region", ""},  {"Latitude", "0"},
        {"Longitude", "0"},   {"Airport", ""}, {"Weather", ""}, {"ZoneID", "America/Phoenix"}};
    EXPECT_EQ(added->dictionary(), expected);
    // The user file holds this place and nothing else, so the core places are not copied into it.
    EXPECT_EQ(installedItems(kUserPlacesFileName), QVariantList{expected});
    EXPECT_TRUE(notes.isEmpty()); // an addition shows in the list; nobody else is told
}

// Signs, letters before or after the number, and separators all lead to one decimal value: W 45
// gives -45, and -12:30 gives -(12 + 30 / 60) = -12.5.
TEST_F(EditSheetTest, TypedCoordinatesAreStoredAsDecimalDegrees) {
    const struct {
        const char* latitude;
        const char* longitude;
        double north, east;
    } cases[] = {
        {"51.50722", "-0.1275", 51.50722, -0.1275},
        {"33 51 31 S", "151 12 51 E", -(33 + 51 / 60.0 + 31 / 3600.0),
         151 + 12 / 60.0 + 51 / 3600.0},
        {"51° 30' 26\" N", "0° 07' 39\" W", 51 + 30 / 60.0 + 26 / 3600.0,
         -(7 / 60.0 + 39 / 3600.0)},
        {"-12:30", "W 45", -12.5, -45},
    };
    for (const auto& c : cases) {
        GazetteerEditSheet* sheet = open(nullptr);
        QTest::keyClicks(sheet->nameField(), "Typed");
        QTest::keyClicks(sheet->latitudeField(), QString::fromUtf8(c.latitude));
        QTest::keyClicks(sheet->longitudeField(), QString::fromUtf8(c.longitude));
        QTest::keyClick(sheet->longitudeField(), Qt::Key_Return); // Return means OK
        const LocationRef added = places.gazetteer->locations().last();
        EXPECT_EQ(added->name(), "Typed");
        // The stored text is converted back to a number and compared with a tolerance of a few
        // last digits, since the sum may be rounded differently here.
        EXPECT_DOUBLE_EQ(added->latitude().toDouble(), c.north) << c.latitude;
        EXPECT_DOUBLE_EQ(added->longitude().toDouble(), c.east) << c.longitude;
    }
}

// The limits are 90 degrees for latitude and 180 for longitude, on either side. -180 0 1 is a
// single second beyond, and 91 S one degree. The sheet is stricter than a reading that takes the
// comma as a separator: 51,5 is refused.
TEST_F(EditSheetTest, ACoordinateItCannotReadOrOutOfRangeIsNamedAndOkWaits) {
    const struct {
        const char* latitude;
        const char* longitude;
        bool latitudeWrong, longitudeWrong;
    } cases[] = {
        {"abc", "0", true, false},    {"0", "200 E", false, true},
        {"abc", "200 E", true, true}, {"1e2", "0", true, false}, // one hundred degrees, not 1° 02'
        {"51,5", "0", true, false},   {"91 S", "-180 0 1", true, true},
    };
    for (const auto& c : cases) {
        const qsizetype before = places.gazetteer->locations().size();
        // QPointer turns null if the sheet is deleted, so a sheet that closed by mistake fails the
        // later check instead of being used after its end.
        QPointer<GazetteerEditSheet> sheet = open(nullptr);
        QTest::keyClicks(sheet->latitudeField(), QString::fromUtf8(c.latitude));
        QTest::keyClicks(sheet->longitudeField(), QString::fromUtf8(c.longitude));
        // isHidden() tells the label's own state, whereas isVisible() would also depend on the
        // windows around it.
        EXPECT_EQ(!sheet->latitudeProblem()->isHidden(), c.latitudeWrong) << c.latitude;
        EXPECT_EQ(!sheet->longitudeProblem()->isHidden(), c.longitudeWrong) << c.longitude;
        EXPECT_EQ(sheet->latitudeProblem()->text().isEmpty(), !c.latitudeWrong) << c.latitude;
        EXPECT_EQ(sheet->longitudeProblem()->text().isEmpty(), !c.longitudeWrong) << c.longitude;
        EXPECT_FALSE(sheet->okButton()->isEnabled()) << c.latitude << " " << c.longitude;
        // Neither Return, nor OK however sent, saves it.
        QTest::keyClick(sheet->longitudeField(), Qt::Key_Return);
        // Direct calls get past the disabled button, so the sheet has to check the coordinates
        // here as well and stay open.
        sheet->okButtonAction();
        sheet->accept();
        ASSERT_TRUE(sheet && sheet->isVisible()) << c.latitude << " " << c.longitude;
        EXPECT_EQ(places.gazetteer->locations().size(), before);

        // Put right, both read and OK saves them.
        sheet->latitudeField()->setText(QString::fromUtf8("\u221251.5")); // the minus sign
        sheet->longitudeField()->setText("179 59 59 W");
        EXPECT_TRUE(sheet->latitudeProblem()->isHidden());
        EXPECT_TRUE(sheet->longitudeProblem()->isHidden());
        ASSERT_TRUE(sheet->okButton()->isEnabled());
        QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
        ASSERT_EQ(places.gazetteer->locations().size(), before + 1);
        const LocationRef added = places.gazetteer->locations().last();
        EXPECT_EQ(added->latitude(), "-51.5");
        EXPECT_DOUBLE_EQ(added->longitude().toDouble(), -(179 + 59 / 60.0 + 59 / 3600.0));
    }
}

// The value is set on the place directly, past the sheet's own check. The sheet must therefore
// check on opening, before anything is typed, and Cancel must leave the odd value as it was.
TEST_F(EditSheetTest, APlaceStoredOutOfRangeMustBePutRightBeforeOk) {
    const LocationRef place = places.gazetteer->locationForKey("3");
    place->setLongitude("200");
    GazetteerEditSheet* sheet = open(place);
    EXPECT_EQ(sheet->longitudeField()->text(), "200"); // shown as stored
    EXPECT_FALSE(sheet->longitudeProblem()->isHidden());
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    sheet->cancelButtonAction();
    EXPECT_EQ(place->longitude(), "200");
    EXPECT_TRUE(notes.isEmpty());
}

// Four fields change, yet one OK sends a single locationUpdated, and the place keeps its key and
// its selection.
TEST_F(EditSheetTest, EditingChangesTheSamePlaceAndTellsListenersOnce) {
    const LocationRef place = places.gazetteer->locationForKey("3");
    place->setSelected(true);
    GazetteerEditSheet* sheet = open(place);
    EXPECT_EQ(sheet->nameField()->text(), "New York");
    EXPECT_EQ(sheet->regionField()->text(), "New York");
    EXPECT_EQ(sheet->latitudeField()->text(), "10.5"); // as stored
    EXPECT_EQ(sheet->longitudeField()->text(), "-20.25");
    EXPECT_EQ(sheet->countryMenu()->currentText(), "USA");
    EXPECT_EQ(sheet->zoneMenu()->currentText(), "Eastern");
    EXPECT_EQ(sheet->offsetField()->text(), "-05:00 / -4:00");

    sheet->nameField()->setText("Gotham");
    sheet->latitudeField()->setText("40 42 46 N");
    sheet->weatherField()->setText("KNYC");
    choose(sheet->zoneMenu(), "Pacific");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);

    // Pointer equality matters: whoever else holds this place sees the edit, which a replacement
    // object under the same key would not give them.
    EXPECT_EQ(places.gazetteer->locationForKey("3").get(), place.get());
    EXPECT_EQ(place->key(), "3");
    EXPECT_TRUE(place->selected());
    EXPECT_EQ(place->name(), "Gotham");
    EXPECT_DOUBLE_EQ(place->latitude().toDouble(), 40 + 42 / 60.0 + 46 / 3600.0);
    // The longitude was not touched, so its stored text comes back unchanged.
    EXPECT_EQ(place->longitude(), "-20.25");
    EXPECT_EQ(place->weather(), "KNYC");
    EXPECT_EQ(place->zoneKey(), "America/Los_Angeles");
    EXPECT_EQ(notes, QStringList{"locationUpdated 3"});
    // An edited core place is written back to the core file in place of its old entry, so the
    // count stays at two.
    const QVariantList core = installedItems(kCorePlacesFileName);
    ASSERT_EQ(core.size(), 2);
    EXPECT_TRUE(core.contains(place->dictionary()));
    // The other names, which the sheet neither shows nor edits, stay.
    EXPECT_EQ(core.last().toMap().value("OtherNames"), "New Amsterdam");
}

// All three ways start from the same unchanged place, so a leak from one pass would also show in
// the next. The fields are altered first, including the country, which refills the zone menu.
TEST_F(EditSheetTest, CancelOrEscapeChangesNothing) {
    const LocationRef place = places.gazetteer->locationForKey("3");
    const QVariantMap before = place->dictionary();
    enum Way { CancelButton, Escape, CtrlW };
    parent.show();
    for (Way way : {CancelButton, Escape, CtrlW}) {
        QPointer<GazetteerEditSheet> sheet = open(place);
        sheet->nameField()->setText("Changed");
        sheet->latitudeField()->setText("1");
        choose(sheet->countryMenu(), "Brazil");
        if (way == Escape) QTest::keyClick(sheet->nameField(), Qt::Key_Escape);
        if (way == CtrlW) {
            // A key of the window: it acts while the sheet is the active window.
            sheet->activateWindow();
            // Activation arrives from the window system after a delay; a shortcut sent before it
            // would be lost.
            ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
            QTest::keyClick(sheet->nameField(), Qt::Key_W, Qt::ControlModifier);
        }
        if (way == CancelButton) QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        EXPECT_EQ(place->dictionary(), before) << way;
        // The sheet may be hidden or already deleted by now, and both count as closed.
        EXPECT_TRUE(!sheet || !sheet->isVisible()) << way;
    }
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_EQ(places.gazetteer->locations().size(), 2);
}

// The pairs are called directly on the sheet, since a click could no longer reach a closed one.
TEST_F(EditSheetTest, ASheetEndsOnce) {
    // Whatever comes after the first OK or Cancel (a second press queued before the sheet
    // went away) adds nothing.
    const struct {
        void (GazetteerEditSheet::*first)();
        void (GazetteerEditSheet::*then)();
        qsizetype added;
    } cases[] = {
        {&GazetteerEditSheet::okButtonAction, &GazetteerEditSheet::okButtonAction, 1},
        {&GazetteerEditSheet::cancelButtonAction, &GazetteerEditSheet::okButtonAction, 0},
        {&GazetteerEditSheet::okButtonAction, &GazetteerEditSheet::cancelButtonAction, 1},
    };
    for (const auto& c : cases) {
        const qsizetype before = places.gazetteer->locations().size();
        // The raw pointer is used again after the first call, so the sheet must outlive its own
        // closing until control returns to the event loop.
        GazetteerEditSheet* sheet = open(nullptr);
        (sheet->*c.first)();
        (sheet->*c.then)();
        EXPECT_EQ(places.gazetteer->locations().size(), before + c.added);
    }
}

// With no matching zone there is no country to show, so both menus stay without a choice. OK is
// still allowed and must not replace the stored key with an empty one.
TEST_F(EditSheetTest, APlaceOfAnUnknownZoneKeepsItsZoneUnlessOneIsChosen) {
    const LocationRef lost = places.gazetteer->locationForKey("9");
    GazetteerEditSheet* sheet = open(lost);
    EXPECT_EQ(sheet->countryMenu()->currentIndex(), -1);
    EXPECT_EQ(sheet->zoneMenu()->count(), 0);
    EXPECT_EQ(sheet->offsetField()->text(), "");
    sheet->regionField()->setText("Found");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(lost->region(), "Found");
    EXPECT_EQ(lost->zoneKey(), "Nowhere/Zone");

    sheet = open(lost);
    // Choosing the country is enough: its first zone becomes the chosen one and replaces the
    // unknown key.
    choose(sheet->countryMenu(), "france");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(lost->zoneKey(), "Europe/Paris");
}

// The expected order is by object name. A country with one zone would disable the zone menu, and
// Tab would pass over it.
TEST_F(EditSheetTest, TabFollowsTheRowsBothWays) {
    GazetteerEditSheet* sheet = open(nullptr);
    choose(sheet->countryMenu(), "USA"); // several zones: the zone menu takes the focus too
    parent.show();
    sheet->activateWindow();
    // Without an active window focusWidget() can be null, and the key clicks below would have no
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    const QStringList order = {"nameField",     "regionField",    "countryMenu",  "zoneMenu",
                               "latitudeField", "longitudeField", "airportField", "weatherField"};
    sheet->nameField()->setFocus();
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), order[i]);
    }
    // The forward pass ended on weatherField, the last of eight, so the way back starts with the
    // expectation at index 6.
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), order[i]);
    }
    sheet->cancelButtonAction();
}
