/*
 * Opens select sheets over a parent widget and checks how typed text filters and ranks the places,
 * which row is selected, and what is told when a sheet ends. Text goes in through the search
 * field, listed() reads back the rows, and the Recorder keeps what locationSelected sent. OK,
 * Return or a double click sends the selected place's key, while cancelling sends nothing. An
 * ended sheet is hidden at once but deleted later through the event queue, so its pointer is good
 * only until deferred deletes run.
 */
#include "places/GazetteerSelectSheet.h"

#include "UiPlaces.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// What the sheets' locationSelected told, and which sheet told it.
struct Recorder {
    struct Note {
        // Kept only for comparing, since the sheet deletes itself after it ends.
        const GazetteerSelectSheet* sheet;
        QString locationKey;
    };
    void listenTo(GazetteerSelectSheet* sheet) {
        // The lambda holds the recorder by pointer, so the recorder must be alive whenever a sheet
        // emits.
        QObject::connect(sheet, &GazetteerSelectSheet::locationSelected,
                         [this, sheet](const QString& key) {
                             notes.append({sheet, key});
                         });
    }
    QList<Note> notes;
};

// The keys the sheet lists, in order.
QStringList listed(GazetteerSelectSheet& sheet) {
    QStringList keys;
    for (int row = 0; row < sheet.itemsController()->rowCount(); ++row)
        keys << sheet.itemsController()->placeAt(row)->key();
    return keys;
}

// Replaces the whole text in one step, so nothing typed before is left in the field.
void type(GazetteerSelectSheet& sheet, const QString& text) {
    sheet.searchField()->setText(text);
}

struct SelectSheetTest : ::testing::Test {
    UiPlaces places;
    QWidget parent;
    Recorder delegate;
    // An empty filter admits every place. The recorder is connected here, so a test that wants an
    // unheard sheet calls the static open itself.
    GazetteerSelectSheet* open(PlaceFilter filter = {}) {
        GazetteerSelectSheet* sheet =
            GazetteerSelectSheet::open(&parent, std::move(filter), *places.gazetteer);
        delegate.listenTo(sheet);
        return sheet;
    }
};

TEST_F(SelectSheetTest, EveryWordMustBeFoundInNameRegionCountryOrAirport) {
    GazetteerSelectSheet* sheet = open();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    const struct {
        const char* text;
        QStringList keys;
    } cases[] = {
        {"", {"1", "2", "3", "4", "5", "6", "7"}},
        {"    ", {"1", "2", "3", "4", "5", "6", "7"}},
        {"york", {"4", "3"}}, // the name that is the word first
        {"new york", {"3"}},
        {"   new  york ", {"3"}},
        {"york pennsylvania", {"4"}}, // the words match different properties
        {"york usa", {"4", "3"}},     // the country comes from the zone
        {"ZURICH", {"1"}},            // accents and case ignored
        {"sao", {"2"}},
        {"paulo", {"6", "2"}}, // a name beginning with the word first
        {"gru", {"2"}},        // airport
        {"paulo bahia", {"6"}},
        {"york brazil", {}},
        {"\tyork", {}}, // a tab belongs to the word
    };
    // One sheet serves all the cases, so each also shows that the list recovers from the text
    // before it, even from one that found nothing.
    for (const auto& c : cases) {
        type(*sheet, QString::fromUtf8(c.text));
        EXPECT_EQ(listed(*sheet), c.keys) << '"' << c.text << '"';
        // With no rows value(0) is a null reference, which must not be dereferenced. Otherwise
        // each new text selects the first row.
        if (!c.keys.isEmpty()) {
            EXPECT_EQ(sheet->selectedPlaces().value(0)->key(), c.keys.first()) << c.text;
        }
    }
    sheet->cancelButtonAction();
}

TEST_F(SelectSheetTest, TheWeatherFilterAdmitsOnlyFourCharacterStations) {
    // Each "?" stands for exactly one character. The filter holds alongside the text: "york" alone
    // would list 4 and 3, but here only 3 is left.
    GazetteerSelectSheet* sheet = open(weatherLike("????"));
    EXPECT_EQ(listed(*sheet), (QStringList{"1", "2", "3"}));
    type(*sheet, "york");
    EXPECT_EQ(listed(*sheet), QStringList{"3"}); // "KTHV1" is five long
    type(*sheet, "paulo");
    EXPECT_EQ(listed(*sheet), QStringList{"2"});
    type(*sheet, "  ");
    EXPECT_EQ(listed(*sheet), (QStringList{"1", "2", "3"}));
    sheet->cancelButtonAction();

    // A second sheet is a new object: the first one's filter does not reach it.
    GazetteerSelectSheet* plain = open();
    EXPECT_EQ(listed(*plain).size(), 7);
    plain->cancelButtonAction();
}

TEST_F(SelectSheetTest, ReturnActsAsOkOnlyWhileSomethingIsSelected) {
    GazetteerSelectSheet* sheet = open();
    // Becomes null when the sheet is deleted, so the end of its life can be checked without
    // touching a dangling pointer.
    QPointer<GazetteerSelectSheet> alive(sheet);
    type(*sheet, "nowhere at all");
    EXPECT_TRUE(listed(*sheet).isEmpty());
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    // Calls the action directly, past the disabled button, so the action's own check for an empty
    // selection is tested too.
    sheet->okButtonAction(); // nothing selected: no place is handed over
    EXPECT_TRUE(delegate.notes.isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->searchField()->text(), "nowhere at all");

    type(*sheet, "new york");
    ASSERT_TRUE(sheet->okButton()->isEnabled());
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    ASSERT_EQ(delegate.notes.size(), 1);
    EXPECT_EQ(delegate.notes[0].sheet, sheet);
    EXPECT_EQ(delegate.notes[0].locationKey, "3");
    EXPECT_FALSE(sheet->isVisible());
    // No event loop runs here, so the pending deferred delete has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()); // the sheet let itself go
}

TEST_F(SelectSheetTest, ArrowsInTheFieldWalkTheListAndReturnOrDoubleClickThereChooses) {
    const auto selected = [](GazetteerSelectSheet* sheet) {
        return sheet->selectedPlaces().value(0)->key();
    };
    GazetteerSelectSheet* sheet = open();
    type(*sheet, "new"); // New York, Newark
    QTest::keyClick(sheet->searchField(), Qt::Key_Down);
    EXPECT_EQ(selected(sheet), "5");
    QTest::keyClick(sheet->searchField(), Qt::Key_Down); // stays on the last row
    EXPECT_EQ(selected(sheet), "5");
    QTest::keyClick(sheet->searchField(), Qt::Key_Up);
    // The first Up goes from Newark back to New York, and the second stays on the first row.
    QTest::keyClick(sheet->searchField(), Qt::Key_Up);
    EXPECT_EQ(selected(sheet), "3");
    EXPECT_EQ(sheet->searchField()->text(), "new");
    QTest::keyClick(sheet->searchField(), Qt::Key_Down);
    // Sent to the table rather than the field, to show that Return chooses from there as well.
    QTest::keyClick(sheet->table(), Qt::Key_Return);
    ASSERT_EQ(delegate.notes.size(), 1);
    EXPECT_EQ(delegate.notes[0].locationKey, "5");

    GazetteerSelectSheet* other = open();
    type(*other, "paulo");
    // "paulo" lists 6 and then 2, so row 1 is place 2. visualRect is in viewport coordinates,
    // which is why the clicks go to the viewport.
    const QRect second = other->table()->visualRect(other->itemsController()->index(1, 0));
    QTest::mouseClick(other->table()->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(other->table()->viewport(), Qt::LeftButton, {}, second.center());
    // The single click before only selected the row; the double click added exactly one note.
    ASSERT_EQ(delegate.notes.size(), 2);
    EXPECT_EQ(delegate.notes[1].locationKey, "2");
}

TEST_F(SelectSheetTest, ClearingTheFieldAfterNoMatchSelectsTheFirstRowAgain) {
    GazetteerSelectSheet* sheet = open();
    type(*sheet, "nowhere at all");
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    // Clearing the text brings back the full list, and with it a selection, which enables OK
    // again.
    type(*sheet, "");
    EXPECT_EQ(sheet->selectedPlaces().value(0)->key(), "1");
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    sheet->cancelButtonAction();
}

TEST_F(SelectSheetTest, CancelAndEscapeTellNobody) {
    GazetteerSelectSheet* sheet = open();
    type(*sheet, "york");
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    GazetteerSelectSheet* other = open();
    // The key goes to the sheet itself, not to its field or a button.
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_FALSE(other->isVisible());
    EXPECT_TRUE(delegate.notes.isEmpty());
    // With nobody listening OK just ends the sheet.
    GazetteerSelectSheet* orphan = GazetteerSelectSheet::open(&parent, {}, *places.gazetteer);
    orphan->okButtonAction();
    EXPECT_FALSE(orphan->isVisible());
}

TEST_F(SelectSheetTest, FollowsEditsAndRemovalsWhileOpen) {
    GazetteerSelectSheet* sheet = open();
    type(*sheet, "geneve");
    EXPECT_TRUE(listed(*sheet).isEmpty());
    // The text is not typed again: the open sheet takes up the new name by itself, and "geneve"
    // matches it with the accent ignored.
    places.at("1")->setName("Genève"); // folded again after the edit
    EXPECT_EQ(listed(*sheet), QStringList{"1"});
    type(*sheet, "york");
    EXPECT_EQ(listed(*sheet), (QStringList{"4", "3"}));
    // Place 4 led because its whole name was the word. After both renames that holds for 3, so the
    // order turns round.
    places.at("3")->setName("York"); // ranked again after the edit
    places.at("4")->setName("East York");
    EXPECT_EQ(listed(*sheet), (QStringList{"3", "4"}));
    // Removes the place in the first row; 4 takes over the selection, so OK sends "4".
    places.gazetteer->removeLocation(places.at("3"));
    EXPECT_EQ(listed(*sheet), QStringList{"4"});
    sheet->okButtonAction();
    ASSERT_EQ(delegate.notes.size(), 1);
    EXPECT_EQ(delegate.notes[0].locationKey, "4");
}

} // namespace
