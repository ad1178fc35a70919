/*
 * Reads property-list files ahead of their use, one detached thread to a file, and keeps each
 * parsed result with the file's stamp. The constructor sets the count in reading_; each thread
 * merges its own result into files_ under mutex_ and counts itself down. Both take() and the
 * destructor wait for that count to reach zero. g_started lets takeStarted() find the prefetch
 * without being handed it.
 */
#include "places/GazetteerPrefetch.h"

#include "places/Gazetteer.h"
#include "places/PlaceSnapshot.h"

#include <system_error>
#include <thread>

namespace qv {

namespace {

std::atomic<GazetteerPrefetch*> g_started{nullptr};

} // namespace

void PrefetchedFiles::read(const QString& path, Kind kind, const QString& snapshotPath) {
    PlaceFileRead file = readWithSnapshot(path, snapshotPath, false);
    // Without a stamp, take() could not tell later whether the file had changed, so nothing is
    // kept.
    if (!file.stamp || !(file.fileRead || file.fromSnapshot)) return;
    Read& read = files_[path];
    read.root = std::move(file.root);
    read.error = std::move(file.error);
    read.stamp = *file.stamp;
    read.snapshotNote = std::move(file.snapshotNote);
    if (kind == Kind::Other || !read.root || read.root->typeId() != QMetaType::QVariantMap) return;
    if (kind == Kind::ZoneFile) {
        read.zoneItems = read.root->toMap().value(QStringLiteral("ZoneItems")).toMap();
        read.zones = makeZones(read.zoneItems);
        return;
    }
    read.items = read.root->toMap().value(QStringLiteral("LocationItems")).toList();
    read.places.reserve(size_t(read.items.size()));
    for (const QVariant& v : std::as_const(read.items)) {
        const QVariantMap item = v.toMap();
        // An item that is no map still gets an entry, with a fault, so places[i] stays matched to
        // items[i].
        read.places.push_back({placeTexts(item), coordinateFault(item)});
    }
}

std::optional<PrefetchedFiles::Read> PrefetchedFiles::take(const QString& path) {
    const auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    Read read = std::move(it.value());
    // Erased before the stamp is compared, so a stale read is dropped too and cannot be asked for
    // again.
    files_.erase(it);
    if (fileStamp(path) != read.stamp) return std::nullopt;
    return read;
}

void PrefetchedFiles::add(PrefetchedFiles&& other) {
    // Moved, not copied: a place file's read holds thousands of texts.
    for (auto it = other.files_.begin(); it != other.files_.end(); ++it)
        files_[it.key()] = std::move(it.value());
    other.files_.clear();
}

GazetteerPrefetch::GazetteerPrefetch(const QString& folder, const QString& resourceRoot,
                                     const QString& cacheFolder) {
    QStringList paths{resourceRoot + "/" + kZoneFileName};
    // Without a home folder only the resources are read.
    if (!folder.isEmpty())
        paths << folder + "/" + kCorePlacesFileName << folder + "/" + kUserPlacesFileName;
    // Set before the first thread starts, since a thread may count down while the loop still runs:
    // 3 with a folder, 1 without.
    reading_ = int(paths.size());
    for (const QString& path : paths) {
        const PrefetchedFiles::Kind kind = path == paths.first() ? PrefetchedFiles::Kind::ZoneFile
                                                                 : PrefetchedFiles::Kind::PlaceFile;
        const QString snapshot =
            path.endsWith(kCorePlacesFileName) ? placeSnapshotPath(cacheFolder) : QString();
        try {
            std::thread([this, path, kind, snapshot] {
                PrefetchedFiles read;
                // Read outside the lock so that the files load in parallel; a stopped thread must
                // still count itself down below.
                if (!stop_.load()) read.read(path, kind, snapshot);
                std::lock_guard lock(mutex_);
                files_.add(std::move(read));
                --reading_;
                // Notified under the lock, so the destructor cannot see zero and destroy finished_
                // during this call.
                finished_.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the gazetteer reads the file itself.
            std::lock_guard lock(mutex_);
            --reading_;
        }
    }
    g_started.store(this);
}

GazetteerPrefetch::~GazetteerPrefetch() {
    GazetteerPrefetch* self = this;
    // Clears the pointer only if it still names this object; a prefetch made later stays
    // registered.
    g_started.compare_exchange_strong(self, nullptr);
    stop_.store(true);
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return reading_ == 0; });
}

PrefetchedFiles GazetteerPrefetch::take() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return reading_ == 0; });
    return std::exchange(files_, {});
}

PrefetchedFiles GazetteerPrefetch::takeStarted() {
    GazetteerPrefetch* started = g_started.exchange(nullptr);
    return started ? started->take() : PrefetchedFiles();
}

} // namespace qv
