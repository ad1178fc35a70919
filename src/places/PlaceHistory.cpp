/*
 * Finds which items of an installed core place file the user changed and carries those changes
 * into a newer file's items. readPlaceHistory loads the digests recorded for each released
 * version; upgradeCoreItems takes one version's digests and compares them with placeItemDigest of
 * what is installed. The digest's recipe must not change, because the history file holds results
 * made with it.
 */
#include "places/PlaceHistory.h"

#include "platform/PropertyList.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace qv {

namespace {

const QString kLocationId = QStringLiteral("LocationID");

// The texts of a dictionary of texts; others are left out.
QHash<QString, QString> textsOf(const QVariant& value) {
    QHash<QString, QString> out;
    const QVariantMap map = value.toMap();
    out.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value().typeId() == QMetaType::QString) out.insert(it.key(), it.value().toString());
    return out;
}

// An item that is no dictionary or has no identifier gives an empty text, so such items share one
// entry in the maps below.
QString idOf(const QVariant& item) {
    return item.toMap().value(kLocationId).toString();
}

} // namespace

std::optional<PlaceHistory> readPlaceHistory(const QString& path, QString* error) {
    const std::optional<QVariant> root = plist::readFile(path, error);
    if (!root) return std::nullopt;
    if (root->typeId() != QMetaType::QVariantMap) {
        if (error) *error = QStringLiteral("the top level is not a dictionary");
        return std::nullopt;
    }
    const QVariantMap top = root->toMap();
    PlaceHistory history;
    // A missing section reads as empty and is no error.
    history.successors = textsOf(top.value("Successors"));
    const QVariantMap released = top.value("Released").toMap();
    for (auto it = released.cbegin(); it != released.cend(); ++it)
        history.released.insert(it.key(), textsOf(it.value()));
    return history;
}

QString placeItemDigest(const QVariantMap& item) {
    std::vector<std::pair<QByteArray, QByteArray>> fields;
    fields.reserve(size_t(item.size()));
    for (auto it = item.cbegin(); it != item.cend(); ++it) {
        // A number or a list was never shipped: a mark no text gives keeps the item apart.
        const QByteArray value = it.value().typeId() == QMetaType::QString
                                     ? it.value().toString().toUtf8()
                                     : QByteArray("\x1F\x1F") + it.value().typeName();
        fields.emplace_back(it.key().toUtf8(), value);
    }
    // The map iterates by UTF-16 units, which is not UTF-8 byte order for every key: U+1F600 comes
    // before U+FF01 in the first and after it in the second.
    std::sort(fields.begin(), fields.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto& [key, value] : fields) {
        hash.addData(key);
        hash.addData(QByteArrayView("\x1F", 1));
        hash.addData(value);
        hash.addData(QByteArrayView("\x1E", 1));
    }
    return QString::fromLatin1(hash.result().first(16).toHex());
}

// With A, B, C and D shipped, A unedited, B and D edited, C removed, and a newer file of A, B, C
// and E, the result is the newer A, the user's B, the new E, then the user's D. Each of the three
// counters is then 1.
CoreUpgrade upgradeCoreItems(const QVariantList& installed, const QHash<QString, QString>& shipped,
                             const QVariantList& newer) {
    CoreUpgrade out;
    // The user's items by identifier, in file order; unedited ones are left out.
    QHash<QString, QVariantList> edited;
    QSet<QString> installedIds;
    std::vector<bool> isEdited;
    isEdited.reserve(size_t(installed.size()));
    for (const QVariant& item : installed) {
        const QString id = idOf(item);
        installedIds.insert(id);
        const auto digest = shipped.constFind(id);
        isEdited.push_back(digest == shipped.cend() || *digest != placeItemDigest(item.toMap()));
        // Several edited items can share an identifier; all are kept, and together they raise
        // keptEdits by one for a newer item.
        if (isEdited.back()) edited[id].append(item);
    }
    QSet<QString> newerIds;
    out.items.reserve(newer.size());
    for (const QVariant& item : newer) {
        const QString id = idOf(item);
        newerIds.insert(id);
        if (const auto mine = edited.constFind(id); mine != edited.cend()) {
            out.items.append(*mine);
            ++out.keptEdits;
        } else if (shipped.contains(id) && !installedIds.contains(id)) {
            ++out.keptRemovals;
        } else {
            out.items.append(item);
        }
    }
    for (qsizetype i = 0; i < installed.size(); ++i) {
        const QVariant& item = installed[i];
        const QString id = idOf(item);
        if (newerIds.contains(id)) continue;
        if (isEdited[size_t(i)]) {
            out.items.append(item);
            ++out.keptDropped;
        } else {
            out.droppedNames.insert(id, item.toMap().value("City").toString());
        }
    }
    return out;
}

} // namespace qv
