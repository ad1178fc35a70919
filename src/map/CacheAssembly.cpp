#include "map/CacheAssembly.h"

#include "map/CacheLayout.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace qv::cache {

void copyStripIntoCache(std::uint8_t* base, int layer, int strip, const StripPixels& pixels) {
    for (int i = 0; i < kBandRows; ++i) {
        const int row = kBandRows * (strip - 1) + i;
        const std::uint8_t* src = pixels.data + std::size_t(i) * pixels.bytesPerRow;
        std::uint8_t* dst = base + byteOffset(0, row, layer, 0);
        for (int c = 0; c < kMapColumns; ++c, src += 3, dst += kPixelBytes)
            std::memcpy(dst, src, 3);
        std::memcpy(dst, pixels.data + std::size_t(i) * pixels.bytesPerRow, 3); // column 2700
    }
}

bool syncToFile(std::uint8_t* begin, std::size_t length) {
    // msync wants a page-aligned start.
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto start = std::uintptr_t(begin) & ~(page - 1);
    return ::msync(reinterpret_cast<void*>(start), length + (std::uintptr_t(begin) - start),
                   MS_SYNC) == 0;
}

bool finishCacheFile(std::uint8_t* base, const SyncRange& sync) {
    std::memcpy(base + byteOffset(0, kRows - 1, 0, 0), base + byteOffset(0, kRows - 2, 0, 0),
                kRowBytes);
    if (!sync(base, kDataBytes)) return false;
    base[kMarkerOffset] = kMarkerComplete;
    return sync(base + kMarkerOffset, 1);
}

} // namespace qv::cache
