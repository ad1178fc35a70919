#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Filling a writable cache mapping from strip bitmaps, and finishing it.
namespace qv::cache {

// A strip already scaled to 2700 x 225 pixels: rows of 32-bit pixels 0xAARRGGBB (alpha first, as
// the strip bitmap holds them), top row first, `wordsPerRow` apart.
struct StripPixels {
    const std::uint32_t* data = nullptr;
    std::size_t wordsPerRow = 0;
};

// Copies the red, green and blue of a strip into band `strip` (1-6) of layer `layer` (0-2),
// repeating its column 0 in column 2700. Strips of different bands or layers touch different
// bytes, so they may be copied at the same time.
void copyStripIntoCache(std::uint8_t* base, int layer, int strip, const StripPixels& pixels);

// Makes the data reach the file: msync of the range. Replaceable so that a test can watch the
// order of the writes.
using SyncRange = std::function<bool(std::uint8_t* begin, std::size_t length)>;
bool syncToFile(std::uint8_t* begin, std::size_t length);

// Repeats row 1349 in row 1350 of every layer, syncs all rows to the file (the one sync of a build)
// and only then writes the complete marker, so that no crash can leave a file marked complete whose
// rows never reached the disc. The marker itself is not synced: if it is lost, the file is merely
// built again. Returns false (marker unwritten) when the rows could not be synced.
bool finishCacheFile(std::uint8_t* base, const SyncRange& sync = syncToFile);

} // namespace qv::cache
