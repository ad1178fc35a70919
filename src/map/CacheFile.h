#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Creating, sizing and mapping the cache files with POSIX calls. Nothing here logs: failures come
// back as texts for the caller to report.
namespace qv::cache {

// A shared mapping of one cache file; `base` is null when the file could not be mapped.
struct Mapping {
    std::uint8_t* base = nullptr;
    std::size_t size = 0;
    bool writable = false;
    std::string error; // why `base` is null, or what went wrong on the way
};

// Creates `path` and its missing parents, readable and writable by the owner only. An existing
// folder is left as it is. Returns an empty text on success, else the reason.
std::string ensureFolder(const std::string& path);

// Makes sure the file at `path` exists with exactly `size` bytes (created owner-only); a file that
// had to be created or resized is preallocated in full and marked incomplete (its last four bytes
// 0xCC 0xCC 0x00 0x00). A file that already has the size is left untouched. Then maps it shared,
// writable or read-only.
Mapping allocCacheFile(const std::string& path, std::size_t size, bool allowWrite);

// Unmaps a mapping (nothing for a null one) and clears it.
void releaseCacheFile(Mapping& mapping);

} // namespace qv::cache
