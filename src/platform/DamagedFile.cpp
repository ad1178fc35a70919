/*
 * Renames a file that could not be read, adding the UTC time to its name, and logs the reason.
 */
#include "platform/DamagedFile.h"

#include "platform/Logging.h"

#include <QDateTime>
#include <QFile>

namespace qv {

QString keepDamagedFileAside(const QString& path, const QString& why) {
    const QString aside =
        path + ".damaged-" + QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmss");
    // QFile::rename does not overwrite, so a name already taken makes the move fail.
    if (QFile::rename(path, aside)) {
        qCWarning(lcPlatform).noquote()
            << "could not read" << path << "(" + why + "); kept it as" << aside;
        return aside;
    }
    qCWarning(lcPlatform).noquote()
        << "could not read" << path << "(" + why + ") nor move it aside";
    return {};
}

} // namespace qv
