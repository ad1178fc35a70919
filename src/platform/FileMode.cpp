#include "platform/FileMode.h"

#include "platform/Logging.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// The file itself, never what a link names: a file the user may only write is opened for writing.
int openNoFollow(const QByteArray& name) {
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(name.constData(), O_RDONLY | flags);
    if (fd < 0 && errno == EACCES) fd = ::open(name.constData(), O_WRONLY | flags);
    return fd;
}

bool keep(const QString& path, const QString& why) {
    qCWarning(lcPlatform).noquote() << "left the mode of" << path << "as it is:" << why;
    return false;
}

// A link there is the user's own arrangement (a dotfile kept elsewhere, say): said, not warned.
bool keepLink(const QString& path) {
    qCInfo(lcPlatform).noquote()
        << "left the mode of" << path
        << "as it is: it is a link, and what it names is not ours to change";
    return false;
}

} // namespace

bool setOwnFileMode(const QString& path, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode)) return keepLink(path);
    const int fd = openNoFollow(name);
    if (fd < 0) {
        if (errno == ELOOP) return keepLink(path);
        return keep(path, qt_error_string(errno));
    }
    QString why;
    if (::fstat(fd, &st) != 0)
        why = qt_error_string(errno);
    else if (!S_ISREG(st.st_mode))
        why = QStringLiteral("it is not a regular file");
    else if (st.st_uid != ::geteuid())
        why = QStringLiteral("it belongs to user %1").arg(st.st_uid);
    else if ((st.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0)
        why = qt_error_string(errno);
    ::close(fd);
    return why.isEmpty() || keep(path, why);
}

} // namespace qv
