// The cache file format and the POSIX file handling, without the builder.

#include "map/CacheFile.h"
#include "map/CacheAssembly.h"
#include "map/CacheLayout.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace qv::cache;

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(CacheLayout, SizesAndOffsets) {
    EXPECT_EQ(kRowBytes, 24309u);
    EXPECT_EQ(kFileSize, 32841463u);
    EXPECT_EQ(kMarkerOffset, 32841459u);
    EXPECT_EQ(byteOffset(2700, 0, 0, 0), 24300u);
    EXPECT_EQ(byteOffset(0, 1350, 0, 0), 32817150u);
    EXPECT_EQ(byteOffset(5, 230, kLunarLayer, 2), 230u * 24309 + 45 + 3 + 2);
}

TEST(CacheLayout, StripFileNames) {
    struct Case {
        int kind, layer, strip;
        const char* name;
    };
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

class CacheFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/a/b/Quorvane";
    std::string path = folder + "/file";
};

TEST_F(CacheFileTest, NewFileIsOwnerOnlyFullSizeAndIncomplete) {
    ASSERT_EQ(ensureFolder(folder), "");
    EXPECT_EQ(modeOf(folder), 0700u);
    Mapping m = allocCacheFile(path, kFileSize, true);
    ASSERT_NE(m.base, nullptr) << m.error;
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_FALSE(cacheFileValid(m.base));
    m.base[0] = 0x42; // the mapping is shared: writes reach the file
    releaseCacheFile(m);
    EXPECT_EQ(m.base, nullptr);
    const auto bytes = readFile(path);
    ASSERT_EQ(bytes.size(), kFileSize);
    EXPECT_EQ(bytes[0], 0x42);
    const std::uint8_t trailer[4] = {0xCC, 0xCC, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(&bytes[kMarkerOffset], trailer, 4), 0);
}

TEST_F(CacheFileTest, OnlyAFileOfAnotherSizeIsResizedAndMarked) {
    ASSERT_EQ(ensureFolder(folder), "");
    for (const std::size_t size : {std::size_t(1000), kFileSize + 77}) {
        writeFile(path, std::vector<std::uint8_t>(size, 0xFE));
        Mapping m = allocCacheFile(path, kFileSize, false);
        ASSERT_NE(m.base, nullptr) << m.error;
        EXPECT_EQ(m.base[kMarkerOffset], kMarkerIncomplete);
        releaseCacheFile(m);
        EXPECT_EQ(readFile(path).size(), kFileSize);
    }
    // A file of the right size keeps every byte, marker and trailer included.
    std::vector<std::uint8_t> bytes(kFileSize, 0x31);
    bytes[kMarkerOffset] = kMarkerComplete;
    bytes[kMarkerOffset + 1] = 0x22;
    writeFile(path, bytes);
    Mapping m = allocCacheFile(path, kFileSize, true);
    ASSERT_NE(m.base, nullptr);
    EXPECT_TRUE(cacheFileValid(m.base));
    releaseCacheFile(m);
    EXPECT_EQ(readFile(path), bytes);
}

TEST_F(CacheFileTest, AFileThatCannotBeMappedGivesNoAddress) {
    ASSERT_EQ(ensureFolder(folder), "");
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); // a folder where the file should be
    Mapping m = allocCacheFile(path, kFileSize, true);
    EXPECT_EQ(m.base, nullptr);
    EXPECT_FALSE(m.error.empty());
    EXPECT_FALSE(cacheFileValid(m.base));
    releaseCacheFile(m); // harmless
    writeFile(folder + "/plain", {1});
    EXPECT_NE(ensureFolder(folder + "/plain/x"), "") << "a file in the way of a folder";
}

TEST(CacheAssembly, StripFillsItsBandAndLayerAndRepeatsColumnZero) {
    std::vector<std::uint8_t> file(kFileSize, 0);
    std::vector<std::uint8_t> strip(std::size_t(kBandRows) * kMapColumns * 3);
    for (int r = 0; r < kBandRows; ++r)
        for (int c = 0; c < kMapColumns; ++c)
            for (int k = 0; k < 3; ++k)
                strip[(std::size_t(r) * kMapColumns + c) * 3 + k] =
                    std::uint8_t(r + c * 3 + k * 50);
    copyStripIntoCache(file.data(), kLunarLayer, 2, {strip.data(), std::size_t(kMapColumns) * 3});
    for (const int r : {0, 5, 224})
        for (const int c : {0, 5, 2699})
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(file[byteOffset(c, 225 + r, kLunarLayer, k)],
                          std::uint8_t(r + c * 3 + k * 50));
                EXPECT_EQ(file[byteOffset(c, 225 + r, kSolarLayer, k)], 0)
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
    for (std::size_t i = 0; i < kRowBytes; ++i)
        file[byteOffset(0, 1349, 0, 0) + i] = std::uint8_t(i);
    std::vector<std::string> syncs;
    const auto watch = [&](std::uint8_t* begin, std::size_t length) {
        if (begin == file.data()) {
            EXPECT_EQ(length, kDataBytes);
            EXPECT_EQ(file[kMarkerOffset], 0) << "marker before the rows were synced";
            EXPECT_EQ(std::memcmp(&file[byteOffset(0, 1350, 0, 0)],
                                  &file[byteOffset(0, 1349, 0, 0)], kRowBytes),
                      0);
            syncs.push_back("rows");
        } else {
            EXPECT_EQ(file[kMarkerOffset], kMarkerComplete);
            syncs.push_back("marker");
        }
        return true;
    };
    EXPECT_TRUE(finishCacheFile(file.data(), watch));
    EXPECT_EQ(syncs, (std::vector<std::string>{"rows", "marker"}));

    file[kMarkerOffset] = 0;
    EXPECT_FALSE(finishCacheFile(file.data(), [](std::uint8_t*, std::size_t) { return false; }));
    EXPECT_EQ(file[kMarkerOffset], 0) << "rows that did not reach the file leave it incomplete";
}

} // namespace
