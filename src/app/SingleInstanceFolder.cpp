/*
 * Picks the folder for the running copy's socket: XDG_RUNTIME_DIR if it passes
 * privateFolderProblem, otherwise a folder in the user's cache that must pass the same check. Each
 * refusal is kept as text, so that when both fail the caller gets both reasons.
 */
#include "app/SingleInstanceFolder.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

// Returns an empty string when the folder is fit for use, otherwise the reason it is not.
QString privateFolderProblem(const QString& path, bool closeIfOpen) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return QString("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(st.st_mode)) return path + " is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return path + " is not a folder";
    // The folder itself, never one a link put in its place since: its mode is set on it.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        // Saved first, as close may overwrite errno.
        const int code = errno;
        if (fd >= 0) ::close(fd);
        return QString("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code)));
    }
    QString problem;
    // The owner is checked before the mode, so fchmod is tried only on this user's folder. With
    // mode 0755, closeIfOpen tightens it to 0700 and accepts it; without closeIfOpen the answer is
    // "has mode 755, not 700".
    if (st.st_uid != ::geteuid())
        problem = QString("%1 belongs to user %2, not to this one").arg(path).arg(st.st_uid);
    else if ((st.st_mode & 07777) != 0700 && !(closeIfOpen && ::fchmod(fd, 0700) == 0))
        problem = QString("%1 has mode %2, not 700").arg(path).arg(st.st_mode & 07777, 0, 8);
    ::close(fd);
    return problem;
}

QString runningCopyFolder(QString* why) {
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    QString runtimeProblem = "XDG_RUNTIME_DIR is not set";
    if (!runtime.isEmpty()) {
        runtimeProblem = QFileInfo(runtime).isAbsolute()
                             ? privateFolderProblem(runtime)
                             : "XDG_RUNTIME_DIR is not an absolute path";
        if (runtimeProblem.isEmpty()) return runtime;
    }

    // A folder of our own in the user's cache folder, where no one else can make it first.
    const QString cache = paths::cacheHome();
    if (cache.isEmpty()) {
        if (why) *why = runtimeProblem + "; no home folder for one of our own";
        return {};
    }
    const QString folder = cache + "/quorvane-runtime";
    QDir().mkpath(cache);
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // The results of mkpath and mkdir are not needed: a folder that already exists is fine, and
    // one that could not be made fails the lstat in this check.
    const QString problem = privateFolderProblem(folder, true);
    if (problem.isEmpty()) return folder;
    if (why) *why = runtimeProblem + "; " + problem;
    return {};
}

} // namespace qv
