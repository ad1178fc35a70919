#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

// One map cache file, opened and mapped with POSIX calls. Nothing here logs: failures come back
// as texts for the caller to report.
namespace qv::cache {

// Files of this user, or left by the administrator, who could change them anyway.
bool trustedOwner(uid_t owner);

// Creates `path` and its missing parents, readable and writable by the owner only. An existing
// folder is left as it is. Returns an empty text on success, else the reason.
std::string ensureFolder(const std::string& path);

// Removes the entry at `path` itself (never what a link points at); a folder is left alone.
// Returns an empty text on success or when nothing is there, else the reason.
std::string removeEntry(const std::string& path);

// A cache file held open for the controller's life, with at most one shared mapping of its first
// `kFileSize` bytes. The descriptor stays open so that the size can be checked before each use of
// the mapping.
class CacheFile {
  public:
    // Opens the entry at `path` without following a link. A link (symbolic or hard), or anything
    // else that is not a regular file of this user (or of the administrator), is removed and a
    // fresh empty file is made in its place (owner-only); what a link pointed at is left alone.
    // A folder is never removed and gives no file. A file that
    // cannot be opened for writing is opened read-only.
    static CacheFile open(const std::string& path);

    CacheFile() = default;
    CacheFile(CacheFile&& other) noexcept;
    CacheFile& operator=(CacheFile&& other) noexcept;
    CacheFile(const CacheFile&) = delete;
    CacheFile& operator=(const CacheFile&) = delete;
    ~CacheFile();

    bool isOpen() const { return fd_ >= 0; }
    bool isWritable() const { return writable_; }
    const std::string& path() const { return path_; }
    // Why the file is not open, or what went wrong last.
    const std::string& error() const { return error_; }
    // What was found in the file's place and removed; empty when nothing was.
    const std::string& removed() const { return removed_; }

    // The file's current size; 0 when it is not open.
    std::size_t size() const;
    // True when the file has its full size and its marker says it is complete.
    bool isMarkedComplete() const;

    // Readies a writable file for a build: exactly kFileSize bytes, every one of them allocated
    // on the disc (a write through the mapping into space the disc does not have would kill the
    // process), and marked incomplete. A file that had to change size gets the trailer 0xCC 0xCC
    // 0x00 0x00. When the space cannot be had, the file is truncated to nothing, so no sparse
    // file is left behind; the answer is then false.
    bool prepareForBuild();

    // Maps the file shared, writable or read-only; false when it is shorter than kFileSize or
    // cannot be mapped.
    bool map(bool writable);
    void unmap();
    const std::uint8_t* base() const { return base_; }
    std::uint8_t* writableBase() { return mappedWritable_ ? base_ : nullptr; }

    // Starts writing the given bytes of the mapping to the disc without waiting for them, so
    // that the sync at the end of a build has less left to wait for.
    void startWriteback(std::size_t offset, std::size_t length) const;

    // True while the file still holds every mapped byte. When another process has shrunk it,
    // reading the missing pages would kill this one: the mapping is then replaced by zero pages
    // at the same address (a reader still under way sees zeros), forgotten, and false is given.
    bool mappingStillFits();

  private:
    void close();

    std::string path_;
    int fd_ = -1;
    bool writable_ = false;
    std::uint8_t* base_ = nullptr;
    bool mappedWritable_ = false;
    void* reservation_ = nullptr; // the zero pages that replaced a mapping after a shrink
    std::string error_;
    std::string removed_;
};

} // namespace qv::cache
