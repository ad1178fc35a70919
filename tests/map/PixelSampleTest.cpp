// The records of a row's run made by rowPixelSamples (which keeps the columns' longitudes from one
// row to the next and makes eight at a time where the processor can) against the records made one
// by one: the same to the bit.

#include "map/ShadingTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

void expectSameRecords(const std::vector<std::uint32_t>& words) {
    std::vector<qv::shading::PixelSample> run(words.size());
    qv::shading::rowPixelSamples(words.data(), std::uint32_t(words.size()), run.data());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const qv::shading::PixelSample one = qv::shading::pixelSample(words[i]);
        ASSERT_EQ(run[i].cellAndFx, one.cellAndFx) << std::hex << words[i];
        ASSERT_EQ(run[i].fy, one.fy) << std::hex << words[i];
        ASSERT_EQ(run[i].x, one.x) << std::hex << words[i];
        ASSERT_EQ(run[i].y, one.y) << std::hex << words[i];
        ASSERT_EQ(run[i].z, one.z) << std::hex << words[i];
    }
}

TEST(RowPixelSamples, AreTheRecordsOfTheWordsOneByOne) {
    std::mt19937 random(11);
    // Columns' longitudes as a cylindrical map has them, both edges of the map among them.
    std::vector<std::uint32_t> longitudes{0, 1, 32767, 32768, 65534, 65535};
    while (longitudes.size() < 1443)
        longitudes.push_back(random() & 0xFFFF);
    for (const std::size_t length : {1443u, 1440u, 64u, 71u, 63u, 9u}) {
        // Rows at both poles, the equator and elsewhere, each with the columns of the row
        // before; then one whose longitudes changed, twice, and one with two latitudes.
        for (const std::uint32_t lat : {0u, 65535u, 32767u, 12345u, 50000u, 7u}) {
            std::vector<std::uint32_t> row;
            for (std::size_t x = 0; x < length; ++x)
                row.push_back(longitudes[x] << 16 | lat);
            expectSameRecords(row);
            row[length / 2] ^= 0x10000;
            expectSameRecords(row);
            expectSameRecords(row);
            row[length / 3] ^= 1;
            expectSameRecords(row);
            row[length / 2] ^= 0x10000;
        }
    }
}

} // namespace
