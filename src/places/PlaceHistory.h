#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace qv {

inline constexpr const char* kPlaceHistoryFileName = "com.lomarvik.locations.history.plist";

// What earlier core place files shipped, as the resources record it beside the current one.
struct PlaceHistory {
    // An identifier an earlier core file shipped and the current one does not → the identifier
    // of the current place meant by it.
    QHash<QString, QString> successors;
    // A core file's "Version" in decimal digits → identifier → the digest of that item as that
    // version shipped it.
    QHash<QString, QHash<QString, QString>> released;
};

// The history file at `path`; nothing, with why in `error`, when it cannot be read or is not
// such a file. Entries that are no texts are left out.
std::optional<PlaceHistory> readPlaceHistory(const QString& path, QString* error = nullptr);

// The digest of a place item: SHA-256 over its keys in ascending order of their UTF-8, each
// giving its UTF-8, 0x1F, its value's UTF-8 and 0x1E; the first 16 bytes in lowercase hex. Any
// value that is not a text makes the item differ from every shipped one.
QString placeItemDigest(const QVariantMap& item);

// A newer core file's items with the user's changes to the installed one carried over.
struct CoreUpgrade {
    QVariantList items;
    int keptEdits = 0;    // edited places the new file still ships, kept as the user left them
    int keptRemovals = 0; // places the user removed that the new file ships, left out
    int keptDropped = 0;  // edited places the new file drops, kept under their identifiers
    // Identifier → name of each unedited place the new file drops.
    QHash<QString, QString> droppedNames;
};

// `installed`: the installed core file's items; `shipped`: the digests of what that file's
// version shipped; `newer`: the newer file's items. An item whose digest equals the shipped one
// takes the newer file's item (or goes, when that drops it); any other installed item is the
// user's and stays: in the newer item's place, else at the end. An identifier that was shipped
// and is not installed was removed by the user and stays out.
CoreUpgrade upgradeCoreItems(const QVariantList& installed, const QHash<QString, QString>& shipped,
                             const QVariantList& newer);

} // namespace qv
