/*
 * Holds the core and the user's place trees in memory, edits their item lists and writes both to a
 * folder. Lists come out of a tree as copies, so each edit puts the changed list back. Nothing
 * reaches the disk until write().
 */
#include "places/PlaceStore.h"

#include "places/Gazetteer.h"
#include "places/PlaceSnapshot.h"
#include "platform/Logging.h"
#include "platform/PropertyList.h"

#include <QDir>

#include <algorithm>

namespace qv {

namespace {

const QString kItems = QStringLiteral("LocationItems");

} // namespace

void PlaceStore::reset(QVariantMap core, QVariantMap user) {
    core_ = std::move(core);
    user_ = std::move(user);
}

// The counter lives in the user tree and is saved with it; removing items does not lower it. With
// Increment at 7 this stores 8 and returns "U8"; without one it returns "U1".
QString PlaceStore::nextUserKey() {
    const qint64 n = user_.value("Increment").toLongLong() + 1;
    user_.insert("Increment", n);
    return QStringLiteral("U%1").arg(n);
}

void PlaceStore::appendUserItem(const QVariantMap& item) {
    QVariantList items = user_.value(kItems).toList();
    items.append(item);
    user_.insert(kItems, items);
}

void PlaceStore::removeItemsEqualTo(const QVariantMap& item) {
    for (QVariantMap* tree : {&core_, &user_}) {
        QVariantList items = tree->value(kItems).toList();
        items.removeIf([&](const QVariant& v) { return v.toMap() == item; });
        // A tree that had no item list gains an empty one here.
        tree->insert(kItems, items);
    }
}

void PlaceStore::replaceItemsOfKey(const QString& key, const QVariantMap& item) {
    const QString keyField = QString::fromLatin1(GeoLocation::kItemKeys[0]);
    for (QVariantMap* tree : {&core_, &user_}) {
        QVariantList items = tree->value(kItems).toList();
        const auto match = std::find_if(items.begin(), items.end(), [&](const QVariant& v) {
            return v.toMap().value(keyField) == key;
        });
        if (match == items.end()) continue;
        // Copied first, because removeIf() invalidates `match` and may overwrite the item it
        // points to.
        const QVariantMap first = match->toMap();
        items.removeIf([&](const QVariant& v) { return v.toMap() == first; });
        items.append(item);
        tree->insert(kItems, items);
    }
}

bool PlaceStore::write(const QString& folder, CoreSnapshotKeeper& snapshot,
                       const QSet<QString>& unwritable) const {
    bool ok = true;
    const auto write = [&](const QVariantMap& tree, const QString& name) {
        const QString path = folder + "/" + name;
        // Compared as text, so `unwritable` must spell its paths as folder, "/" and name. A
        // refused or failed file does not keep the other from being written.
        if (unwritable.contains(path)) {
            ok = false;
            return;
        }
        QString error;
        // The core tree is known by its address, so the lambda must take `tree` by reference.
        const bool written = &tree == &core_ ? snapshot.write(path, tree, &error)
                                             : plist::writeFile(path, tree, &error);
        if (!written) {
            qCWarning(lcPlaces).noquote() << "could not write" << path << ":" << error;
            ok = false;
        }
    };
    QDir().mkpath(folder);
    write(core_, kCorePlacesFileName);
    write(user_, kUserPlacesFileName);
    return ok;
}

} // namespace qv
