#include "platform/AtomicWrite.h"
#include "platform/PropertyList.h"

#include "support/FullDisk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QVariantMap document(int entries) {
    QVariantMap root;
    for (int i = 0; i < entries; ++i)
        root.insert(QStringLiteral("Key%1").arg(i), QStringLiteral("a value that takes some room"));
    return root;
}

} // namespace

TEST(AtomicWrite, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/settings.plist";
    ASSERT_TRUE(plist::writeFile(path, document(20)));
    const QByteArray before = contents(path);
    // Larger documents than the limit: the first write is cut short, the next one refused.
    for (const int entries : {200, 2000}) {
        QString error;
        {
            FullDisk full(4096);
            EXPECT_FALSE(plist::writeFile(path, document(entries), &error));
        }
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(contents(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"settings.plist"});
    }
    // Room again: the write goes through.
    ASSERT_TRUE(plist::writeFile(path, document(200)));
    EXPECT_EQ(plist::readFile(path)->toMap().size(), 200);
}

TEST(AtomicWrite, KeepsTheModeAndWritesThroughALink) {
    QTemporaryDir dir;
    const QString target = dir.path() + "/real.plist";
    const QString link = dir.path() + "/link.plist";
    ASSERT_TRUE(writeFileAtomically(target, "one"));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(writeFileAtomically(link, "two"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(target), "two");
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(AtomicWrite, LeftoversOfUnfinishedWritesAreRemovedButNotThoseOfARunningWriter) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // A process id that no process has any more: a child's, once it has ended.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const QString dead = QString::number(gone);
    const QString live = QString::number(::getppid());
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    struct Case {
        QString name;
        bool old;
        bool removed;
    } const cases[] = {
        {"a.plist.new-" + dead + "-k3x9", false, true},  // its writer is gone
        {"b.plist.new-" + live + "-k3x9", false, false}, // its writer may still be at work
        {"c.plist.new-" + live + "-k3x9", true, true},   // far older than any write
        {"d.plist.new-1dzq8f", true, true},              // of an older version, stale
        {"e.plist.new-1dzq8f", false, false},            // of an older version, recent
        {"f.plist.new-" + QString::number(::getpid()) + "-a", false, false}, // ours
        {"g.plist", true, false},
        {"h.plist.new", true, false},
        {"i.plist.new-ABC", true, false},
        {"j.plist.new-" + dead + "-", true, false},
    };
    for (const Case& c : cases) {
        QFile f(folder + "/" + c.name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("partial");
        f.flush();
        if (c.old) f.setFileTime(hourAgo, QFileDevice::FileModificationTime);
        f.close();
    }
    // A locked file is being written, whatever its name and age say.
    const QString locked = folder + "/k.plist.new-" + dead + "-k3x9";
    const int lockedFd = ::open(QFile::encodeName(locked).constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(lockedFd, 0);
    ASSERT_EQ(::flock(lockedFd, LOCK_EX), 0);
    // A link is not ours to remove, nor what it points to.
    QFile::link(folder + "/g.plist", folder + "/l.plist.new-" + dead + "-k3x9");

    removeLeftoverTemporaries(folder);
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(folder + "/" + c.name), !c.removed) << c.name.toStdString();
    EXPECT_TRUE(QFile::exists(locked));
    EXPECT_TRUE(QFileInfo(folder + "/l.plist.new-" + dead + "-k3x9").isSymLink());
    EXPECT_EQ(contents(folder + "/g.plist"), "partial");
    ::close(lockedFd);

    // Files of another user stay (only root can make one here).
    if (::getuid() == 0) {
        const QString others = folder + "/m.plist.new-" + dead + "-k3x9";
        QFile f(others);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 65534, 65534), 0);
        removeLeftoverTemporaries(folder);
        EXPECT_TRUE(QFile::exists(others));
    }
}
