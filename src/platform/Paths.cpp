#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv::paths {

QString applicationSupportFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quorvane";
}

QString cachesFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Quorvane";
}

namespace {
// The folder of the running executable, also before the application object exists.
QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
}

bool isInside(const QString& path, const QString& folder) {
    const QString f = QDir(folder).canonicalPath();
    return !f.isEmpty() && (path == f || path.startsWith(f + "/"));
}
} // namespace

QStringList resourceRootCandidates() {
    const QString env = qEnvironmentVariable("QUORVANE_RESOURCES");
    if (!env.isEmpty()) return {env};
    const QString bin = QDir(executableFolder()).canonicalPath();
    QStringList folders = {
        QDir::cleanPath(bin + "/" + QStringLiteral(QUORVANE_INSTALLED_RESOURCES))};
    // The source tree is known to a program built there, and to no installed copy of it.
    if (isInside(bin, QStringLiteral(QUORVANE_BUILD_ROOT)))
        folders.append(QStringLiteral(QUORVANE_SOURCE_RESOURCES));
    return folders;
}

QString resourceRoot() {
    const QStringList folders = resourceRootCandidates();
    for (const QString& folder : folders)
        if (QFileInfo::exists(folder + "/" + kResourceMarker)) return folder;
    return folders.value(0);
}

QString resourcePath(const QString& name) {
    return resourceRoot() + "/" + name;
}

} // namespace qv::paths
