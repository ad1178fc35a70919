#include "PlacesFixture.h"

#include "app/AppDelegate.h"
#include "app/BundleInfo.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace qv;

namespace {

// The built program on the offscreen platform, with the fixture's resources.
void startProgram(QProcess& program, const PlacesFixture& f) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORVANE_RESOURCES", f.resources());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QUORVANE_EXECUTABLE, {});
}

} // namespace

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
    startProgram(program, f);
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

// The real program opens the windows the settings name and, at quit, stores which were shown;
// the pane chosen last stays chosen.
TEST(Startup, ProgramOpensAndStoresTheWindowsTheSettingsName) {
    struct Case {
        bool strip, palette;
    } const cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "strip " << c.strip << " palette " << c.palette);
        PlacesFixture f;
        f.corePlaces = {f.place("6104", "First", "ZZ/Earth")};
        f.writeResources();
        f.defaults->setBool("OpenClockStrip", c.strip);
        f.defaults->setBool("OpenQUorvane", c.palette);
        f.defaults->setInteger("PaletteSelectedTab", 5);

        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        startProgram(program, f);
        ASSERT_TRUE(program.waitForStarted());
        const QString user = f.installed() + "/com.lomarvik.locations.user.plist";
        for (int i = 0; i < 200 && !QFile::exists(user); ++i)
            QThread::msleep(50);
        QThread::msleep(500);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
        UserDefaults after(UserDefaults::standardPath());
        EXPECT_EQ(after.boolForKey("OpenClockStrip"), c.strip);
        EXPECT_EQ(after.boolForKey("OpenQUorvane"), c.palette);
        EXPECT_EQ(after.integerForKey("PaletteSelectedTab"), 5);
        EXPECT_EQ(after.objectForKey("UpdateCheckURL"), QVariant(QString()));
        EXPECT_EQ(after.arrayForKey("StripWindowClockItems").size(), 3);
    }
}

// The program's own command line and its checks before any window: what it prints and its exit
// status, with no display at all.
TEST(Startup, CommandLineAndMissingDisplayOrResources) {
    enum Env {
        NoDisplay,
        UnreachableDisplay,
        UnreachableWayland,
        OffscreenNoResources,
        NoResources
    };
    const struct Case {
        QStringList args;
        Env env;
        int status;
        QString out;    // all of standard output, when given
        QString errHas; // a text standard error holds (exactly once)
    } cases[] = {
        {{}, NoDisplay, 1, "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {{}, UnreachableWayland, 1, "", "(WAYLAND_DISPLAY quorvane-test-none)"},
        {{}, UnreachableDisplay, 1, "", "a graphical display is needed, and none was found"},
        {{"--version"}, NoDisplay, 0, "Quorvane " + versionNumbers() + "\n", ""},
        {{"-v"}, NoDisplay, 0, "Quorvane " + versionNumbers() + "\n", ""},
        {{"--help"}, NoDisplay, 0, "", ""},
        {{"--bogus"}, NoDisplay, 2, "", "Unknown option 'bogus'"},
        {{"--help-all"}, NoDisplay, 2, "", "Unknown option 'help-all'"},
        {{"extra"}, NoDisplay, 2, "", "takes no arguments"},
        {{"--version", "extra"}, NoDisplay, 2, "", "takes no arguments"},
        {{}, OffscreenNoResources, 1, "", "/nonexistent/resources"},
        // The toolkit's own options, in its spellings, reach the toolkit: without a display in
        // the environment, "-platform offscreen" alone opens one.
        {{"-style", "Fusion", "-platform", "offscreen", "-reverse"},
         NoResources,
         1,
         "",
         "/nonexistent/resources"},
        {{"--style=Fusion", "-display", ":97", "-qwindowtitle", "T", "--version"},
         NoDisplay,
         0,
         "Quorvane " + versionNumbers() + "\n",
         ""},
        {{"-stylish"}, NoDisplay, 2, "", "Unknown option 'stylish'"},
        {{"-style"}, NoDisplay, 2, "", "Missing value after '-style'"},
    };
    ASSERT_EQ(versionNumbers(), "1.0.0 (10000)");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.args.join(' ').toStdString() << " env " << c.env);
        TempHome home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        if (c.env == UnreachableDisplay) {
            env.insert("QT_QPA_PLATFORM", "xcb");
            env.insert("DISPLAY", "127.0.0.1:97");
        }
        if (c.env == UnreachableWayland) {
            env.insert("QT_QPA_PLATFORM", "wayland");
            env.insert("WAYLAND_DISPLAY", "quorvane-test-none");
        }
        if (c.env == OffscreenNoResources) env.insert("QT_QPA_PLATFORM", "offscreen");
        if (c.env == OffscreenNoResources || c.env == NoResources)
            env.insert("QUORVANE_RESOURCES", "/nonexistent/resources");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QUORVANE_EXECUTABLE, c.args);
        ASSERT_TRUE(program.waitForFinished(10000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << err.toStdString();
        if (!c.out.isEmpty()) {
            EXPECT_EQ(out, c.out);
        }
        if (!c.errHas.isEmpty()) {
            EXPECT_EQ(err.count(c.errHas), 1) << err.toStdString();
        }
        if (c.env != OffscreenNoResources && c.env != NoResources && c.status == 1) {
            // One line, without the toolkit's advice to reinstall.
            EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        }
        if (c.args == QStringList{"--help"}) {
            EXPECT_TRUE(out.contains("--help") && out.contains("--version")) << out.toStdString();
            EXPECT_FALSE(out.contains("--help-all"));
            EXPECT_TRUE(out.contains("--style <style>") && out.contains("--platform <name>"));
            // The program's name, not the path it was started by.
            EXPECT_TRUE(out.startsWith("Usage: quorvane [options]")) << out.toStdString();
        }
    }
}

// A quit signal at any moment of a start with overlong stored lists ends the program soon and
// loses nothing: the settings and place files stay readable, no temporary file is left, and a
// program that got as far as its quit order stores the lists cut to their size.
TEST(Startup, AQuitSignalDuringStartUpLosesNothing) {
    for (const int delay : {0, 40, 150, 400}) {
        SCOPED_TRACE(testing::Message() << "signal after " << delay << " ms");
        PlacesFixture f;
        f.corePlaces = {f.place("6104", "First", "ZZ/Earth"),
                        f.place("4515", "Second", "ZZ/Earth")};
        f.writeResources();
        QVariantList clocks, rows;
        for (int i = 0; i < 20000; ++i) {
            clocks.append(QVariantMap{{"Location", "4515"}});
            rows.append("6104");
        }
        f.defaults->setObject("StripWindowClockItems", clocks);
        f.defaults->setObject("SchedulesLocations", rows);

        QProcess program;
        startProgram(program, f);
        ASSERT_TRUE(program.waitForStarted());
        QThread::msleep(delay);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(20000));

        const auto settings = plist::readFile(UserDefaults::standardPath());
        ASSERT_TRUE(settings);
        const QVariantList storedClocks = settings->toMap().value("StripWindowClockItems").toList();
        const QVariantList storedRows = settings->toMap().value("SchedulesLocations").toList();
        if (program.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(program.exitCode(), 0);
            // Either untouched (quit before the lists were read) or stored cut to size.
            EXPECT_TRUE(storedClocks.size() == 20000 || storedClocks.size() == 10);
            EXPECT_TRUE(storedRows.size() == 20000 || storedRows.size() == 7 + 1000);
        } else {
            EXPECT_EQ(storedClocks.size(), 20000); // ended before anything was written
        }
        for (const QString& folder :
             {QFileInfo(UserDefaults::standardPath()).absolutePath(), f.installed()})
            EXPECT_EQ(QDir(folder).entryList({"*.new-*"}, QDir::Files | QDir::Hidden),
                      QStringList());
    }
}
