#include "map/CacheFile.h"

#include "map/CacheLayout.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::cache {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

std::string failure(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// Sets the file's size and preallocates all of it, then writes the incomplete trailer.
std::string resizeAndMarkIncomplete(int fd, const std::string& path, std::size_t size) {
    if (::ftruncate(fd, off_t(size)) != 0) return failure("cannot size", path, errno);
    // posix_fallocate reports through its result, not errno.
    if (const int err = ::posix_fallocate(fd, 0, off_t(size)); err != 0)
        return failure("cannot allocate", path, err);
    const std::uint8_t trailer[4] = {kMarkerIncomplete, 0xCC, 0x00, 0x00};
    if (size < sizeof trailer) return {};
    if (::pwrite(fd, trailer, sizeof trailer, off_t(size - sizeof trailer)) !=
        ssize_t(sizeof trailer))
        return failure("cannot mark", path, errno);
    return {};
}

} // namespace

std::string ensureFolder(const std::string& path) {
    if (path.empty()) return "no cache folder";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::string() : "not a folder: " + path;
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (std::string err = ensureFolder(path.substr(0, slash)); !err.empty()) return err;
    }
    if (::mkdir(path.c_str(), kFolderMode) != 0 && errno != EEXIST)
        return failure("cannot create", path, errno);
    return {};
}

Mapping allocCacheFile(const std::string& path, std::size_t size, bool allowWrite) {
    Mapping m;
    // Created read-write even for a read-only mapping, so a missing file can be sized.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        m.error = failure("cannot open", path, errno);
        return m;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        m.error = failure("cannot read the size of", path, errno);
    } else if (!S_ISREG(st.st_mode)) {
        m.error = "not a regular file: " + path;
    } else if (std::size_t(st.st_size) != size) {
        m.error = resizeAndMarkIncomplete(fd, path, size);
    } else if (allowWrite) {
        // A file of the right size may still be sparse; writing through a mapping into space
        // the disc does not have would kill the process, so the space is claimed first.
        if (const int err = ::posix_fallocate(fd, 0, off_t(size)); err != 0)
            m.error = failure("cannot allocate", path, err);
    }
    if (m.error.empty()) {
        const int prot = allowWrite ? PROT_READ | PROT_WRITE : PROT_READ;
        void* p = ::mmap(nullptr, size, prot, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED) {
            m.error = failure("cannot map", path, errno);
        } else {
            m.base = static_cast<std::uint8_t*>(p);
            m.size = size;
            m.writable = allowWrite;
        }
    }
    ::close(fd);
    return m;
}

void releaseCacheFile(Mapping& mapping) {
    if (mapping.base) ::munmap(mapping.base, mapping.size);
    mapping = Mapping{};
}

} // namespace qv::cache
