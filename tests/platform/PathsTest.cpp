/*
 * Checks which folders are chosen for settings, support files and caches when the environment
 * variables are good, relative, empty or missing, and that nothing is stored when there is no home
 * folder at all. The tests change the real process environment, so a TempHome object is made
 * before the first change. The part that needs another user runs in a child process, because root
 * once given up cannot be taken back.
 */
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include "support/InChild.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace qv;

namespace {

// The home folder the password database gives this user: the oracle when HOME is missing.
QString databaseHome() {
    // getpwuid returns null for a user without an entry, which becomes an empty string here.
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_dir) : QString();
}

// Null removes the variable, while "" leaves it set but empty; the cases below need both states.
void setOrUnset(const char* name, const char* value) {
    if (value)
        qputenv(name, value);
    else
        qunsetenv(name);
}

} // namespace

TEST(Paths, FoldersFollowTheBaseDirectoryRulesInABrokenEnvironment) {
    ASSERT_FALSE(databaseHome().isEmpty());
    const QString db = databaseHome();
    struct Case {
        const char* what;
        const char* home;
        const char* config;
        const char* data;
        const char* cache;
        QString settings, places, caches;
    } const cases[] = {
        {"HOME alone", "/h", nullptr, nullptr, nullptr, "/h/.config", "/h/.local/share",
         "/h/.cache"},
        {"absolute XDG folders", "/h", "/x/c", "/x/d", "/x/k", "/x/c", "/x/d", "/x/k"},
        {"relative XDG folders are ignored", "/h", "c", "./d", "k/", "/h/.config",
         "/h/.local/share", "/h/.cache"},
        {"empty XDG folders", "/h", "", "", "", "/h/.config", "/h/.local/share", "/h/.cache"},
        {"HOME unset", nullptr, nullptr, nullptr, nullptr, db + "/.config", db + "/.local/share",
         db + "/.cache"},
        {"HOME empty", "", nullptr, "/x/d", "rel", db + "/.config", "/x/d", db + "/.cache"},
    };
    for (const Case& c : cases) {
        TempHome restoresTheEnvironment;
        setOrUnset("HOME", c.home);
        setOrUnset("XDG_CONFIG_HOME", c.config);
        setOrUnset("XDG_DATA_HOME", c.data);
        setOrUnset("XDG_CACHE_HOME", c.cache);
        EXPECT_EQ(UserDefaults::standardPath().toStdString(),
                  (c.settings + "/quorvane/com.lomarvik.quorvane.plist").toStdString())
            << c.what;
        EXPECT_EQ(paths::applicationSupportFolder().toStdString(),
                  (c.places + "/Quorvane").toStdString())
            << c.what;
        EXPECT_EQ(paths::cachesFolder().toStdString(), (c.caches + "/Quorvane").toStdString())
            << c.what;
    }
}

TEST(Paths, WithoutAnyHomeNothingIsStored) {
    if (::getuid() != 0) GTEST_SKIP() << "only root can become a user the database lacks";
    TempHome restoresTheEnvironment;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qunsetenv(name);
    // A user without an entry in the password database, and so without a home folder.
    const std::optional<int> result = resultInChild([] {
        // The group must change first: after setuid the process no longer has the right to change
        // it. A result of 9 means the setup failed, which includes the database knowing user 54321
        // after all.
        if (::setgid(54321) != 0 || ::setuid(54321) != 0 || ::getpwuid(54321)) return 9;
        if (!paths::applicationSupportFolder().isEmpty() || !paths::cachesFolder().isEmpty())
            return 1;
        UserDefaults defaults(UserDefaults::standardPath());
        // Here a failed synchronize is the expected outcome, so 0 stands for success of the check
        // and 2 for settings that were stored somewhere.
        return defaults.synchronize() ? 2 : 0;
    });
    EXPECT_EQ(result, 0);
}
