/*
 * Checks the texts, version and icon that the program takes from its resources. The string table
 * answers a failed lookup with the key itself, and both table tests rest on that rule. The version
 * tests feed made-up dictionaries first and then the program's own, and the icon tests compare the
 * full set of sizes with the limited one for windows.
 */
#include "app/BundleInfo.h"
#include "app/StringsTable.h"
#include "platform/PropertyList.h"
#include "support/TempHome.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

#include <limits>

using namespace qv;

TEST(StringsTable, AKeyTheTableLacksGivesTheKeyItself) {
    TempHome home;
    const QString good = home.path() + "/good.plist";
    plist::writeFile(good, QVariantMap{{"HidePalette", "Hide the Palette"},
                                       {"ShowPalette", qint64(3)}}); // not a text
    const QString damaged = home.path() + "/damaged.plist";
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<plist><dict><key>HidePalette</key>");
    // Closing flushes the buffered bytes, so the table finds the cut-off text on disk when it is
    // read below.
    f.close();
    // A well-formed list that even contains the key as an item, but has no dictionary at its root
    // to look it up in.
    const QString array = home.path() + "/array.plist";
    plist::writeFile(array, QVariantList{"HidePalette"});

    EXPECT_EQ(StringsTable(good).text("HidePalette"), "Hide the Palette");
    EXPECT_EQ(StringsTable(good).text("ShowPalette"), "ShowPalette");
    EXPECT_EQ(StringsTable(good).text("HideClockStrip"), "HideClockStrip");
    for (const QString& path : {damaged, array, home.path() + "/missing.plist"})
        EXPECT_EQ(StringsTable(path).text("HidePalette"), "HidePalette") << path.toStdString();
}

TEST(StringsTable, TheShippedTableHasEveryKeyOfTheShell) {
    const StringsTable table(QString(QUORVANE_SOURCE_RESOURCES) + "/" + kStringsTableFileName);
    for (const char* key : {"CheckForUpdatesMenuTitle", "HideClockStrip", "ShowClockStrip",
                            "HidePalette", "ShowPalette", "AboutBoxMessage"}) {
        EXPECT_NE(table.text(key), key) << key;
        // An empty text differs from its key and would pass the check above.
        EXPECT_FALSE(table.text(key).isEmpty()) << key;
    }
}

TEST(BundleInfo, VersionTextShowsTheBuildNumberInHexadecimal) {
    // The build is read as a decimal number from its leading digits and shown in base 16: 26 is 16
    // + 10, so 1A, and "12abc" counts as 12, so C. Leading spaces are skipped, and no digits or no
    // build at all gives 0.
    struct Case {
        QVariant shortVersion, build;
        const char* want;
    } const cases[] = {
        {"1.2.3", "26", "Version 1.2.3 (1A)"},  {"2.0", qint64(255), "Version 2.0 (FF)"},
        {"2.0", "abc", "Version 2.0 (0)"},      {"2.0", "12abc", "Version 2.0 (C)"},
        {"2.0", QVariant(), "Version 2.0 (0)"}, {"3.1", "  4096", "Version 3.1 (1000)"},
    };
    for (const Case& c : cases) {
        QVariantMap info{{"CFBundleShortVersionString", c.shortVersion}};
        // An invalid build leaves the key out of the dictionary, which tests a missing entry and
        // not an empty one.
        if (c.build.isValid()) info.insert("CFBundleVersion", c.build);
        EXPECT_EQ(versionString(info), c.want);
    }
}

TEST(BundleInfo, TheProgramCarriesTheProjectVersion) {
    const QVariantMap& info = infoDictionary();
    EXPECT_EQ(info.value("CFBundleShortVersionString").toString(), QUORVANE_PROJECT_VERSION);
    EXPECT_EQ(shortVersion(), QUORVANE_PROJECT_VERSION);
    // The opening bracket ends the match, so a longer version such as 1.2.34 can't pass for 1.2.3.
    // The build number stays open.
    EXPECT_TRUE(versionString().startsWith(QString("Version ") + QUORVANE_PROJECT_VERSION + " ("));
}

namespace {
// The program's icon as the program makes it, up to `largestSide` pixels square.
QIcon applicationIcon(int largestSide = std::numeric_limits<int>::max()) {
    return iconFromImages(applicationIconImagesAhead(largestSide).get());
}
} // namespace

TEST(BundleInfo, TheIconComesInTheThemesSizes) {
    const QIcon icon = applicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : {16, 32, 48, 256})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    const QImage small = icon.pixmap(QSize(16, 16)).toImage();
    EXPECT_EQ(small.size(), QSize(16, 16));
    EXPECT_GT(qAlpha(small.pixel(8, 8)), 200); // drawn, not a blank square
    // A window's icon leaves out what no window shows.
    const QList<QSize> windowSizes = applicationIcon(kWindowIconLargestSide).availableSizes();
    // Together with the loop below, this needs the limit to be at least 128.
    for (int side : {16, 32, 48, 128})
        EXPECT_TRUE(windowSizes.contains(QSize(side, side))) << side;
    for (const QSize& size : windowSizes)
        EXPECT_LE(size.width(), kWindowIconLargestSide);
}
