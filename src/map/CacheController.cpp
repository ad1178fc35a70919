#include "map/CacheController.h"

#include "map/CacheAssembly.h"
#include "map/CacheLayout.h"
#include "map/MapCodes.h"
#include "map/StripLoader.h"
#include "platform/Logging.h"
#include "platform/NotificationCenter.h"

#include <QFile>

namespace qv {

namespace {
constexpr int kSatellite = int(MapImageKind::Satellite);
constexpr int kPolitical = int(MapImageKind::Political);
constexpr int kStripsPerFile = cache::kLayers * cache::kBands;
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
    vmSatMap_ = allocCacheFile(kSatellite, true);
    vmPolMap_ = allocCacheFile(kPolitical, true);
}

CacheController::~CacheController() {
    cancelled_ = true;
    if (builder_.joinable()) builder_.join();
    cache::releaseCacheFile(vmSatMap_);
    cache::releaseCacheFile(vmPolMap_);
}

cache::Mapping& CacheController::mappingFor(int kind) {
    return kind == kSatellite ? vmSatMap_ : vmPolMap_;
}

const cache::Mapping* CacheController::findMapping(int kind) const {
    if (kind == kSatellite) return &vmSatMap_;
    if (kind == kPolitical) return &vmPolMap_;
    return nullptr;
}

cache::Mapping CacheController::allocCacheFile(int kind, bool allowWrite) {
    if (!folderReady_) return {};
    const QString path = cacheFolder_ + '/' + QString::fromStdString(cache::cacheFileName(kind));
    cache::Mapping m =
        cache::allocCacheFile(QFile::encodeName(path).toStdString(), cache::kFileSize, allowWrite);
    if (!m.error.empty()) qCWarning(lcMap) << "map cache file:" << m.error.c_str();
    return m;
}

bool CacheController::cacheFileValidForMapType(int kind) const {
    const cache::Mapping* m = findMapping(kind);
    return m && cache::cacheFileValid(m->base);
}

const std::uint8_t* CacheController::vmBaseAddressForMapType(int kind) const {
    const cache::Mapping* m = findMapping(kind);
    return m ? m->base : nullptr;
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
    NotificationCenter::defaultCenter().post(kProgressNotification, nullptr,
                                             {{"progressValue", progressValue()}});
}

void CacheController::initCacheThread() {
    const bool valid2 = cacheFileValidForMapType(kSatellite);
    const bool valid3 = cacheFileValidForMapType(kPolitical);
    scanLine_ = 0;
    // Only files that can be written count towards the progress.
    const bool build2 = !valid2 && vmSatMap_.base, build3 = !valid3 && vmPolMap_.base;
    totalScanLines_ = (build2 ? kStripsPerFile : 0) + (build3 ? kStripsPerFile : 0);
    if (build2) assembleCacheFileForMapType(kSatellite);
    if (build3 && !cancelled_) assembleCacheFileForMapType(kPolitical);
    QMetaObject::invokeMethod(
        this, [this] { initCacheComplete(); }, Qt::QueuedConnection);
}

bool CacheController::assembleCacheFileForMapType(int kind) {
    std::uint8_t* base = mappingFor(kind).base;
    if (!base) {
        qCWarning(lcMap) << "map cache file of kind" << kind << "is not mapped; not built";
        return false;
    }
    bool complete = true;
    for (int layer = 0; layer < cache::kLayers; ++layer) {
        for (int strip = 1; strip <= cache::kBands; ++strip) {
            if (cancelled_) return false;
            const QString name = QString::fromStdString(cache::filenameForMap(kind, layer, strip));
            QString error;
            const QImage pixels = loadMapStrip(mapDirectory_ + '/' + name, &error);
            if (pixels.isNull()) {
                // The band keeps what it held; the file stays incomplete and is tried again at
                // the next launch.
                qCWarning(lcMap) << "map strip not loaded:" << error;
                complete = false;
            } else {
                cache::copyStripIntoCache(base, layer, strip,
                                          {pixels.constBits(), std::size_t(pixels.bytesPerLine())});
            }
            ++scanLine_;
        }
    }
    if (!complete) return false;
    if (!cache::finishCacheFile(base)) {
        qCWarning(lcMap) << "map cache file of kind" << kind << "could not be written; incomplete";
        return false;
    }
    return true;
}

void CacheController::initCacheComplete() {
    if (builder_.joinable()) builder_.join();
    progressTimer_.reset();
    cache::releaseCacheFile(vmSatMap_);
    cache::releaseCacheFile(vmPolMap_);
    vmSatMap_ = allocCacheFile(kSatellite, false);
    vmPolMap_ = allocCacheFile(kPolitical, false);
    isCachePrepared_ = true;
    NotificationCenter::defaultCenter().post(kCompleteNotification);
}

} // namespace qv
