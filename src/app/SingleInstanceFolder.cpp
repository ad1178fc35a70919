#include "app/SingleInstanceFolder.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

QString privateFolderProblem(const QString& path, bool closeIfOpen) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return QString("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(st.st_mode)) return path + " is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return path + " is not a folder";
    if (st.st_uid != ::geteuid())
        return QString("%1 belongs to user %2, not to this one").arg(path).arg(st.st_uid);
    if ((st.st_mode & 07777) != 0700 && !(closeIfOpen && ::chmod(name.constData(), 0700) == 0))
        return QString("%1 has mode %2, not 700").arg(path).arg(st.st_mode & 07777, 0, 8);
    return {};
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
    const QString problem = privateFolderProblem(folder, true);
    if (problem.isEmpty()) return folder;
    if (why) *why = runtimeProblem + "; " + problem;
    return {};
}

} // namespace qv
