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

QString resourceRoot() {
    const QString env = qEnvironmentVariable("QUORVANE_RESOURCES");
    if (!env.isEmpty()) return env;
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + "/../share/quorvane";
        if (QFileInfo::exists(installed + "/com.lomarvik.zones.plist"))
            return QDir(installed).canonicalPath();
    }
    return QStringLiteral(QUORVANE_SOURCE_RESOURCES);
}

QString resourcePath(const QString& name) {
    return resourceRoot() + "/" + name;
}

} // namespace qv::paths
