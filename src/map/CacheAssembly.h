#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Filling a writable cache mapping from strip bitmaps, and finishing it.
namespace qv::cache {

// A strip already scaled to 2700 x 225 pixels: rows of three bytes per pixel (red, green, blue),
// top row first, `bytesPerRow` apart.
struct StripPixels {
    const std::uint8_t* data = nullptr;
    std::size_t bytesPerRow = 0;
};

// Copies a strip into band `strip` (1-6) of layer `layer` (0-2), repeating its column 0 in
// column 2700.
void copyStripIntoCache(std::uint8_t* base, int layer, int strip, const StripPixels& pixels);

// Makes the data reach the file: msync of the range. Replaceable so that a test can watch the
// order of the writes.
using SyncRange = std::function<bool(std::uint8_t* begin, std::size_t length)>;
bool syncToFile(std::uint8_t* begin, std::size_t length);

// Repeats row 1349 in row 1350, syncs all rows to the file and only then writes the complete
// marker (and syncs it), so that no crash can leave a file marked complete whose rows never
// reached the disc. Returns false (marker unwritten) when the rows could not be synced.
bool finishCacheFile(std::uint8_t* base, const SyncRange& sync = syncToFile);

} // namespace qv::cache
