/*
 * Sets up the files and conditions the cache tests need and reads the results back without going
 * through CacheFile, so the checks rest on the cache code for no more than its size and marker
 * constants. Size and mode are those of a link's target, while the checks for existence and for a
 * plain file look at the entry itself. FileSizeLimit changes the whole process until it is
 * destroyed; asPlainUser() hands the folder over for one check and then takes it back.
 */
#include "CacheTestFiles.h"

#include "map/CacheLayout.h"

#include <QCryptographicHash>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cachetest {

namespace {
constexpr uid_t kNobody = 65534;
} // namespace

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
    return ok;
}

void writeCompleteFile(const std::string& path, std::uint8_t fill) {
    // The fill covers the four marker bytes too and one of them is then overwritten, so the other
    // three keep `fill`.
    std::vector<std::uint8_t> bytes(qv::cache::kFileSize, fill);
    bytes[qv::cache::kMarkerOffset] = qv::cache::kMarkerComplete;
    writeFile(path, bytes);
}

std::vector<std::uint8_t> bytesAt(const std::string& path, std::size_t offset, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd < 0 ? 0 : ::pread(fd, bytes.data(), count, off_t(offset));
    if (fd >= 0) ::close(fd);
    // A file that cannot be opened or read gives an empty vector; five bytes asked of a four-byte
    // file give four.
    bytes.resize(std::size_t(std::max<ssize_t>(n, 0)));
    return bytes;
}

void bytesAtPut(const std::string& path, std::size_t offset,
                const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)!::pwrite(fd, bytes.data(), bytes.size(), off_t(offset));
    ::close(fd);
}

QByteArray digestOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

std::size_t sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? std::size_t(st.st_size) : 0;
}

unsigned modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool linkTo(const std::string& target, const std::string& link) {
    return ::symlink(target.c_str(), link.c_str()) == 0;
}

bool isPlainFileOfOurs(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

namespace {
bool setImmutable(const std::string& path, bool on) {
    // An immutable file cannot be opened for writing, so the flag is changed through a read-only
    // descriptor.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    // If the flags could not be read, nothing is written, as that would clear the ones the file
    // already has.
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}
} // namespace

bool makeUnwritable(const std::string& path) {
    if (::geteuid() == 0) return setImmutable(path, true);
    return ::chmod(path.c_str(), 0400) == 0;
}

void makeWritable(const std::string& path) {
    if (::geteuid() == 0)
        setImmutable(path, false);
    else
        ::chmod(path.c_str(), 0600);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Past the limit the call fails with EFBIG; the signal it also sends would end the tests.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit stays as it was, so the destructor may raise the soft one again without
    // special rights.
    const rlimit limit{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    // The handler comes back after the limit, so no write can meet the low limit while the signal
    // is deadly again.
    std::signal(SIGXFSZ, savedHandler_);
}

std::optional<std::string> asPlainUser(const std::string& folder,
                                       const std::function<std::string()>& check,
                                       bool keepAdministratorFiles) {
    if (::geteuid() != 0) {
        if (keepAdministratorFiles) return std::nullopt;
        return check();
    }
    // The folders above must let the user through; the folder and its files become theirs.
    for (std::string up = folder; up.size() > 1; up = up.substr(0, up.find_last_of('/')))
        ::chmod(up.c_str(), modeOf(up) | 0711);
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) return "cannot hand the folder over";
    if (!keepAdministratorFiles) (void)!::chown((folder + "/file").c_str(), kNobody, kNobody);
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::string outcome = "cannot become nobody";
        // The user id goes last: once it is given up, the process has no right left to change its
        // groups.
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)
            outcome = check();
        (void)!::write(pipe[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string outcome;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, std::size_t(n));
    ::close(pipe[0]);
    // The pipe is read to its end before this wait, because a child blocked on a full pipe would
    // not exit.
    int status = 0;
    ::waitpid(child, &status, 0);
    (void)!::chown(folder.c_str(), 0, 0);
    // A child killed by a signal during the check has written nothing, and an empty outcome would
    // count as passed.
    if (!WIFEXITED(status)) return "the check died";
    return outcome;
}

} // namespace cachetest
