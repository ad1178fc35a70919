#include "PlacesFixture.h"

#include "app/AppDelegate.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace qv;

TEST(Startup, WindowSettingsGetTheirFirstValues) {
    struct Case {
        QVariant strip, palette;
        bool wantStrip, wantPalette;
    } const cases[] = {
        {QVariant(), QVariant(), true, true}, // first launch
        {false, false, true, true},           // quit with both hidden
        {false, true, false, true},
        {true, false, true, false},
    };
    for (const Case& c : cases) {
        TempHome home;
        UserDefaults& d = UserDefaults::standard();
        d.reload();
        if (c.strip.isValid()) d.setObject("OpenClockStrip", c.strip);
        if (c.palette.isValid()) d.setObject("OpenQUorvane", c.palette);
        AppDelegate::loadDefaults();
        EXPECT_EQ(d.boolForKey("OpenClockStrip"), c.wantStrip);
        EXPECT_EQ(d.boolForKey("OpenQUorvane"), c.wantPalette);
    }
    UserDefaults::standard().reload();
}

// The program itself: starts, installs the place files, and on SIGTERM quits in order, writing
// the place files and the favourites.
TEST(Startup, ProgramInstallsFilesAndQuitsCleanlyOnSigterm) {
    PlacesFixture f;
    f.corePlaces = {f.place("6104", "First", "ZZ/Earth"), f.place("4515", "Second", "ZZ/Earth")};
    f.writeResources();
    f.defaults->setObject("GazetteerSelectedItems", QVariantList{"4515"});

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORVANE_RESOURCES", f.resources());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QUORVANE_EXECUTABLE, {});
    ASSERT_TRUE(program.waitForStarted());
    const QString core = f.installed() + "/com.lomarvik.locations.core.plist";
    const QString user = f.installed() + "/com.lomarvik.locations.user.plist";
    for (int i = 0; i < 200 && !(QFile::exists(core) && QFile::exists(user)); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(core));
    ASSERT_TRUE(QFile::exists(user));
    QFile::remove(user); // written again at quit
    QThread::msleep(300);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(user));
    UserDefaults after(UserDefaults::standardPath());
    EXPECT_EQ(after.arrayForKey("GazetteerSelectedItems"), QVariantList{"4515"});
    EXPECT_TRUE(after.boolForKey("OpenClockStrip"));
}
