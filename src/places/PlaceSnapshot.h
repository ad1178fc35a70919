#pragma once

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace qv {

// The core place file's tree as it was parsed, kept in the cache folder in a form that is read
// without parsing: a start after the one that kept it takes the tree from there. It stands for
// the file only in the state it was made from (the stamp it records), and is checked whole
// before use; one that does not fit is ignored, and the place file is read as before.
inline constexpr const char* kPlaceSnapshotName = "locations.core.snapshot";

// The snapshot of `tree`, the parse of the file whose stamp is `source`; empty when the tree
// holds a value no property list holds.
QByteArray encodePlaceSnapshot(const QVariant& tree, const FileStamp& source);
// The tree a snapshot holds, when it is whole and made from the file in the state `source`;
// else nothing, with why in `why` (plain words, safe on any thread).
std::optional<QVariant> decodePlaceSnapshot(QByteArrayView bytes, const FileStamp& source,
                                            QString* why = nullptr);

// The largest place (or zone) file read: far beyond the largest gazetteer anyone keeps, so that
// one this large is damage, refused before it is read and kept aside; and the largest snapshot,
// which holds the same texts in two bytes a character.
inline constexpr qint64 kMaxPlaceFileBytes = qint64(256) << 20;
inline constexpr qint64 kMaxPlaceSnapshotBytes = 2 * kMaxPlaceFileBytes;

// The snapshot file of a cache folder; empty without one.
QString placeSnapshotPath(const QString& cacheFolder);

// The tree of the property-list file at `path`, from the snapshot at `snapshotPath` when that
// fits the file (an empty path: never), else parsed from the file. `stamp` is the file's state
// as read, `error` why it could not be read, `snapshotNote` why a snapshot there was not used.
struct PlaceFileRead {
    std::optional<QVariant> root;
    QString error;
    std::optional<FileStamp> stamp;
    bool fileRead = false; // the file's bytes were read (whether or not they parse)
    bool fromSnapshot = false;
    QString snapshotNote;
};
// Without `withReasons` no reason for an unreadable file is put into words (safe on any thread,
// while the toolkit sets up the locale): a file that cannot be read leaves `error` empty.
PlaceFileRead readWithSnapshot(const QString& path, const QString& snapshotPath, bool withReasons);

// Keeps the snapshot in the cache folder in step with the installed core place file: it knows
// the tree as read and the file's state then, and renews the snapshot when that very tree is
// written back over the file as it was read. Without a cache folder it keeps nothing.
class CoreSnapshotKeeper {
  public:
    explicit CoreSnapshotKeeper(QString cacheFolder) : cacheFolder_(std::move(cacheFolder)) {}

    // The snapshot file; empty without a cache folder.
    QString path() const { return placeSnapshotPath(cacheFolder_); }
    // The file was read in the state `stamp` and parsed to `tree`.
    void noteRead(const FileStamp& stamp, const QVariantMap& tree);
    // The tree in use is `tree`: a snapshot can be renewed only while it is the one read.
    void keepOnlyWhileUsing(const QVariantMap& tree);
    // Writes `tree` over the core file at `file`, whole or not at all, renewing the snapshot
    // when nothing in it changed; false, with why in `error`, when the file was not written.
    bool write(const QString& file, const QVariantMap& tree, QString* error);

  private:
    struct AsRead {
        FileStamp stamp;
        QVariantMap tree;
    };
    QString cacheFolder_;
    std::optional<AsRead> asRead_;
};

} // namespace qv
