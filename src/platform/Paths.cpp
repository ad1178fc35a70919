/*
 * Works out folder paths from the environment, the password database and the executable's
 * location; it creates no folders. Storage paths build on homeFolder() through baseFolder() and
 * inside(), and an empty text passes along that chain to mean "no folder". Resource paths are
 * found separately, by looking for the marker file.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/Logging.h"

#include <atomic>
#include <pwd.h>
#include <unistd.h>

namespace qv::paths {

namespace {

QString baseFolder(const char* variable, const char* underHome) {
    const QString set = qEnvironmentVariable(variable);
    // An absolute variable works even without a home folder, which is looked up only after this.
    if (!set.isEmpty() && QDir::isAbsolutePath(set)) return QDir::cleanPath(set);
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : QDir::cleanPath(home + "/" + underHome);
}

QString inside(const QString& base, const char* name) {
    // Without this test an empty base would give "/Quorvane", a folder in the root.
    return base.isEmpty() ? QString() : base + "/" + name;
}

} // namespace

QString homeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) return home;
    // Without HOME the toolkit would take the root folder; so would an account whose home is "/".
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        // Cleaning first turns a form such as "/./" into "/", so that the comparison below catches
        // it.
        const QString database = QDir::cleanPath(QFile::decodeName(entry->pw_dir));
        if (QDir::isAbsolutePath(database) && database != "/") return database;
    }
    static std::atomic<bool> said = false;
    // exchange() returns the old value, so one caller logs even when several threads get here
    // together.
    if (!said.exchange(true))
        qCWarning(lcPlatform) << "no home folder (HOME is not set and the user has none in the "
                                 "password database): nothing will be stored this run";
    return {};
}

QString configHome() {
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

QString dataHome() {
    return baseFolder("XDG_DATA_HOME", ".local/share");
}

QString cacheHome() {
    return baseFolder("XDG_CACHE_HOME", ".cache");
}

QString applicationSupportFolder() {
    return inside(dataHome(), "Quorvane");
}

QString cachesFolder() {
    return inside(cacheHome(), "Quorvane");
}

namespace {
// The folder of the running executable, also before the application object exists.
QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
}

bool isInside(const QString& path, const QString& folder) {
    // canonicalPath() is empty for a folder that does not exist, so a build folder since deleted
    // contains nothing. `path` must be canonical already. The added "/" keeps "/src/build2" from
    // counting as inside "/src/build".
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
    // The list is never empty, so this names the first candidate even though it lacks the marker.
    return folders.value(0);
}

QString resourcePath(const QString& name) {
    // The folders are searched again at each call; nothing is cached.
    return resourceRoot() + "/" + name;
}

} // namespace qv::paths
