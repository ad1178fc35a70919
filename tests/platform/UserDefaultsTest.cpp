/*
 * Checks that settings survive on disk and that a bad settings file neither stops the program nor
 * gets lost. Values set through one UserDefaults are read through a second one built on the same
 * path, which shows they reached the file. A file that can't be read is renamed with ".damaged-"
 * in its name, and a new one takes its place. Each test creates its TempHome before asking for the
 * standard path.
 */
#include "platform/UserDefaults.h"

#include "platform/PropertyList.h"
#include "support/FullDisk.h"
#include "support/InChild.h"
#include "support/SpecialFile.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

TEST(UserDefaults, IfMissingNeverOverwrites) {
    TempHome home;
    UserDefaults d(UserDefaults::standardPath());
    // False, zero and an empty string are stored values like others: the presence of the key
    // decides, not whether its value looks empty.
    d.setBool("StoredNo", false);
    d.setObject("Zero", qint64(0));
    d.setObject("Empty", QString());
    d.setBoolIfMissingKey(true, "StoredNo");
    d.setObjectIfMissingKey(qint64(5), "Zero");
    d.setObjectIfMissingKey(QStringLiteral("x"), "Empty");
    d.setBoolIfMissingKey(true, "Fresh");
    EXPECT_FALSE(d.boolForKey("StoredNo"));
    EXPECT_EQ(d.integerForKey("Zero"), 0);
    EXPECT_EQ(d.stringForKey("Empty"), QString());
    EXPECT_TRUE(d.boolForKey("Fresh"));
    EXPECT_FALSE(d.boolForKey("NeverStored"));

    // The first object is still alive, so the setters themselves must have written the file, not
    // its destructor.
    UserDefaults again(UserDefaults::standardPath());
    // A missing key also reads as false, so only contains() shows that the false was stored.
    EXPECT_TRUE(again.contains("StoredNo"));
    EXPECT_FALSE(again.boolForKey("StoredNo"));
    EXPECT_TRUE(again.boolForKey("Fresh"));
}

TEST(UserDefaults, DamagedFileIsKeptAside) {
    TempHome home;
    const QString path = UserDefaults::standardPath();
    // The test writes the file before any UserDefaults exists, so it has to create the folder
    // itself.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a property list");
    f.close();
    UserDefaults d(path);
    EXPECT_FALSE(d.contains("anything"));
    d.setBool("New", true);
    const QStringList aside =
        QDir(QFileInfo(path).absolutePath()).entryList({"*.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path).absolutePath() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a property list"));
}

TEST(UserDefaults, AWriteThatFailedIsTriedAgain) {
    TempHome home;
    const QString path = UserDefaults::standardPath();
    UserDefaults d(path);
    d.setObject("Kept", QStringLiteral("before"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        // The block ends the shortage before the retry below.
        FullDisk full(before.size() / 2);
        d.setObject("Big", QString(10000, 'x'));
        // setObject's failure shows here: the new value stays in memory, marked as unsaved.
        EXPECT_TRUE(d.hasUnsavedChanges());
    }
    // The failed write must leave the earlier file as it was, byte for byte.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    // At quit (or at the next change) the file gets everything.
    EXPECT_TRUE(d.synchronize());
    EXPECT_FALSE(d.hasUnsavedChanges());
    UserDefaults again(path);
    EXPECT_EQ(again.stringForKey("Big").size(), 10000);
    EXPECT_EQ(again.stringForKey("Kept"), "before");
}

TEST(UserDefaults, ADeeplyNestedFileIsKeptAsideAndTheProgramGoesOn) {
    TempHome home;
    const QString path = UserDefaults::standardPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A parser that recursed once per level could exhaust the stack on 100000 open arrays and take
    // the process down with it.
    f.write("<plist><dict><key>A</key>" + QByteArray("<array>").repeated(100000));
    f.close();
    UserDefaults d(path);
    EXPECT_FALSE(d.contains("A"));
    d.setBool("New", true);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList({"*.damaged-*"}, QDir::Files).size(),
              1);
    EXPECT_TRUE(UserDefaults(path).boolForKey("New"));
}

TEST(UserDefaults, APipeFolderOrSocketInPlaceOfTheFileIsKeptAsideWithoutWaiting) {
    const struct {
        SpecialFile kind;
        mode_t type;
        const char* reason;
    } cases[] = {{SpecialFile::NamedPipe, S_IFIFO, "named pipe"},
                 {SpecialFile::Folder, S_IFDIR, "folder"},
                 {SpecialFile::Socket, S_IFSOCK, "socket"}};
    for (const auto& c : cases) {
        TempHome home;
        const QString path = UserDefaults::standardPath();
        const QString folder = QFileInfo(path).absolutePath();
        QDir().mkpath(folder);
        ASSERT_TRUE(makeSpecialFile(path, c.kind)) << c.reason;
        // In a child: on a pipe, a blocking open would wait there for ever.
        const std::optional<int> result = resultInChild([&] {
            QString error;
            // Exit code 1 means that the read succeeded or its error didn't name the kind of file,
            // 2 that the new value wasn't found on disk.
            if (plist::readFile(path, &error) || !error.contains(c.reason)) return 1;
            UserDefaults d(path);
            d.setBool("After", true);
            return UserDefaults(path).boolForKey("After") ? 0 : 2;
        });
        // A child that gave no result leaves the optional empty, which doesn't equal 0 either.
        EXPECT_EQ(result, 0) << c.reason;
        EXPECT_EQ(fileKind(path), S_IFREG) << c.reason;
        // QDir lists pipes and sockets only when System is given.
        const QStringList aside =
            QDir(folder).entryList({"*.damaged-*"}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1) << c.reason;
        // The special file itself was renamed, so it keeps its type, while a regular file now
        // stands at the path.
        EXPECT_EQ(fileKind(folder + "/" + aside.first()), c.type) << c.reason;
    }
}
