#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The layout of a map cache file: three layers (day, moonlit night, dark night), each a plane of
// 1351 rows of 2701 RGB triples, then a one-byte validity marker and three trailer bytes. Column
// 2700 repeats column 0 and row 1350 repeats row 1349 in every layer, so the bilinear sampler can
// read one past the last real column and row. The layers lie apart so that a pixel reads only
// the layers it shows: in full day the day layer alone, a third of the bytes.
namespace qv::cache {

inline constexpr int kColumns = 2701;
inline constexpr int kRows = 1351;
inline constexpr int kMapColumns = 2700; // columns taken from the strips
inline constexpr int kMapRows = 1350;    // rows taken from the strips
inline constexpr int kLayers = 3;
inline constexpr int kTripleBytes = 3; // one pixel of one layer
inline constexpr std::size_t kRowBytes = std::size_t(kColumns) * kTripleBytes; // 8,103, one layer
inline constexpr std::size_t kLayerBytes = kRowBytes * kRows;                  // 10,947,153
inline constexpr std::size_t kDataBytes = kLayerBytes * kLayers;               // 32,841,459
inline constexpr std::size_t kMarkerOffset = kDataBytes;
inline constexpr std::size_t kFileSize = kDataBytes + 4; // 32,841,463

// Raised whenever the arrangement of the bytes changes, so that files of the old one are rebuilt.
inline constexpr int kLayoutVersion = 2;

inline constexpr std::uint8_t kMarkerComplete = 0xFE;
inline constexpr std::uint8_t kMarkerIncomplete = 0xCC;

// Six horizontal bands of 225 rows, one strip each, north first.
inline constexpr int kBands = 6;
inline constexpr int kBandRows = kMapRows / kBands; // 225

inline constexpr int kSolarLayer = 0;
inline constexpr int kLunarLayer = 1;
inline constexpr int kNightLayer = 2;

// The byte of layer `layer` and channel `channel` (0 red, 1 green, 2 blue) of the pixel in
// column `column` of row `row`.
constexpr std::size_t byteOffset(int column, int row, int layer, int channel) {
    return std::size_t(layer) * kLayerBytes + std::size_t(row) * kRowBytes +
           std::size_t(column) * kTripleBytes + std::size_t(channel);
}

// The strip file name for a map image kind (2 or 3), a layer (0-2) and a strip number (1-6), e.g.
// "LUN-2.jpg"; empty for a kind that has no file.
std::string filenameForMap(int mapImageKind, int layer, int strip);

// The cache file name of a map image kind; empty for a kind that has no file.
std::string cacheFileName(int mapImageKind);

} // namespace qv::cache
