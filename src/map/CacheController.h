#pragma once

#include "map/CacheFile.h"
#include "platform/Paths.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace qv {

// Keeps the two map cache files: makes sure both exist at full size and maps them when created;
// on initCache checks them on a thread of its own, rebuilds each incomplete one from its strips,
// posts the progress every 0.1 s, and at the end maps both read-only, becomes prepared and posts
// the complete notification.
class CacheController : public QObject {
    Q_OBJECT
  public:
    static inline const QString kProgressNotification =
        QStringLiteral("com.lomarvik.quorvane.CacheProgressNotification");
    static inline const QString kCompleteNotification =
        QStringLiteral("com.lomarvik.quorvane.CacheCompleteNotification");

    explicit CacheController(const QString& cacheFolder = paths::cachesFolder(),
                             const QString& mapDirectory = paths::resourcePath("Maps"),
                             QObject* parent = nullptr);
    // Stops a build that still runs (its file stays incomplete) and waits for its thread.
    ~CacheController() override;

    void awakeFromNib() { initCache(); }
    // Starts the check and build; only the first call does anything.
    void initCache();

    bool isCachePrepared() const { return isCachePrepared_; }
    bool cacheFileValidForMapType(int mapImageKind) const;
    // The mapping of a MapImageKind's file; null for another kind or a file that could not be
    // mapped.
    const std::uint8_t* vmBaseAddressForMapType(int mapImageKind) const;
    // The whole percent of strips copied so far in this build.
    int progressValue() const;

  private:
    cache::Mapping& mappingFor(int mapImageKind);
    const cache::Mapping* findMapping(int mapImageKind) const;
    cache::Mapping allocCacheFile(int mapImageKind, bool allowWrite);
    void initCacheThread();
    bool assembleCacheFileForMapType(int mapImageKind);
    void initCacheComplete();
    void postProgress();

    QString cacheFolder_;
    QString mapDirectory_;
    cache::Mapping vmSatMap_;
    cache::Mapping vmPolMap_;
    std::unique_ptr<QTimer> progressTimer_;
    std::thread builder_;
    std::atomic<int> scanLine_{0};
    std::atomic<int> totalScanLines_{0};
    std::atomic<bool> cancelled_{false};
    bool folderReady_ = true;
    bool started_ = false;
    bool isCachePrepared_ = false;
};

} // namespace qv
