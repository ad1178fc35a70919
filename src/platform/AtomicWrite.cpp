#include "platform/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

bool fail(QString* error, int code) {
    if (error) *error = qt_error_string(code);
    return false;
}

// Opens a new temporary file beside `target`, never an existing one.
int openTemporary(const QByteArray& target, QByteArray* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + ".new-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd =
            ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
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

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    // A linked settings file (kept in a folder of dotfiles, say) stays a link.
    const QFileInfo info(path);
    QString final = path;
    if (info.isSymLink()) final = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
    const QByteArray target = QFile::encodeName(final);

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

} // namespace qv
