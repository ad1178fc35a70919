/*
 * Packs 32-bit strip pixels into the cache's byte triples and closes a filled mapping. The strips
 * have to be in before finishCacheFile runs, because it copies the last row they filled.
 */
#include "map/CacheAssembly.h"

#include "map/CacheLayout.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace qv::cache {

namespace {

void putTriple(std::uint8_t* dst, std::uint32_t argb) {
    dst[0] = std::uint8_t(argb >> 16);
    dst[1] = std::uint8_t(argb >> 8);
    dst[2] = std::uint8_t(argb);
}

} // namespace

void copyStripIntoCache(std::uint8_t* base, int layer, int strip, const StripPixels& pixels) {
    for (int i = 0; i < kBandRows; ++i) {
        const std::uint32_t* src = pixels.data + std::size_t(i) * pixels.wordsPerRow;
        // Strips count from 1 and bands follow each other down the layer: with 225 rows a band,
        // row 0 of strip 2 lands on row 225.
        std::uint8_t* dst = base + byteOffset(0, kBandRows * (strip - 1) + i, layer, 0);
        for (int c = 0; c < kMapColumns; ++c, dst += kTripleBytes)
            putTriple(dst, src[c]);
        // The loop has left dst just past its last column, so this triple closes the row.
        putTriple(dst, src[0]); // column 2700
    }
}

bool syncToFile(std::uint8_t* begin, std::size_t length) {
    // msync wants a page-aligned start.
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto start = std::uintptr_t(begin) & ~(page - 1);
    // The length grows by what the rounding added in front: a start 100 bytes into a page syncs
    // length + 100, so the end stays put.
    return ::msync(reinterpret_cast<void*>(start), length + (std::uintptr_t(begin) - start),
                   MS_SYNC) == 0;
}

bool finishCacheFile(std::uint8_t* base, const SyncRange& sync) {
    for (int layer = 0; layer < kLayers; ++layer)
        std::memcpy(base + byteOffset(0, kRows - 1, layer, 0),
                    base + byteOffset(0, kRows - 2, layer, 0), kRowBytes);
    if (!sync(base, kDataBytes)) return false;
    base[kMarkerOffset] = kMarkerComplete;
    return true;
}

} // namespace qv::cache
