#include "platform/AtomicWrite.h"

#include "platform/Logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

bool fail(QString* error, int code) {
    if (error) *error = qt_error_string(code);
    return false;
}

// Temporary files are named "<file>.new-<writer's process id>-<random>"; those of older versions
// lack the process id.
const QRegularExpression& temporaryName() {
    static const QRegularExpression pattern(QStringLiteral("^.+\\.new-(?:([0-9]+)-)?[0-9a-z]+$"));
    return pattern;
}

// Longer than any write of ours takes: an unlocked temporary file this old is nobody's.
constexpr qint64 kStaleSeconds = 10 * 60;

// Opens a new temporary file beside `target`, never an existing one, and locks it for as long as
// it is open, so that a cleaning copy leaves it alone.
int openTemporary(const QByteArray& target, QByteArray* name) {
    const QByteArray prefix = target + ".new-" + QByteArray::number(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd =
            ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Whether the process that named a temporary file is gone. Our own process id may be that of an
// earlier run (before a restart), but is not taken for gone: age settles it.
bool writerIsGone(const QString& pid) {
    bool ok = false;
    const qint64 id = pid.toLongLong(&ok);
    if (!ok || id <= 0 || id > INT32_MAX || pid_t(id) == ::getpid()) return false;
    return ::kill(pid_t(id), 0) != 0 && errno == ESRCH;
}

// Whether the temporary file `name` in the folder open as `folder` is a leftover of ours.
bool isLeftover(int folder, const QByteArray& name, const QString& pid) {
    struct stat st = {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
        return false;
    const int fd =
        ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // A writer holds the lock until the file is complete.
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    if (locked) return false;
    const qint64 age = QDateTime::currentSecsSinceEpoch() - qint64(st.st_mtime);
    return age > kStaleSeconds || writerIsGone(pid);
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void syncFolder(const QByteArray& file) {
    const QByteArray folder = QFileInfo(QString::fromLocal8Bit(file)).absolutePath().toLocal8Bit();
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename is done; a folder that cannot be synced costs durability, not the data.
    ::fsync(fd);
    ::close(fd);
}

// A linked settings file (kept in a folder of dotfiles, say) stays a link, and its target is
// replaced, but only a regular file of this user's: a link to nothing would make a new file
// wherever it points, and one to another user's file would replace theirs (a program run as root
// would replace a system file with ours). Such a link is kept, and nothing is written.
bool followOwnLink(QByteArray* path, QString* error) {
    struct stat st = {};
    if (::lstat(path->constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    const auto refuse = [&](const QString& why) {
        if (error) *error = why + "; nothing was written there";
        return false;
    };
    if (::stat(path->constData(), &st) != 0)
        return refuse("it is a link to nothing that can be written (" + qt_error_string(errno) +
                      ")");
    if (!S_ISREG(st.st_mode)) return refuse(QStringLiteral("it is a link to no regular file"));
    if (st.st_uid != ::geteuid())
        return refuse(QStringLiteral("it is a link to a file of user %1").arg(st.st_uid));
    char* real = ::realpath(path->constData(), nullptr);
    if (!real) return refuse(qt_error_string(errno));
    *path = real;
    std::free(real);
    return true;
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QByteArray target = QFile::encodeName(path);
    if (!followOwnLink(&target, error)) return false;

    QByteArray temporary;
    const int fd = openTemporary(target, &temporary);
    if (fd < 0) return fail(error, errno);
    int code = 0;
    struct stat old = {};
    if (::stat(target.constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        code = errno;
    if (!code && !(writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0)) code = errno;
    // close reports the errors of file systems that write late (NFS).
    if (::close(fd) != 0 && !code) code = errno;
    if (!code && ::rename(temporary.constData(), target.constData()) != 0) code = errno;
    if (code) {
        ::unlink(temporary.constData());
        return fail(error, code);
    }
    syncFolder(target);
    return true;
}

void removeLeftoverTemporaries(const QString& folder) {
    const int dir = ::open(QFile::encodeName(folder).constData(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = temporaryName().match(name);
        if (!match.hasMatch()) continue;
        const QByteArray encoded = QFile::encodeName(name);
        if (!isLeftover(dir, encoded, match.captured(1))) continue;
        if (::unlinkat(dir, encoded.constData(), 0) == 0)
            qCInfo(lcPlatform).noquote()
                << "removed" << folder + "/" + name + ", left by a write that never finished";
    }
    ::close(dir);
}

} // namespace qv
