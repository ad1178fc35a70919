#include "platform/PropertyList.h"
#include "platform/RegularFile.h"
#include "platform/UserDefaults.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace qv;

namespace {

// A file of `size` bytes that holds `start` and then nothing written (a hole reads as zeros).
void sparseFile(const QString& path, const QByteArray& start, qint64 size) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(start);
    ASSERT_TRUE(f.resize(size));
}

} // namespace

// A limit refuses a larger file before reading it: even one far larger than memory is refused at
// once. A file of exactly the limit is read.
TEST(FileSizeLimits, AFileOverTheLimitIsRefusedUnread) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/file";
    sparseFile(path, "abc", 4096);
    EXPECT_EQ(readRegularFile(path, nullptr, 4096)->size(), 4096);
    QString error;
    EXPECT_FALSE(readRegularFile(path, &error, 4095));
    EXPECT_TRUE(error.contains("4096 bytes")) << error.toStdString();
    sparseFile(path, "abc", qint64(1) << 40);
    EXPECT_FALSE(readRegularFile(path, &error, kMaxSettingsFileBytes));
    EXPECT_FALSE(plist::readFile(path, &error, kMaxSettingsFileBytes));
    EXPECT_TRUE(error.contains("64 MiB")) << error.toStdString();
}

// A settings file larger than any the program writes is not taken, however well formed: it is
// kept aside like a damaged one, and the settings start afresh.
TEST(FileSizeLimits, ASettingsFileOverTheLimitIsKeptAside) {
    TempHome home;
    const QString path = UserDefaults::standardPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        UserDefaults seed(path);
        seed.setBool("Planted", true);
        ASSERT_TRUE(seed.synchronize());
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Blanks after the document: still a well-formed property list.
        const QByteArray blanks(1 << 20, ' ');
        for (qint64 n = f.size(); n <= kMaxSettingsFileBytes; n += blanks.size())
            f.write(blanks);
    }
    UserDefaults d(path);
    EXPECT_FALSE(d.boolForKey("Planted"));
    const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({"*.damaged-*"});
    EXPECT_EQ(aside.size(), 1);
}
