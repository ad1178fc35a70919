/*
 * Drives a LocationPicker against the fixture's gazetteer and checks the place it holds, its
 * label, its pixels and its selectionChanged signal. The spy counts the signals: setLocation from
 * code stays silent, while a choice from the menu or sheet, or a gazetteer change to the held
 * place, is told. Favourites reach the menu through menuNeedsUpdate, so a test marks places as
 * selected first, then refills the menu, then looks up an action by its title.
 */
#include "places/LocationPicker.h"

#include "UiPlaces.h"
#include "places/ThemeColors.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct LocationPickerTest : ::testing::Test {
    UiPlaces places;
    // Holds a reference to the gazetteer, so it must stay declared after places: members are
    // destroyed in reverse order.
    LocationPicker picker{*places.gazetteer};
    QSignalSpy changes{&picker, &LocationPicker::selectionChanged};
    LocationPickerTest() { picker.resize(200, 17); }
    // Refills the menu as opening it would, then drops the two fixed entries at the top. With no
    // favourites mid(2) gives an empty list.
    QStringList menuTitles() {
        picker.menuNeedsUpdate();
        QStringList titles;
        for (QAction* a : picker.menu()->actions())
            titles << a->text();
        return titles.mid(2);
    }
    // Compares case-sensitively, so "york" and "York" are different items. Gives nullptr when no
    // title matches.
    QAction* item(const QString& title) {
        for (QAction* a : picker.menu()->actions())
            if (a->text() == title) return a;
        return nullptr;
    }
};

TEST_F(LocationPickerTest, StartsWithTheDefaultPlaceAndTellsNobody) {
    EXPECT_EQ(picker.location()->key(), "0");
    EXPECT_EQ(picker.labelText(), QString::fromUtf8("Default Location, 0°N 0°E, Earth"));
    EXPECT_EQ(picker.borderMask(), 15);
    EXPECT_EQ(picker.nameMask(), 7);
    picker.setLocation(places.at("3"));
    picker.setLocation(nullptr); // ignored
    EXPECT_EQ(picker.location()->key(), "3");
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(LocationPickerTest, FavouritesSortByNameThenCountryWithoutDuplicates) {
    EXPECT_TRUE(menuTitles().isEmpty());
    ASSERT_EQ(picker.menu()->actions().size(), 2);
    places.at("4")->setSelected(true); // York, USA
    places.at("1")->setSelected(true); // Zürich
    places.at("3")->setSelected(true); // New York
    places.at("7")->setName("york");   // york, Q: same name in lower case, sorts by country
    places.at("7")->setSelected(true);
    // Places were selected in the order 4, 1, 3, 7, so this order can only come from sorting: the
    // two Yorks tie on name, and Q comes before USA.
    const QStringList want{"New York", "york", "York", QString::fromUtf8("Zürich")};
    EXPECT_EQ(menuTitles(), want);
    EXPECT_EQ(menuTitles(), want); // opening again gives the same items
    // The action carries the place itself, so choosing does not depend on a title that several
    // places may share.
    EXPECT_EQ(item("york")->data().value<LocationRef>()->key(), "7");
}

TEST_F(LocationPickerTest, ChoosingAFavouriteSetsThePlaceAndTellsItsHost) {
    places.at("2")->setSelected(true);
    // Called only to fill the menu; without it item() would find no favourite.
    menuTitles();
    QAction* saoPaulo = item(QString::fromUtf8("São Paulo"));
    ASSERT_TRUE(saoPaulo);
    saoPaulo->trigger();
    EXPECT_EQ(picker.location()->key(), "2");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(changes[0].isEmpty()); // no arguments
    saoPaulo->trigger();               // the same place again still tells
    EXPECT_EQ(changes.size(), 2);

    // With nobody listening nothing fails.
    LocationPicker unheard{*places.gazetteer};
    unheard.menuNeedsUpdate();
    // Index 2 is the first favourite after the two fixed entries. Place 2 is still selected,
    // because both pickers read the same gazetteer.
    unheard.menu()->actions().at(2)->trigger();
    EXPECT_EQ(unheard.location()->key(), "2");
}

TEST_F(LocationPickerTest, TheFirstItemOpensTheSheetWhoseChoiceReachesThePicker) {
    picker.menu()->actions().at(0)->trigger();
    GazetteerSelectSheet* sheet = picker.openSheet();
    ASSERT_TRUE(sheet);
    sheet->cancelButtonAction();
    EXPECT_EQ(picker.location()->key(), "0");
    EXPECT_TRUE(changes.isEmpty());

    picker.menu()->actions().at(0)->trigger();
    // Fetched again because cancelling ended the first sheet; the old pointer must not be used for
    // the second one.
    sheet = picker.openSheet();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->searchField(), "newark");
    // The search leaves its best match selected, so OK hands over Newark without a click on any
    // row.
    sheet->okButtonAction();
    EXPECT_EQ(picker.location()->key(), "5");
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(LocationPickerTest, FollowsTheGazetteersRemovalsAndUpdates) {
    picker.setLocation(places.at("3"));
    places.gazetteer->removeLocation(places.at("4")); // another place: nothing happens
    places.gazetteer->updateLocation(places.at("5"));
    EXPECT_EQ(picker.location()->key(), "3");
    EXPECT_TRUE(changes.isEmpty());

    // The key stays the same, but the place's details may differ, so the host is told.
    places.gazetteer->updateLocation(places.at("3"));
    EXPECT_EQ(picker.location()->key(), "3");
    EXPECT_EQ(changes.size(), 1);

    // Losing the held place puts the picker back on the default place, key "0", and counts as a
    // second change.
    places.gazetteer->removeLocation(places.at("3"));
    EXPECT_EQ(picker.location()->key(), "0");
    EXPECT_EQ(picker.location()->name(), QString::fromUtf8("Default Location, 0°N 0°E"));
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(LocationPickerTest, LabelFollowsTheNameMask) {
    // Bit 1 stands for the name, 2 for the region and 4 for the country, so 5 gives "York, USA".
    // The name is shown even without its bit: 0 still gives "York", and 6 gives all three parts.
    const struct {
        const char* id;
        int mask;
        const char* label;
    } cases[] = {
        {"4", 7, "York, Pennsylvania, USA"},
        {"4", 1, "York"},
        {"4", 0, "York"},
        {"4", 3, "York, Pennsylvania"},
        {"4", 5, "York, USA"},
        {"7", 7, "Tiny"}, // one-character region and country are left out
        {"2", 6, "São Paulo, SP, Brazil"},
    };
    for (const auto& c : cases) {
        picker.setLocation(places.at(c.id));
        picker.setNameMask(c.mask);
        EXPECT_EQ(picker.labelText(), QString::fromUtf8(c.label)) << c.id << " " << c.mask;
    }
}

// Which of the four edge lines and the highlight line the picker draws, read from its pixels.
TEST_F(LocationPickerTest, DrawsTheEdgesTheMaskSelectsAndCutsLongLabels) {
    picker.setLocation(places.at("7"));
    // Returns left, top, right, bottom and highlight, in that order. Each call sets the mask and
    // grabs the widget afresh.
    const auto edges = [&](int mask) {
        picker.setBorderMask(mask);
        const QImage img = picker.grab().toImage();
        const int w = img.width(), h = img.height();
        // The limit is close to white, so even a pale grey line counts as drawn.
        const auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 250; };
        // Points away from the pop-up and the label.
        const int mx = w - 2;
        return std::array<bool, 5>{dark(0, h / 2), dark(mx, 0), dark(w - 1, h / 2), dark(mx, h - 1),
                                   dark(mx, 1)};
    };
    EXPECT_EQ(edges(15), (std::array<bool, 5>{true, true, true, true, true}));
    // Bit 2 is the top edge, and 9 = 8 + 1 gives left and bottom, which leaves 4 for the right.
    // The highlight is drawn whatever the mask, even at 0.
    EXPECT_EQ(edges(2), (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_EQ(edges(9), (std::array<bool, 5>{true, false, false, true, true}));
    EXPECT_EQ(edges(0), (std::array<bool, 5>{false, false, false, false, true}));

    // A label wider than the room is cut with an ellipsis; the drawn text stays inside.
    places.at("7")->setName(QString(60, 'W'));
    picker.setNameMask(1);
    const QImage img = picker.grab().toImage();
    int rightmostInk = 0;
    // The scan starts past the pop-up button and skips the edge and highlight rows, so that only
    // label ink is counted.
    for (int x = picker.popUpButton()->width(); x < img.width() - 1; ++x)
        for (int y = 3; y < img.height() - 2; ++y)
            if (qGray(img.pixel(x, y)) < 128) rightmostInk = std::max(rightmostInk, x);
    // For an image 200 pixels wide the last ink must lie from 181 to 197: the text fills its room
    // but stops short of the right edge.
    EXPECT_GT(rightmostInk, img.width() - 20);
    EXPECT_LE(rightmostInk, img.width() - 3);
}

// On a dark palette the picker is a dark field with light text, and a toolbar picture of black
// strokes comes in its light form; a light palette keeps both as they were.
TEST_F(LocationPickerTest, FollowsADarkPalette) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    EXPECT_TRUE(isDarkPalette(dark));
    EXPECT_FALSE(isDarkPalette(QPalette(Qt::black, Qt::white, Qt::white, Qt::gray, Qt::gray,
                                        Qt::black, Qt::white, Qt::white, Qt::white)));
    picker.setLocation(places.at("7"));
    picker.setPalette(dark);
    const QImage img = picker.grab().toImage();
    const int h = img.height();
    // Away from the edges: the field's own colour, and some ink lighter than it.
    EXPECT_EQ(QColor(img.pixel(img.width() - 4, h / 2)), QColor(35, 35, 35));
    // The field's own grey is 35 and the text colour's is 230, so a value above 160 can only come
    // from light ink.
    int lightest = 0;
    for (int x = picker.popUpButton()->width(); x < img.width() - 2; ++x)
        for (int y = 3; y < h - 2; ++y)
            lightest = std::max(lightest, qGray(img.pixel(x, y)));
    EXPECT_GT(lightest, 160);

    QImage strokes(8, 8, QImage::Format_ARGB32);
    strokes.fill(Qt::transparent);
    // One opaque black pixel on a transparent ground shows both halves of the rule: the stroke
    // turns white, while the empty pixels keep alpha 0.
    strokes.setPixel(3, 3, qRgba(0, 0, 0, 255));
    const QString path = places.home.path() + "/strokes.png";
    ASSERT_TRUE(strokes.save(path));
    const QImage light = pictureForPalette(path, dark).pixmap(8, 8).toImage();
    EXPECT_EQ(QColor::fromRgba(light.pixel(3, 3)), QColor(255, 255, 255));
    EXPECT_EQ(qAlpha(light.pixel(0, 0)), 0);
    const QImage same = pictureForPalette(path, QPalette(Qt::white)).pixmap(8, 8).toImage();
    EXPECT_EQ(QColor::fromRgba(same.pixel(3, 3)), QColor(0, 0, 0));
}

} // namespace
