/*
 * Defines the log categories and keeps log lines short when they quote a stored value.
 */
#include "platform/Logging.h"

#include <QString>
#include <QVariant>

Q_LOGGING_CATEGORY(lcPlatform, "quorvane.platform")
Q_LOGGING_CATEGORY(lcPlaces, "quorvane.places")
Q_LOGGING_CATEGORY(lcApp, "quorvane.app")
Q_LOGGING_CATEGORY(lcStrip, "quorvane.strip")
Q_LOGGING_CATEGORY(lcPalette, "quorvane.palette")
Q_LOGGING_CATEGORY(lcMap, "quorvane.map")

namespace qv {

QString logExcerpt(const QVariant& value, qsizetype maxChars) {
    // Containers are sorted out before the text conversion, since toString() gives an empty text
    // for a map.
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QStringLiteral("a list of %1 items").arg(value.toList().size());
    case QMetaType::QVariantMap:
        return QStringLiteral("a dictionary of %1 entries").arg(value.toMap().size());
    case QMetaType::QVariantHash:
        return QStringLiteral("a dictionary of %1 entries").arg(value.toHash().size());
    default:
        break;
    }
    const QString text = value.toString();
    // With a limit of 80, a text of 80 is quoted whole; one of 81 shows 80 and "(81 characters)".
    // Sizes count UTF-16 units.
    if (text.size() <= maxChars) return '"' + text + '"';
    return QStringLiteral("\"%1\"... (%2 characters)").arg(text.left(maxChars)).arg(text.size());
}

} // namespace qv
