/*
 * Makes, reads and replaces the short text that tells what a cache file was built from. A failed
 * read gives the same empty text as an absent record, so a caller comparing it with a fresh record
 * sees a difference either way. The writer fills a sibling file and renames it into place, so a
 * concurrent reader does not meet a half-written record.
 */
#include "map/CacheRecord.h"

#include "map/CacheFile.h"
#include "map/CacheLayout.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::cache {

namespace {
constexpr std::size_t kLongestRecord = 1024;
} // namespace

std::string builtFromRecord(const std::string& stripFingerprint) {
    return "layout " + std::to_string(kLayoutVersion) + "\nstrips " + stripFingerprint + "\n";
}

std::string readBuiltFrom(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging on a FIFO at this path; the type is then checked on
    // the open descriptor, not on the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && trustedOwner(st.st_uid) &&
        std::size_t(st.st_size) <= kLongestRecord) {
        char buffer[kLongestRecord];
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
        if (n > 0) text.assign(buffer, std::size_t(n));
    }
    ::close(fd);
    return text;
}

std::string writeBuiltFrom(const std::string& path, const std::string& record) {
    const std::string temporary = path + ".new";
    // O_EXCL below refuses an existing name, so a leftover of an interrupted write has to go
    // first.
    if (std::string err = removeEntry(temporary); !err.empty()) return err;
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create " + temporary + ": " + std::strerror(errno);
    const bool written = ::write(fd, record.data(), record.size()) == ssize_t(record.size());
    // Kept before close, which may change errno.
    const int err = errno;
    ::close(fd);
    // No sync: a record lost in a crash only makes the next launch build the file again.
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(written ? errno : err);
        ::unlink(temporary.c_str());
        return "cannot write " + path + ": " + reason;
    }
    return {};
}

} // namespace qv::cache
