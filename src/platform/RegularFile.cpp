#include "platform/RegularFile.h"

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

} // namespace

bool openRegularFile(const QString& path, QFile* file, QString* error) {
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
        return false;
    }
    struct stat st = {};
    QString problem;
    if (::fstat(fd, &st) != 0)
        problem = qt_error_string(errno);
    else if (!S_ISREG(st.st_mode))
        problem = "it is " + kindOf(st.st_mode);
    // Reads of a regular file never wait anyway; the flag is cleared so that nothing is surprised.
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        problem = qt_error_string(errno);
    else if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        problem = file->errorString();
    else
        return true;
    ::close(fd);
    if (error) *error = problem;
    return false;
}

std::optional<QByteArray> readRegularFile(const QString& path, QString* error) {
    QFile file;
    if (!openRegularFile(path, &file, error)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace qv
