// The cache file format and the POSIX file handling, without the builder.

#include "map/CacheFile.h"
#include "map/CacheAssembly.h"
#include "map/CacheLayout.h"
#include "map/CacheRecord.h"

#include "CacheTestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace qv::cache;
using namespace cachetest;

// A row holds 2700 columns and a repeat of column 0, so 2701 x 3 bytes = 8103. A layer holds 1350
// rows and a repeat of the last one, so 1351 x 8103 = 10947153. Three layers come to 32841459,
// where the four marker bytes begin.
TEST(CacheLayout, SizesAndOffsets) {
    EXPECT_EQ(kRowBytes, 8103u);
    EXPECT_EQ(kLayerBytes, 10947153u);
    EXPECT_EQ(kFileSize, 32841463u);
    EXPECT_EQ(kMarkerOffset, 32841459u);
    EXPECT_EQ(byteOffset(2700, 0, 0, 0), 8100u);
    EXPECT_EQ(byteOffset(0, 1350, 0, 0), 10939050u);
    EXPECT_EQ(byteOffset(5, 230, kLunarLayer, 2), 10947153u + 230u * 8103 + 15 + 2);
    EXPECT_EQ(byteOffset(2700, 1350, kNightLayer, 2) + 1, kMarkerOffset) << "the last data byte";
}

TEST(CacheLayout, StripFileNames) {
    struct Case {
        int kind, layer, strip;
        const char* name;
    };
    // The name depends on kind and layer together: layer 0 is SOL for kind 2 but POL for kind 3. A
    // layer out of range, such as 7 or -1, is named like layer 0, and kinds 1 and 4 get an empty
    // name.
    const Case cases[] = {
        {2, 0, 1, "SOL-1.jpg"}, {2, 1, 2, "LUN-2.jpg"},  {2, 2, 6, "DRK-6.jpg"},
        {3, 0, 3, "POL-3.jpg"}, {3, 1, 4, "PNT-4.jpg"},  {3, 2, 5, "DRK-5.jpg"},
        {2, 7, 1, "SOL-1.jpg"}, {3, -1, 2, "POL-2.jpg"}, {1, 0, 1, ""},
        {4, 1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filenameForMap(c.kind, c.layer, c.strip), c.name) << c.kind << c.layer << c.strip;
    EXPECT_EQ(cacheFileName(2), "Quorvane Satellite Map");
    EXPECT_EQ(cacheFileName(3), "Quorvane Political Map");
    EXPECT_EQ(cacheFileName(1), "");
}

// Members are initialised in the order they are declared, so `dir` has to stay first: the other
// two are built from it. SetUp() makes the nested folders but no file, which leaves `path` free
// for the entry a test wants there.
class CacheFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/a/b/Quorvane";
    std::string path = folder + "/file";
    void SetUp() override { ASSERT_EQ(ensureFolder(folder), ""); }
};

TEST_F(CacheFileTest, NewFileIsOwnerOnlyFullSizeAndIncomplete) {
    EXPECT_EQ(modeOf(folder), 0700u);
    CacheFile f = CacheFile::open(path);
    ASSERT_TRUE(f.isWritable()) << f.error();
    EXPECT_EQ(modeOf(path), 0600u);
    ASSERT_TRUE(f.prepareForBuild()) << f.error();
    ASSERT_TRUE(f.map(true)) << f.error();
    EXPECT_FALSE(f.isMarkedComplete());
    f.writableBase()[0] = 0x42; // the mapping is shared: writes reach the file
    f.unmap();
    EXPECT_EQ(f.base(), nullptr);
    EXPECT_EQ(sizeOf(path), kFileSize);
    EXPECT_EQ(bytesAt(path, 0, 1), (std::vector<std::uint8_t>{0x42}));
    EXPECT_EQ(bytesAt(path, kMarkerOffset, 4), (std::vector<std::uint8_t>{0xCC, 0xCC, 0x00, 0x00}));
}

TEST_F(CacheFileTest, OnlyAFileOfAnotherSizeIsResized) {
    // One size is too short and one too long, so growing and cutting are both tried. In the longer
    // file 0xFE already stands where the marker belongs, so the check below also shows that all
    // four bytes are rewritten.
    for (const std::size_t size : {std::size_t(1000), kFileSize + 77}) {
        writeFile(path, std::vector<std::uint8_t>(size, 0xFE));
        CacheFile f = CacheFile::open(path);
        ASSERT_TRUE(f.prepareForBuild()) << f.error();
        EXPECT_EQ(sizeOf(path), kFileSize);
        EXPECT_EQ(bytesAt(path, kMarkerOffset, 4),
                  (std::vector<std::uint8_t>{0xCC, 0xCC, 0x00, 0x00}));
    }
    // A file of the right size keeps every byte when only mapped, and all but its marker when
    // readied for a build.
    writeCompleteFile(path, 0x31);
    // The second marker byte gets a value of its own so that the last check can tell how much is
    // reset: in a file already of the right size, prepareForBuild() sets the first byte to 0xCC
    // and leaves 0x22 alone.
    bytesAtPut(path, kMarkerOffset + 1, {0x22});
    const QByteArray before = digestOf(path);
    CacheFile f = CacheFile::open(path);
    EXPECT_TRUE(f.isMarkedComplete());
    ASSERT_TRUE(f.map(false));
    EXPECT_EQ(f.base()[12345], 0x31);
    f.unmap();
    EXPECT_EQ(digestOf(path), before);
    ASSERT_TRUE(f.prepareForBuild());
    EXPECT_EQ(bytesAt(path, kMarkerOffset, 2), (std::vector<std::uint8_t>{0xCC, 0x22}));
}

// What open() makes of every kind of entry that may stand where a cache file belongs.
TEST_F(CacheFileTest, EveryKindOfEntryInTheFilesPlace) {
    const std::string document = dir.path().toStdString() + "/document.txt";
    const std::string elsewhere = dir.path().toStdString() + "/elsewhere";
    struct Case {
        const char* entry;
        std::function<bool()> make; // false: cannot be made here
        bool opens, writable;
        const char* removed;
    };
    // The order of the rows matters: the first link row creates the document that the hard link
    // row needs. Where `removed` is filled in, the entry must give way to a new file of our own; a
    // folder is left standing, so opening fails. Changing the owner needs the administrator, so
    // for other users the last row is skipped.
    const Case cases[] = {
        {"our incomplete file",
         [&] {
             return writeFile(path, {1, 2, 3});
         },
         true, true, ""},
        {"link to a document of the user",
         [&] {
             return writeFile(document, {'k', 'e', 'e', 'p'}) && linkTo(document, path);
         },
         true, true, "a link"},
        {"dangling link", [&] { return linkTo(elsewhere, path); }, true, true, "a link"},
        {"hard link to a document of the user",
         [&] { return ::link(document.c_str(), path.c_str()) == 0; }, true, true, "a hard link"},
        {"folder", [&] { return ::mkdir(path.c_str(), 0700) == 0; }, false, false, ""},
        {"named pipe", [&] { return ::mkfifo(path.c_str(), 0600) == 0; }, true, true,
         "a special file"},
        {"file of another user",
         [&] { return writeFile(path, {1}) && ::chown(path.c_str(), 12345, 12345) == 0; }, true,
         true, "a file of another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        removeEntry(path);
        ::rmdir(path.c_str());
        if (!c.make()) {
            std::cout << "[ SKIPPED  ] " << c.entry << ": cannot be made here\n";
            continue;
        }
        CacheFile f = CacheFile::open(path);
        EXPECT_EQ(f.isOpen(), c.opens) << f.error();
        EXPECT_EQ(f.isWritable(), c.writable);
        EXPECT_EQ(f.removed(), c.removed);
        if (c.opens) {
            EXPECT_TRUE(isPlainFileOfOurs(path));
            ASSERT_TRUE(f.prepareForBuild()) << f.error();
            EXPECT_EQ(sizeOf(path), kFileSize);
        }
    }
    // Five bytes are asked of a document of four, so an equal answer shows both that its content
    // is unchanged and that nothing was added at its end.
    EXPECT_EQ(bytesAt(document, 0, 5), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}))
        << "the linked document is untouched";
    EXPECT_FALSE(exists(elsewhere)) << "no file made where the dangling link pointed";
    // A regular file stands at folder/file whatever became of the last row: the one open() left,
    // or, where chown() was refused, the one writeFile() had already made. No folder can be
    // created below it.
    EXPECT_NE(ensureFolder(folder + "/file/x"), "") << "a file in the way of a folder";
}

// Files this user cannot write: a complete one is opened read-only and can be mapped so.
TEST_F(CacheFileTest, AFileTheUserCannotWriteIsOpenedReadOnly) {
    struct Case {
        const char* entry;
        bool ownedByAdministrator;
    };
    for (const Case c : {Case{"read-only file of the user", false},
                         Case{"file left by the administrator", true}}) {
        SCOPED_TRACE(c.entry);
        removeEntry(path);
        writeCompleteFile(path, 0x31);
        // The check answers with text instead of using EXPECT because it may run in a forked
        // child, where a failed expectation would be noted in the child's copy of the test state
        // and not reach this process.
        const auto outcome = asPlainUser(
            folder,
            [&]() -> std::string {
                // The mode is changed inside the check, by the user who owns the file by then. The
                // administrator's file needs no change, since mode 0644 gives others no right to
                // write.
                if (!c.ownedByAdministrator) ::chmod(path.c_str(), 0400);
                CacheFile f = CacheFile::open(path);
                if (!f.isOpen()) return "not opened: " + f.error();
                if (f.isWritable()) return "opened for writing";
                // The plain user owns the folder and so could delete even the administrator's
                // file; open() has to leave it in place.
                if (!f.removed().empty()) return "removed: " + f.removed();
                if (!f.isMarkedComplete()) return "not complete";
                if (f.prepareForBuild()) return "readied for a build";
                if (!f.map(false) || f.base()[7] != 0x31) return "not mapped read-only";
                return {};
            },
            c.ownedByAdministrator);
        if (!outcome) {
            std::cout << "[ SKIPPED  ] " << c.entry << ": needs the administrator to be made\n";
            continue;
        }
        EXPECT_EQ(*outcome, "");
    }
}

TEST_F(CacheFileTest, AFullDiscLeavesNoSparseFileBehind) {
    // A new file and a full-size one short of its last byte (the sparse file a failed
    // preallocation once left): neither may stay sized without its space.
    for (const std::size_t start : {std::size_t(0), kFileSize - 1}) {
        SCOPED_TRACE(start);
        removeEntry(path);
        writeFile(path, {});
        // truncate() sets the length without taking up space, which makes the sparse file. It has
        // to come before the limit is set, because growing a file past the limit would fail here
        // too.
        ASSERT_EQ(::truncate(path.c_str(), off_t(start)), 0);
        CacheFile f = CacheFile::open(path);
        {
            // One MiB is far less than the 32841463 bytes needed, so the allocation cannot
            // succeed. The inner scope lifts the limit before the results are looked at.
            const FileSizeLimit full(1 << 20);
            EXPECT_FALSE(f.prepareForBuild());
        }
        EXPECT_NE(f.error().find("cannot allocate"), std::string::npos) << f.error();
        EXPECT_EQ(sizeOf(path), 0u);
        EXPECT_FALSE(f.map(false)) << "nothing to sample";
        EXPECT_EQ(f.base(), nullptr);
    }
}

TEST_F(CacheFileTest, AMappingIsGivenUpWhenTheFileShrinks) {
    writeCompleteFile(path, 0x31);
    CacheFile f = CacheFile::open(path);
    ASSERT_TRUE(f.map(false));
    EXPECT_TRUE(f.mappingStillFits());
    const std::uint8_t* old = f.base();
    ASSERT_EQ(::truncate(path.c_str(), off_t(kFileSize / 2)), 0); // another program
    EXPECT_FALSE(f.mappingStillFits());
    EXPECT_EQ(f.base(), nullptr);
    EXPECT_NE(f.error().find("shrunk"), std::string::npos);
    // A reader still under way reads zeros past the new end instead of dying.
    EXPECT_EQ(old[kFileSize - 10], 0);
    // The first byte is still 0x31 in the halved file, so reading zero shows that the whole old
    // range has been cut off from the file, not just the part past its new end.
    EXPECT_EQ(old[0], 0);
}

TEST_F(CacheFileTest, TheRecordIsNeverReadOrWrittenThroughALink) {
    const std::string record = path + ".built-from";
    EXPECT_EQ(readBuiltFrom(record), "") << "none yet";
    const std::string text = builtFromRecord("abc123");
    EXPECT_EQ(text, "layout " + std::to_string(kLayoutVersion) + "\nstrips abc123\n");
    ASSERT_EQ(writeBuiltFrom(record, text), "");
    EXPECT_EQ(readBuiltFrom(record), text);

    const std::string document = dir.path().toStdString() + "/document.txt";
    writeFile(document, {'k', 'e', 'e', 'p'});
    removeEntry(record);
    ASSERT_TRUE(linkTo(document, record));
    // Following the link would give `keep`, so the empty answer shows that the target's text was
    // not taken.
    EXPECT_EQ(readBuiltFrom(record), "") << "a link is not a record";
    ASSERT_EQ(writeBuiltFrom(record, text), "");
    EXPECT_EQ(readBuiltFrom(record), text);
    EXPECT_TRUE(isPlainFileOfOurs(record));
    EXPECT_EQ(bytesAt(document, 0, 5), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(exists(record + ".new"));
}

TEST(CacheAssembly, StripFillsItsBandAndLayerAndRepeatsColumnZero) {
    std::vector<std::uint8_t> file(kFileSize, 0);
    std::vector<std::uint32_t> strip(std::size_t(kBandRows) * kMapColumns);
    // The value differs between neighbouring rows, columns and channels, so a shifted or swapped
    // copy shows. It wraps at 256: row 224, column 2699, channel 2 gives 224 + 8097 + 100 = 8421,
    // stored as 229.
    const auto channel = [](int r, int c, int k) { return std::uint8_t(r + c * 3 + k * 50); };
    for (int r = 0; r < kBandRows; ++r)
        for (int c = 0; c < kMapColumns; ++c)
            strip[std::size_t(r) * kMapColumns + c] =
                0xFF000000u | std::uint32_t(channel(r, c, 0)) << 16 |
                std::uint32_t(channel(r, c, 1)) << 8 | channel(r, c, 2);
    // Strips count from 1 and a band is 225 rows, so strip 2 fills rows 225 to 449. The second
    // value in braces is the step from row to row, counted in 32-bit pixels, not bytes.
    copyStripIntoCache(file.data(), kLunarLayer, 2, {strip.data(), std::size_t(kMapColumns)});
    for (const int r : {0, 5, 224})
        for (const int c : {0, 5, 2699})
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(file[byteOffset(c, 225 + r, kLunarLayer, k)], channel(r, c, k));
                EXPECT_EQ(file[byteOffset(c, 225 + r, kSolarLayer, k)], 0)
                    << "other layers untouched";
                EXPECT_EQ(file[byteOffset(c, 225 + r, kNightLayer, k)], 0)
                    << "other layers untouched";
            }
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(file[byteOffset(2700, 230, kLunarLayer, k)],
                  file[byteOffset(0, 230, kLunarLayer, k)]);
    EXPECT_EQ(file[byteOffset(0, 224, kLunarLayer, 0)], 0) << "band 1 untouched";
    EXPECT_EQ(file[byteOffset(0, 450, kLunarLayer, 0)], 0) << "band 3 untouched";
}

TEST(CacheAssembly, MarkerIsWrittenOnlyAfterTheRowsReachTheFile) {
    std::vector<std::uint8_t> file(kFileSize, 0);
    // The last real row gets a ramp that repeats after 256 bytes, so that its copy in row 1350 can
    // be told from the zeros already there.
    for (std::size_t i = 0; i < kRowBytes; ++i)
        file[byteOffset(0, 1349, 0, 0) + i] = std::uint8_t(i);
    int syncs = 0;
    // Takes the place of the sync and looks at the file at the moment of the call: the repeated
    // row must be there by then, the marker not yet. Returning true lets finishCacheFile() go on
    // to the marker.
    const auto watch = [&](std::uint8_t* begin, std::size_t length) {
        EXPECT_EQ(begin, file.data());
        EXPECT_EQ(length, kDataBytes);
        EXPECT_EQ(file[kMarkerOffset], 0) << "marker before the rows were synced";
        EXPECT_EQ(std::memcmp(&file[byteOffset(0, 1350, 0, 0)], &file[byteOffset(0, 1349, 0, 0)],
                              kRowBytes),
                  0);
        ++syncs;
        return true;
    };
    EXPECT_TRUE(finishCacheFile(file.data(), watch));
    EXPECT_EQ(syncs, 1) << "one sync per file";
    EXPECT_EQ(file[kMarkerOffset], kMarkerComplete);

    // The run above left the marker set, so it is cleared to show that a failed sync does not set
    // it.
    file[kMarkerOffset] = 0;
    EXPECT_FALSE(finishCacheFile(file.data(), [](std::uint8_t*, std::size_t) { return false; }));
    EXPECT_EQ(file[kMarkerOffset], 0) << "rows that did not reach the file leave it incomplete";
}

} // namespace
