/*
 * Clicks the Preferences window's check boxes with simulated mouse events and reads the effect
 * back from a live strip of three clocks. The strip is set up before the first click, so each
 * change has to reach it while it is already running.
 */
#include "PlacesFixture.h"

#include "app/PreferencesController.h"
#include "places/LocationPicker.h"
#include "strip/DigitalClockView.h"
#include "strip/StripController.h"
#include "strip/StripWindow.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

// The Preferences switches reach the real strip through its two notifications.
TEST(PreferencesAndStrip, SwitchesChangeTheStripsLabelsAndLevel) {
    PlacesFixture f;
    f.corePlaces = {f.place("6104", "First", "ZZ/Earth"), f.place("4515", "Second", "ZZ/Earth"),
                    f.place("2933", "Third", "ZZ/Earth")};
    f.writeResources();
    Gazetteer& gazetteer = f.open();
    UserDefaults::standard().reload();
    StripController strip(gazetteer);
    strip.setUp();
    ASSERT_EQ(strip.clockCount(), 3);

    PreferencesController& prefs = PreferencesController::preferencesController();
    prefs.showWindow();
    prefs.displayTabContentViewForTag(PreferencesController::GeneralPane);
    auto click = [&](const char* key) {
        auto* box = prefs.window()->findChild<QCheckBox*>(key);
        // A fatal check inside a lambda only leaves the lambda: with no such box the click is
        // skipped and the test goes on to its later checks.
        ASSERT_NE(box, nullptr);
        // A check box reacts only over its indicator and label, so the click goes near the left
        // edge rather than to the centre of a wide box.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    };
    auto masks = [&] {
        QList<int> m;
        for (const auto& clock : strip.clockControllers())
            m << clock->clockView()->locationPicker()->nameMask();
        return m;
    };
    // The mask adds up: 1 to begin with, region adds 2 (1 + 2 = 3), country adds 4 (3 + 4 = 7),
    // and taking region away leaves 7 - 2 = 5.
    EXPECT_EQ(masks(), (QList<int>{1, 1, 1}));
    click("StripWindowShowRegion");
    EXPECT_EQ(masks(), (QList<int>{3, 3, 3}));
    click("StripWindowShowCountry");
    EXPECT_EQ(masks(), (QList<int>{7, 7, 7}));
    click("StripWindowShowRegion");
    EXPECT_EQ(masks(), (QList<int>{5, 5, 5}));
    EXPECT_FALSE(strip.stripWindow()->floats());
    click("StripWindowFloats");
    EXPECT_TRUE(strip.stripWindow()->floats());
    click("StripWindowFloats");
    EXPECT_FALSE(strip.stripWindow()->floats());
    prefs.window()->close();
    UserDefaults::standard().reload();
}
