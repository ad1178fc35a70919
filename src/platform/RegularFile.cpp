#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

QString kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// The descriptor of a regular file opened for reading without waiting, and its size; -1 with the
// reason in `error` when it cannot be.
int openRegular(const QString& path, qint64* size, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all: name what is there rather than the system's "no
        // such device".
        const int code = errno;
        struct stat st = {};
        if (error)
            *error = ::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)
                         ? "it is " + kindOf(st.st_mode)
                         : qt_error_string(code);
        return -1;
    }
    struct stat st = {};
    const bool known = ::fstat(fd, &st) == 0;
    const int code = errno;
    if (known && S_ISREG(st.st_mode)) {
        *size = st.st_size;
        return fd;
    }
    ::close(fd);
    if (error) *error = known ? "it is " + kindOf(st.st_mode) : qt_error_string(code);
    return -1;
}

// Why a file of `size` bytes is not read with the limit `maxBytes`.
void tooLarge(QString* error, qint64 size, qint64 maxBytes) {
    if (error)
        *error = QStringLiteral("it holds %1 bytes, more than the %2 MiB of any such file the "
                                "program writes")
                     .arg(size)
                     .arg(maxBytes >> 20);
}

} // namespace

bool openRegularFile(const QString& path, QFile* file, QString* error) {
    qint64 size = 0;
    const int fd = openRegular(path, &size, error);
    if (fd < 0) return false;
    QString problem;
    // Reads of a regular file never wait anyway; the flag is cleared so that nothing is surprised.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        problem = qt_error_string(errno);
    else if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        problem = file->errorString();
    else
        return true;
    ::close(fd);
    if (error) *error = problem;
    return false;
}

std::optional<QByteArray> readRegularFile(const QString& path, QString* error, qint64 maxBytes) {
    qint64 size = 0;
    const int fd = openRegular(path, &size, error);
    if (fd < 0) return std::nullopt;
    if (maxBytes >= 0 && size > maxBytes) {
        ::close(fd);
        tooLarge(error, size, maxBytes);
        return std::nullopt;
    }
    // Plain reads of the descriptor, no file object, so that any thread may read. Room for one
    // byte more than the file holds, so that its end is seen without growing.
    QByteArray bytes(qsizetype(std::max<qint64>(size, 0)) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        // A file that grows while it is read is held to the limit too.
        if (maxBytes >= 0 && used > maxBytes) {
            ::close(fd);
            tooLarge(error, used, maxBytes);
            return std::nullopt;
        }
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n > 0) {
            used += n;
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            if (error) *error = qt_error_string(errno);
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    bytes.truncate(used);
    return bytes;
}

bool FileStamp::operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && mode == o.mode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
}

std::optional<FileStamp> fileStamp(const QString& path) {
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_mode, st.st_size, st.st_mtim, st.st_ctim};
}

} // namespace qv
