/*
 * Tries file modes and writes through symbolic links on real files in temporary folders. The first
 * test calls setOwnFileMode, the second writeFileAtomically, and the third reaches the disk
 * through UserDefaults::synchronize. Besides the returned result, they check what is left behind:
 * modes, contents, the links themselves, and that nothing appears where a dangling link points.
 * Cases that need a file of another user run only as root.
 */
#include "platform/AtomicWrite.h"
#include "platform/FileMode.h"
#include "platform/UserDefaults.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace {

// lstat rather than stat, so a link answers for itself and not for its target. The result holds
// the file type too, hence the callers' mask: 0100600 & 07777 is 0600. A path that cannot be
// examined gives 0.
mode_t modeOf(const QString& path) {
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// The mode is set by chmod after the file is made, since the umask would otherwise have a say in
// it. A failed ASSERT leaves only this helper; the calling test goes on.
void makeFile(const QString& path, const QByteArray& bytes, mode_t mode) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Follows links. A missing file, a folder and an empty file all give an empty array.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another local user, for the cases only root can set up.
std::optional<uid_t> nobody() {
    // Giving a file to another user takes root, so for anyone else the answer is empty and those
    // cases are left out.
    if (::geteuid() != 0) return std::nullopt;
    const passwd* pw = ::getpwnam("nobody");
    return pw ? std::optional<uid_t>(pw->pw_uid) : std::nullopt;
}

} // namespace

// The mode is set on the file itself: what a link names keeps its own, and so does anything that
// is not a regular file of this user.
TEST(FileLinks, AModeIsSetOnlyOnARegularFileOfOurs) {
    QTemporaryDir dir;
    const QString secret = dir.path() + "/secret";
    const QString mine = dir.path() + "/mine";
    const QString folder = dir.path() + "/folder";
    const QString theirs = dir.path() + "/theirs";
    makeFile(secret, "private", 0600);
    makeFile(mine, "ours", 0600);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    makeFile(theirs, "theirs", 0600);
    const auto other = nobody();
    if (other) {
        // A group of -1 leaves the group as it is.
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), *other, gid_t(-1)), 0);
    }
    ASSERT_TRUE(QFile::link(secret, dir.path() + "/link"));
    // A link can be made to a path that does not exist; this one dangles from the start.
    ASSERT_TRUE(QFile::link(dir.path() + "/gone", dir.path() + "/dangling"));

    EXPECT_TRUE(setOwnFileMode(mine, 0644));
    EXPECT_EQ(modeOf(mine) & 07777, 0644u);
    EXPECT_TRUE(setOwnFileMode(mine, 0644)); // already so: nothing to do
    // The target belongs to this user as well, so the refusal is owed to the link and not to the
    // owner.
    EXPECT_FALSE(setOwnFileMode(dir.path() + "/link", 0644));
    EXPECT_EQ(modeOf(secret) & 07777, 0600u);
    EXPECT_FALSE(setOwnFileMode(dir.path() + "/dangling", 0644));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/gone"));
    EXPECT_FALSE(setOwnFileMode(folder, 0644));
    EXPECT_EQ(modeOf(folder) & 07777, 0700u);
    if (other) {
        // Root may change the mode of any user's file, so the refusal has to come from
        // setOwnFileMode itself.
        EXPECT_FALSE(setOwnFileMode(theirs, 0644));
        EXPECT_EQ(modeOf(theirs) & 07777, 0600u);
    }
}

// A write through a link replaces its target only when that is a regular file of this user; any
// other link stays as it was, nothing is made where it points, and the reason is given.
TEST(FileLinks, AWriteFollowsOnlyALinkToARegularFileOfOurs) {
    struct Case {
        const char* what;
        std::function<QString(const QString& dir)> target; // made; answers the link's target
        bool written;
        bool needsOtherUser = false;
    };
    const Case cases[] = {
        {"a file of ours, mode 0600",
         [](const QString& d) {
             makeFile(d + "/dotfile", "old", 0600);
             return d + "/dotfile";
         },
         true},
        {"a link to a link to a file of ours",
         [](const QString& d) {
             // Makes a chain: settings.plist names middle, which names dotfile. The write has to
             // land in dotfile.
             makeFile(d + "/dotfile", "old", 0600);
             QFile::link(d + "/dotfile", d + "/middle");
             return d + "/middle";
         },
         true},
        {"nothing", [](const QString& d) { return d + "/elsewhere/new.plist"; }, false},
        {"nothing, in a folder that exists", [](const QString& d) { return d + "/new.plist"; },
         false},
        {"a folder",
         [](const QString& d) {
             QDir().mkpath(d + "/folder");
             return d + "/folder";
         },
         false},
        {"a loop", [](const QString& d) { return d + "/settings.plist"; }, false},
        {"another user's file",
         [](const QString& d) {
             makeFile(d + "/theirs", "theirs", 0600);
             // nobody() holds a value here because the loop skips this case, before calling
             // target, when it does not.
             if (::chown(QFile::encodeName(d + "/theirs").constData(), *nobody(), gid_t(-1)) != 0)
                 ADD_FAILURE();
             return d + "/theirs";
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsOtherUser && !nobody()) continue;
        QTemporaryDir dir;
        const QString link = dir.path() + "/settings.plist";
        // The target is made and read before the link exists. In the loop case the link then gets
        // its own path as target, so its contents are empty both before and after.
        const QString target = c.target(dir.path());
        const QByteArray before = contents(target);
        ASSERT_TRUE(QFile::link(target, link));
        // QDir::System is needed for dangling links to be listed. Taken once the link is in place,
        // the list later shows up any file the refused write left behind.
        const QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System);
        QString error;
        EXPECT_EQ(writeFileAtomically(link, "new", &error), c.written);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        // Only the first step of a chain is compared: the link must still name middle, not the
        // dotfile behind it.
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        if (c.written) {
            EXPECT_EQ(contents(link), "new");
            // modeOf does not follow links, so the path is resolved to the final file first. That
            // file was made with 0600, which the write must carry over.
            EXPECT_EQ(modeOf(QFileInfo(link).canonicalFilePath()) & 07777, 0600u);
            continue;
        }
        EXPECT_TRUE(error.contains("nothing was written")) << error.toStdString();
        EXPECT_EQ(contents(target), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System), names);
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/elsewhere"));
    }
}

// The settings file: a link to the user's own file is written through and keeps its mode; a link
// to nothing stays one, and no settings file appears where it points.
TEST(FileLinks, SettingsFollowALinkOnlyToAFileOfOurs) {
    TempHome home;
    const QString path = UserDefaults::standardPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString dotfile = home.path() + "/dotfiles/settings.plist";
    QDir().mkpath(home.path() + "/dotfiles");
    {
        // This object is gone before the link is made, so the one opened through the link has to
        // find "Kept" in the file.
        UserDefaults seed(dotfile);
        seed.setBool("Kept", true);
        ASSERT_TRUE(seed.synchronize());
    }
    // Set after synchronize(), which has written the file by then.
    ASSERT_EQ(::chmod(QFile::encodeName(dotfile).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dotfile, path));
    {
        UserDefaults d(path);
        EXPECT_TRUE(d.boolForKey("Kept"));
        d.setBool("Added", true);
        EXPECT_TRUE(d.synchronize());
    }
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(modeOf(dotfile) & 07777, 0600u);
    // A new object, opened by the file's real path, shows that "Added" reached the disk and not
    // just the memory of d.
    EXPECT_TRUE(UserDefaults(dotfile).boolForKey("Added"));

    // Removes the link itself; the dotfile it names stays.
    ASSERT_TRUE(QFile::remove(path));
    // Neither the file nor its folder exists, and the refused write must make neither.
    const QString nowhere = home.path() + "/nowhere/settings.plist";
    ASSERT_TRUE(QFile::link(nowhere, path));
    UserDefaults d(path);
    d.setBool("Added", true);
    EXPECT_FALSE(d.synchronize());
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/nowhere"));
}
