#include "map/CacheController.h"

#include "map/CacheAssembly.h"
#include "map/CacheLayout.h"
#include "map/CacheRecord.h"
#include "map/MapCodes.h"
#include "map/StripLoader.h"
#include "platform/Logging.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace qv {

namespace {
constexpr int kSatellite = int(MapImageKind::Satellite);
constexpr int kPolitical = int(MapImageKind::Political);
constexpr int kStripsPerFile = cache::kLayers * cache::kBands;
constexpr int kKinds[] = {kSatellite, kPolitical};

std::string recordPath(const std::string& filePath) {
    return filePath + ".built-from";
}
} // namespace

CacheController::CacheController(const QString& cacheFolder, const QString& mapDirectory,
                                 QObject* parent)
    : QObject(parent), cacheFolder_(cacheFolder), mapDirectory_(mapDirectory) {
    // Without its folder no file is made anywhere else; the map then has nothing to draw from.
    if (const std::string err = cache::ensureFolder(QFile::encodeName(cacheFolder_).toStdString());
        !err.empty()) {
        qCWarning(lcMap) << "map cache folder:" << err.c_str();
        folderReady_ = false;
        return;
    }
    for (const int kind : kKinds) {
        Entry& e = *entryFor(kind);
        e.file = cache::CacheFile::open(filePath(kind));
        if (!e.file.removed().empty())
            qCWarning(lcMap) << "map cache:" << e.file.removed().c_str() << "stood in place of"
                             << e.file.path().c_str() << "and was removed";
        if (!e.file.isOpen()) {
            qCWarning(lcMap) << "map cache file:" << e.file.error().c_str();
        } else if (e.file.isWritable() && e.file.size() != cache::kFileSize &&
                   !e.file.prepareForBuild()) {
            qCWarning(lcMap) << "map cache file:" << e.file.error().c_str();
        }
    }
}

CacheController::~CacheController() {
    cancelled_ = true;
    if (builder_.joinable()) builder_.join();
    {
        std::unique_lock hold(readersLock_);
        readersGone_.wait(hold, [this] { return readers_ == 0; });
    }
    watch_.reset(); // before the files it looks at
}

void CacheController::addReader() {
    const std::lock_guard hold(readersLock_);
    ++readers_;
}

void CacheController::removeReader() {
    const std::lock_guard hold(readersLock_);
    if (--readers_ == 0) readersGone_.notify_all();
}

CacheController::Entry* CacheController::entryFor(int kind) const {
    if (kind == kSatellite) return &satellite_;
    if (kind == kPolitical) return &political_;
    return nullptr;
}

std::string CacheController::filePath(int kind) const {
    const QString path = cacheFolder_ + '/' + QString::fromStdString(cache::cacheFileName(kind));
    return QFile::encodeName(path).toStdString();
}

bool CacheController::cacheFileValidForMapType(int kind) const {
    const std::lock_guard lock(filesLock_);
    const Entry* e = entryFor(kind);
    return e && e->file.isMarkedComplete();
}

const std::uint8_t* CacheController::vmBaseAddressForMapType(int kind) const {
    if (!isCachePrepared_) return nullptr;
    const std::lock_guard lock(filesLock_);
    Entry* e = entryFor(kind);
    if (!e || !e->file.base()) return nullptr;
    if (!e->file.mappingStillFits()) {
        qCWarning(lcMap) << "map cache file no longer drawn from:" << e->file.error().c_str();
        return nullptr;
    }
    return e->file.base();
}

// A render thread checks the size only when a frame starts, and a frame is spread over a minute;
// the watch gives up a mapping that no longer fits as soon as a change is told.
void CacheController::watchMappedFiles() {
    std::vector<std::string> paths;
    for (const int kind : kKinds)
        if (entryFor(kind)->file.base()) paths.push_back(entryFor(kind)->file.path());
    if (paths.empty()) return;
    watch_ = std::make_unique<cache::CacheWatch>(paths, [this] {
        for (const int kind : kKinds)
            vmBaseAddressForMapType(kind);
    });
}

QString CacheController::unpreparedNote(int kind) const {
    if (!isCachePrepared_ || !entryFor(kind) || vmBaseAddressForMapType(kind)) return {};
    if (cacheFolder_.isEmpty()) return tr("The map images could not be prepared: no cache folder.");
    return tr("The map images could not be prepared in %1.")
        .arg(QDir::toNativeSeparators(cacheFolder_));
}

int CacheController::progressValue() const {
    const int total = totalScanLines_;
    return total == 0 ? 0 : int(double(scanLine_) / total * 100);
}

void CacheController::initCache() {
    if (started_) return;
    started_ = true;
    progressTimer_ = std::make_unique<QTimer>();
    connect(progressTimer_.get(), &QTimer::timeout, this, &CacheController::postProgress);
    progressTimer_->start(100);
    builder_ = std::thread([this] { initCacheThread(); });
}

void CacheController::postProgress() {
    emit progress(progressValue());
}

void CacheController::initCacheThread() {
    scanLine_ = 0;
    std::vector<int> kinds;
    std::vector<std::string> records;
    if (folderReady_) {
        for (const int kind : kKinds) {
            std::string record = cache::builtFromRecord(stripFingerprint(mapDirectory_, kind));
            if (needsBuild(kind, record)) {
                kinds.push_back(kind);
                records.push_back(std::move(record));
            }
        }
    }
    // Only files that can be written count towards the progress.
    totalScanLines_ = int(kinds.size()) * kStripsPerFile;
    if (!kinds.empty()) assembleCacheFiles(kinds, records);
    // By name, so that the call is made and queued inside Qt: nothing built on this thread is
    // handed to the main thread.
    QMetaObject::invokeMethod(this, "initCacheComplete", Qt::QueuedConnection);
}

// Decides for one file: drawn from as it is (usable), built, or neither.
bool CacheController::needsBuild(int kind, const std::string& record) {
    Entry& e = *entryFor(kind);
    if (!e.file.isOpen()) return false;
    const std::string recordFile = recordPath(e.file.path());
    if (cacheFileValidForMapType(kind) && cache::readBuiltFrom(recordFile) == record) {
        e.usable = true;
        return false;
    }
    if (!e.file.isWritable()) replaceUnwritableFile(kind);
    if (!e.file.isWritable()) {
        // Out of date or incomplete, and it cannot be replaced: a complete one still draws.
        e.usable = e.file.isMarkedComplete();
        qCWarning(lcMap) << "map cache file cannot be rebuilt:" << e.file.path().c_str()
                         << (e.usable ? "(drawn from as it is)" : "(not drawn from)");
        return false;
    }
    return true;
}

// A file this user cannot write (left by a run as the administrator, say) makes way for a fresh
// one when the folder allows it.
void CacheController::replaceUnwritableFile(int kind) {
    Entry& e = *entryFor(kind);
    if (!cache::removeEntry(e.file.path()).empty()) return;
    cache::CacheFile fresh = cache::CacheFile::open(e.file.path());
    if (!fresh.isWritable()) return;
    const std::lock_guard lock(filesLock_);
    e.file = std::move(fresh);
}

void CacheController::assembleCacheFiles(const std::vector<int>& kinds,
                                         const std::vector<std::string>& records) {
    struct Target {
        int kind = 0;
        Entry* entry = nullptr;
        const std::string* record = nullptr;
        std::uint8_t* base = nullptr;
        std::atomic<bool> complete{true};
        std::atomic<int> stripsLeft{kStripsPerFile};
        std::atomic<int> layersLeft[cache::kBands];
    };
    std::vector<Target> targets(kinds.size());
    for (std::size_t t = 0; t < kinds.size(); ++t) {
        Target& target = targets[t];
        target.kind = kinds[t];
        target.entry = entryFor(kinds[t]);
        target.record = &records[t];
        for (std::atomic<int>& left : target.layersLeft)
            left = cache::kLayers;
        cache::CacheFile& file = target.entry->file;
        const std::lock_guard lock(filesLock_);
        if (!file.prepareForBuild() || !file.map(true)) {
            qCWarning(lcMap) << "map cache file not built:" << file.error().c_str();
            scanLine_ += kStripsPerFile;
            continue;
        }
        target.base = file.writableBase();
    }

    // The last strip of a file finishes it: its one sync then overlaps the strips of the next.
    const auto finish = [this](Target& target) {
        cache::CacheFile& file = target.entry->file;
        if (!target.complete || cancelled_) return;
        if (!cache::finishCacheFile(target.base)) {
            qCWarning(lcMap) << "map cache file could not be written; incomplete:"
                             << file.path().c_str();
            return;
        }
        target.entry->usable = true;
        if (const std::string err = cache::writeBuiltFrom(recordPath(file.path()), *target.record);
            !err.empty())
            qCWarning(lcMap) << "map cache record:" << err.c_str();
    };
    // Every strip is decoded and copied on its own, straight into its band and layer; the
    // strips are handed out one at a time to a thread per core, the satellite map first, layer
    // by layer (threads at work on different bands share no memory). A band whose three layers
    // are in is sent on to the disc at once.
    const int jobs = int(targets.size()) * kStripsPerFile;
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int job = next++; job < jobs && !cancelled_; job = next++) {
            Target& target = targets[std::size_t(job / kStripsPerFile)];
            if (!target.base) continue;
            const int layer = job % kStripsPerFile / cache::kBands;
            const int strip = job % cache::kBands + 1;
            const QString name =
                QString::fromStdString(cache::filenameForMap(target.kind, layer, strip));
            QString error;
            const QImage pixels = loadMapStrip(mapDirectory_ + '/' + name, &error);
            if (pixels.isNull()) {
                // The band keeps what it held; the file stays incomplete, is not drawn from, and
                // is tried again at the next launch.
                qCWarning(lcMap) << "map strip not loaded:" << error;
                target.complete = false;
            } else {
                cache::copyStripIntoCache(
                    target.base, layer, strip,
                    {reinterpret_cast<const std::uint32_t*>(pixels.constBits()),
                     std::size_t(pixels.bytesPerLine()) / 4});
            }
            ++scanLine_;
            if (--target.layersLeft[strip - 1] == 0)
                for (int l = 0; l < cache::kLayers; ++l)
                    target.entry->file.startWriteback(
                        cache::byteOffset(0, cache::kBandRows * (strip - 1), l, 0),
                        cache::kRowBytes * cache::kBandRows);
            if (--target.stripsLeft == 0) finish(target);
        }
    };
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, jobs);
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();

    for (Target& target : targets) {
        const std::lock_guard lock(filesLock_);
        target.entry->file.unmap();
    }
}

void CacheController::initCacheComplete() {
    if (builder_.joinable()) builder_.join();
    progressTimer_.reset();
    for (const int kind : kKinds) {
        Entry& e = *entryFor(kind);
        const std::lock_guard lock(filesLock_);
        if (e.usable && !e.file.map(false))
            qCWarning(lcMap) << "map cache file:" << e.file.error().c_str();
    }
    isCachePrepared_ = true;
    watchMappedFiles();
    emit complete();
}

} // namespace qv
