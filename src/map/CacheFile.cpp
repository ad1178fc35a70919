/*
 * Opens, sizes, marks and maps one cache file, checking what stands at a path before using it.
 * CacheFile::open yields a descriptor; prepareForBuild then gives the file its full size and takes
 * away its complete marker, and map makes the bytes reachable, which it refuses for a file that is
 * still too short. The descriptor and mapping belong to one object and move with it. Failures are
 * kept as text in error_ or returned, and the size is asked of the system each time because other
 * processes can change it.
 */
#include "map/CacheFile.h"

#include "map/CacheLayout.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qv::cache {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// The error number is a parameter because posix_fallocate returns its own instead of setting
// errno.
std::string failure(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// A regular file with a second name is another file seen through a hard link.
bool acceptable(const struct stat& st) {
    return S_ISREG(st.st_mode) && trustedOwner(st.st_uid) && st.st_nlink == 1;
}

// Expects an entry that acceptable turned down: once type and link count pass here, only the owner
// is left as the reason.
const char* kindOfEntry(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "a link";
    if (!S_ISREG(st.st_mode)) return "a special file";
    if (st.st_nlink != 1) return "a hard link";
    return "a file of another user";
}

} // namespace

bool trustedOwner(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

std::string ensureFolder(const std::string& path) {
    if (path.empty()) return "no cache folder";
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder. Any failure falls through to
    // mkdir, which then reports the reason.
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::string() : "not a folder: " + path;
    const auto slash = path.find_last_of('/');
    // Parents are made first: "/a/b" recurses into "/a", whose slash at position 0 ends the
    // recursion before the root.
    if (slash != std::string::npos && slash > 0) {
        if (std::string err = ensureFolder(path.substr(0, slash)); !err.empty()) return err;
    }
    // EEXIST is accepted because another process may have made the folder since the stat.
    if (::mkdir(path.c_str(), kFolderMode) != 0 && errno != EEXIST)
        return failure("cannot create", path, errno);
    return {};
}

std::string removeEntry(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : failure("cannot inspect", path, errno);
    if (S_ISDIR(st.st_mode)) return "a folder is in the way: " + path;
    // ENOENT here means someone else removed the entry first, which is the result wanted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return failure("cannot remove", path, errno);
    return {};
}

// Each round looks at the entry and then acts on it, starting over when the two disagree. A
// symbolic link takes two rounds: the first removes it, the second finds nothing and creates the
// file.
CacheFile CacheFile::open(const std::string& path) {
    CacheFile f;
    f.path_ = path;
    // A few rounds at most: each one removes what is in the way or meets a change made meanwhile.
    for (int round = 0; round < 4; ++round) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                f.error_ = failure("cannot inspect", path, errno);
                return f;
            }
            // O_EXCL fails if anything has appeared at the path since the lstat, even a link, so
            // an entry that was not inspected is not taken for a new file.
            const int fd =
                ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
            if (fd < 0 && errno == EEXIST) continue; // made by someone else meanwhile: look again
            if (fd < 0) {
                f.error_ = failure("cannot create", path, errno);
                return f;
            }
            f.fd_ = fd;
            f.writable_ = true;
            return f;
        }
        if (S_ISDIR(st.st_mode)) {
            f.error_ = "a folder is in the way: " + path;
            return f;
        }
        if (!acceptable(st)) {
            // Never written through: the entry goes and a file of ours takes its place.
            f.removed_ = kindOfEntry(st);
            if (std::string err = removeEntry(path); !err.empty()) {
                f.error_ = err;
                return f;
            }
            continue;
        }
        bool writable = true;
        // O_NONBLOCK keeps the open from hanging if a pipe was put here after the lstat; it does
        // not affect regular files.
        int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        // Only a refusal of write access leads to the read-only attempt; other errors are handled
        // below.
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            writable = false;
            fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        }
        if (fd < 0) {
            if (errno == ELOOP || errno == ENOENT) continue; // replaced since it was looked at
            f.error_ = failure("cannot open", path, errno);
            return f;
        }
        struct stat opened {};
        // The same device and inode prove that the descriptor refers to the entry that passed
        // acceptable, and not to one swapped in between the two calls.
        if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
            ::close(fd);
            continue;
        }
        f.fd_ = fd;
        f.writable_ = writable;
        return f;
    }
    f.error_ = "keeps changing: " + path;
    return f;
}

// The member defaults (descriptor -1, null mappings) give the assignment an empty object, so its
// close() has nothing to release.
CacheFile::CacheFile(CacheFile&& other) noexcept {
    *this = std::move(other);
}

CacheFile& CacheFile::operator=(CacheFile&& other) noexcept {
    if (this != &other) {
        close();
        path_ = std::move(other.path_);
        // Exchanging leaves the source without descriptor or mappings, so its destructor cannot
        // release what now belongs here.
        fd_ = std::exchange(other.fd_, -1);
        writable_ = std::exchange(other.writable_, false);
        base_ = std::exchange(other.base_, nullptr);
        mappedWritable_ = std::exchange(other.mappedWritable_, false);
        reservation_ = std::exchange(other.reservation_, nullptr);
        error_ = std::move(other.error_);
        removed_ = std::move(other.removed_);
    }
    return *this;
}

CacheFile::~CacheFile() {
    close();
}

void CacheFile::close() {
    unmap();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::size_t CacheFile::size() const {
    struct stat st {};
    // A failed fstat also gives 0, which map and mappingStillFits take as too short.
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return std::size_t(st.st_size);
}

bool CacheFile::isMarkedComplete() const {
    std::uint8_t marker = 0;
    // Reads through the descriptor, so the answer needs no mapping.
    return size() == kFileSize && ::pread(fd_, &marker, 1, off_t(kMarkerOffset)) == 1 &&
           marker == kMarkerComplete;
}

bool CacheFile::prepareForBuild() {
    if (!writable_) {
        error_ = "cannot write " + path_;
        return false;
    }
    const std::size_t before = size();
    // posix_fallocate can only lengthen a file, so a longer one is cut first.
    if (before > kFileSize && ::ftruncate(fd_, off_t(kFileSize)) != 0) {
        error_ = failure("cannot size", path_, errno);
        return false;
    }
    // posix_fallocate reports through its result, not errno.
    if (const int err = ::posix_fallocate(fd_, 0, off_t(kFileSize)); err != 0) {
        error_ = failure("cannot allocate", path_, err);
        if (::ftruncate(fd_, 0) != 0) error_ += "; cannot truncate it either";
        return false;
    }
    // A file that keeps its size keeps its last three trailer bytes.
    const std::uint8_t trailer[4] = {kMarkerIncomplete, 0xCC, 0x00, 0x00};
    // A file already at full size has just its marker byte overwritten; one that was empty gets
    // all four bytes.
    const std::size_t length = before == kFileSize ? 1 : sizeof trailer;
    if (::pwrite(fd_, trailer, length, off_t(kMarkerOffset)) != ssize_t(length)) {
        error_ = failure("cannot mark", path_, errno);
        return false;
    }
    return true;
}

// The earlier mapping goes first, even if the new one then fails, so pointers taken from base()
// before this call must no longer be used.
bool CacheFile::map(bool writable) {
    unmap();
    if (fd_ < 0 || (writable && !writable_)) {
        error_ = "cannot map " + path_ + (fd_ < 0 ? ": not open" : ": not writable");
        return false;
    }
    // Pages past the end of the file would kill the process when read.
    if (size() < kFileSize) {
        error_ = "too short to map: " + path_;
        return false;
    }
    const int prot = writable ? PROT_READ | PROT_WRITE : PROT_READ;
    // MAP_SHARED carries writes through to the file; a private mapping would keep them in this
    // process.
    void* p = ::mmap(nullptr, kFileSize, prot, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) {
        error_ = failure("cannot map", path_, errno);
        return false;
    }
    base_ = static_cast<std::uint8_t*>(p);
    mappedWritable_ = writable;
    return true;
}

void CacheFile::unmap() {
    // base_ and reservation_ are not set together: mappingStillFits moves the address from one to
    // the other, so the range is released once.
    if (base_) ::munmap(base_, kFileSize);
    if (reservation_) ::munmap(reservation_, kFileSize);
    base_ = nullptr;
    reservation_ = nullptr;
    mappedWritable_ = false;
}

void CacheFile::startWriteback(std::size_t offset, std::size_t length) const {
    // Only a hint: a failure leaves the work to the sync.
    if (fd_ >= 0) ::sync_file_range(fd_, off_t(offset), off_t(length), SYNC_FILE_RANGE_WRITE);
}

bool CacheFile::mappingStillFits() {
    if (!base_) return false;
    // A file that has grown still fits, since only its first kFileSize bytes are mapped.
    if (size() >= kFileSize) return true;
    // Swapping the pages in one call leaves no moment in which the range is unmapped.
    void* p = ::mmap(base_, kFileSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (p == MAP_FAILED) {
        // base_ stays set here, so callers must go by the false result and not by base(); the next
        // call tries the swap again.
        error_ = failure("cannot give up the mapping of", path_, errno);
        return false;
    }
    error_ = "shrunk by another program: " + path_;
    // The zero pages stay until unmap, because a reader may still hold the old address and the
    // range must not be reused under it.
    reservation_ = p;
    base_ = nullptr;
    mappedWritable_ = false;
    return false;
}

} // namespace qv::cache
