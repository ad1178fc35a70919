#pragma once

#include <QSet>
#include <QString>
#include <QVariantMap>

namespace qv {

class CoreSnapshotKeeper;

// The two place files' trees as held in memory, and what adding, removing and updating a place
// does to their item lists. A change reaches the trees at once and the files when they are
// written; keys and items the store does not know are written back as they were read.
class PlaceStore {
  public:
    void reset(QVariantMap core, QVariantMap user);
    const QVariantMap& coreTree() const { return core_; }
    const QVariantMap& userTree() const { return user_; }

    // The next user identifier ("U" and a number); the counter advances at once.
    QString nextUserKey();
    void appendUserItem(const QVariantMap& item);
    // Takes out of both lists every item equal to `item`, key for key and value for value.
    void removeItemsEqualTo(const QVariantMap& item);
    // In each list holding an item of identifier `key`: takes out the items equal to the first
    // of them and appends `item`, which so moves to the end of its list.
    void replaceItemsOfKey(const QString& key, const QVariantMap& item);

    // Writes both files into `folder`, whole or not at all each (the core one through
    // `snapshot`), leaving out those in `unwritable`; false, with a log line for each file
    // written, when any was not.
    bool write(const QString& folder, CoreSnapshotKeeper& snapshot,
               const QSet<QString>& unwritable) const;

  private:
    QVariantMap core_;
    QVariantMap user_;
};

} // namespace qv
