/*
 * Reads a property list into a hash, from which look-ups are then answered without touching the
 * file again.
 */
#include "app/StringsTable.h"

#include "platform/Logging.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

namespace qv {

StringsTable::StringsTable(const QString& path) {
    QString error;
    const std::optional<QVariant> root = plist::readFile(path, &error);
    if (!root || root->typeId() != QMetaType::QVariantMap) {
        qCWarning(lcApp) << "no strings table at" << path << error;
        // The hash stays empty here, so text() gives back whatever key it is asked for.
        return;
    }
    const QVariantMap map = root->toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // An entry of another type is logged and left out; the rest of the table stays usable.
        if (it.value().typeId() == QMetaType::QString)
            texts_.insert(it.key(), it.value().toString());
        else
            qCWarning(lcApp) << "strings table entry" << it.key() << "is not a text";
    }
}

const StringsTable& StringsTable::shared() {
    static const StringsTable table(paths::resourcePath(kStringsTableFileName));
    return table;
}

QString StringsTable::text(const QString& key) const {
    return texts_.value(key, key);
}

} // namespace qv
