#include "platform/AtomicWrite.h"
#include "platform/PropertyList.h"

#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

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
