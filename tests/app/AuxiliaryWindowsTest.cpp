/*
 * Drives the About and Preferences windows through their shared controllers and checks what a
 * person would see or find on disk. The controllers and the standard settings outlive a single
 * test, so each test first makes a Settings, picks the pane it depends on and closes its windows
 * at the end. The checks follow a change from the switch to the settings, from there to whoever
 * listens, and finally into the settings file.
 */
#include "app/AboutController.h"
#include "app/BundleInfo.h"
#include "app/PreferencesController.h"
#include "app/StringsTable.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The member is built before the constructor's body runs and destroyed after the destructor's, so
// both reloads happen while the temporary home exists.
struct Settings {
    Settings() { UserDefaults::standard().reload(); }
    ~Settings() { UserDefaults::standard().reload(); }
    TempHome home;
};

QPoint screenCentre() {
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

} // namespace

TEST(AboutWindow, OneWindowShowsTheMessageAndVersionCentredEachTime) {
    Settings s;
    AboutController& about = AboutController::aboutController();
    EXPECT_EQ(&about, &AboutController::aboutController());
    about.showWindow();
    QWidget* window = about.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->objectName(), "About");
    EXPECT_EQ(about.messageField()->text(), localizedString("AboutBoxMessage"));
    // A lookup that fails gives back the key, so the comparison above would also pass with the
    // text missing from the table.
    EXPECT_NE(about.messageField()->text(), "AboutBoxMessage");
    const auto* version = window->findChild<QLabel*>("versionField");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), versionString());

    // Shown again after being moved and its text changed: the same window, centred, re-read.
    window->move(0, 0);
    about.messageField()->setText("changed");
    about.showWindow();
    EXPECT_EQ(about.window(), window);
    EXPECT_EQ(about.messageField()->text(), localizedString("AboutBoxMessage"));
    // The distance is the sum of the x and y offsets. Centres are whole pixels, so being one off
    // each way, 1 + 1 = 2, still counts as centred.
    EXPECT_LE((window->frameGeometry().center() - screenCentre()).manhattanLength(), 2);
    window->close();
}

TEST(PreferencesWindow, SwitchesWriteTheirSettingBeforeTellingTheStrip) {
    Settings s;
    PreferencesController& prefs = PreferencesController::preferencesController();
    prefs.showWindow();
    prefs.displayTabContentViewForTag(PreferencesController::GeneralPane);

    // What the strip sees when the settings' change reaches it.
    QObject listener;
    QStringList heard;
    // The listener is the connection's context, so the connection ends with it. It goes before the
    // Settings declared above, whose closing reload therefore can't reach the captured list.
    QObject::connect(&UserDefaults::standard(), &UserDefaults::valueChanged, &listener,
                     [&](const QString& key) {
                         // Reading the settings inside the signal is what proves the order: a
                         // switch that told its listeners before writing would record the old
                         // value here.
                         const UserDefaults& d = UserDefaults::standard();
                         heard << QString("%1 region=%2 country=%3 floats=%4")
                                      .arg(key)
                                      .arg(d.boolForKey("StripWindowShowRegion"))
                                      .arg(d.boolForKey("StripWindowShowCountry"))
                                      .arg(d.boolForKey("StripWindowFloats"));
                     });
    auto click = [&](const char* key) {
        // The key doubles as the switch's object name. A failed assertion leaves only this lambda,
        // and the missing line then shows up in the comparison below.
        auto* box = prefs.window()->findChild<QCheckBox*>(key);
        ASSERT_NE(box, nullptr) << key;
        // On the box itself: a click beside a short title misses it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    };
    click("StripWindowShowRegion");
    click("StripWindowShowCountry");
    click("StripWindowFloats");
    // The second click turns the region off again, so the last line reads region=0 while the other
    // two settings keep their 1.
    click("StripWindowShowRegion");
    const QStringList want = {
        "StripWindowShowRegion region=1 country=0 floats=0",
        "StripWindowShowCountry region=1 country=1 floats=0",
        "StripWindowFloats region=1 country=1 floats=1",
        "StripWindowShowRegion region=0 country=1 floats=1",
    };
    EXPECT_EQ(heard.join("\n").toStdString(), want.join("\n").toStdString());
    // A change made elsewhere (the strip's own menu) shows in the switch.
    UserDefaults::standard().setBool("StripWindowFloats", false);
    // No event loop runs between the change and this check, so the switch has to follow the signal
    // at once.
    EXPECT_FALSE(prefs.window()->findChild<QCheckBox*>("StripWindowFloats")->isChecked());
    prefs.window()->close();
}

TEST(PreferencesWindow, PaneSwitchResizesTheWindowAroundItsTopLeftCorner) {
    Settings s;
    PreferencesController& prefs = PreferencesController::preferencesController();
    prefs.showWindow();
    QMainWindow* window = prefs.window();
    EXPECT_EQ(&prefs, &PreferencesController::preferencesController());
    prefs.displayTabContentViewForTag(PreferencesController::GeneralPane);
    const QSize general = prefs.generalView()->size();
    const QSize updates = prefs.updatesView()->size();
    // With equal sizes the first two steps would expect no growth and prove nothing about
    // resizing.
    ASSERT_NE(general, updates);
    EXPECT_EQ(prefs.contentView(), prefs.generalView());

    struct Step {
        int tag;
        QWidget* shown;
        QSize grow; // by how much the window grows
    } const steps[] = {
        {PreferencesController::UpdatesPane, prefs.updatesView(), updates - general},
        {PreferencesController::GeneralPane, prefs.generalView(), general - updates},
        {2, nullptr,
         QSize(0, 0) - general}, // no pane: the box empties, the window shrinks by the pane
        {PreferencesController::UpdatesPane, prefs.updatesView(), updates},
    };
    for (const Step& st : steps) {
        // Measured afresh at each step, so the growth is relative to the pane before. With panes
        // of 400x200 and 400x120, the steps would grow the height by -80, +80, -200 and +120.
        const QRect before = window->geometry();
        prefs.toolbarButtonAction(st.tag);
        EXPECT_EQ(prefs.contentView(), st.shown) << "tag " << st.tag;
        EXPECT_EQ(window->geometry().topLeft(), before.topLeft()) << "tag " << st.tag;
        EXPECT_EQ(window->geometry().size(), before.size() + st.grow) << "tag " << st.tag;
    }
    // Shown again, it opens on the pane chosen last.
    window->close();
    prefs.showWindow();
    EXPECT_EQ(prefs.contentView(), prefs.updatesView());
    window->close();
}

TEST(PreferencesWindow, ClosingItWritesTheSettingsOutAndClosingAnotherDoesNot) {
    Settings s;
    UserDefaults::standard().setBool("StripWindowFloats", true);
    const QString path = UserDefaults::standardPath();
    ASSERT_TRUE(QFile::exists(path));

    AboutController::aboutController().showWindow();
    PreferencesController::preferencesController().showWindow();
    // Removed only after both windows are up, so that nothing written while showing them counts.
    // From here on the file can exist only if something writes it again.
    QFile::remove(path);
    AboutController::aboutController().window()->close();
    EXPECT_FALSE(QFile::exists(path));
    PreferencesController::preferencesController().window()->close();
    EXPECT_TRUE(QFile::exists(path));
    // A separate object built on the path reads the file itself, not the values the shared
    // settings hold in memory.
    EXPECT_TRUE(UserDefaults(path).boolForKey("StripWindowFloats"));
}
