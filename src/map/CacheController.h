#pragma once

#include "map/CacheFile.h"
#include "map/CacheWatch.h"
#include "platform/Paths.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

// Keeps the two map cache files: makes sure both exist at full size when created; on initCache
// checks them on a thread of its own, rebuilds each one that is incomplete or was built from
// other strips or another layout (decoding the strips on all cores), tells the progress every
// 0.1 s, and at the end maps the complete ones read-only, becomes prepared and tells it is
// complete. Only complete files are ever offered for sampling.
class CacheController : public QObject {
    Q_OBJECT
  public:
    explicit CacheController(const QString& cacheFolder = paths::cachesFolder(),
                             const QString& mapDirectory = paths::resourcePath("Maps"),
                             QObject* parent = nullptr);
    // Stops a build that still runs (its file stays incomplete) and waits for its threads.
    ~CacheController() override;

    // Starts the check and build; only the first call does anything.
    void initCache();

    bool isCachePrepared() const { return isCachePrepared_; }
    // True when the file of a MapImageKind has its full size and its complete marker.
    bool cacheFileValidForMapType(int mapImageKind) const;
    // The read-only mapping of a MapImageKind's complete file once the cache is prepared; null
    // before, for another kind, or for a file that could not be made complete. Any thread may
    // ask; the file's size is checked at every call (once per frame), and a mapping that a
    // shrunk file no longer fills is given up.
    const std::uint8_t* vmBaseAddressForMapType(int mapImageKind) const;
    // The whole percent of strips copied so far in this build.
    int progressValue() const;
    // One short line for the map view, once the cache is prepared, when the file of a
    // MapImageKind cannot be drawn from: the map images could not be prepared, and where.
    QString unpreparedNote(int mapImageKind) const;
    // A map controller reads the mappings on its threads from its making to its end, which may
    // come on another thread once its view has let go of it: the cache waits for every reader
    // to end before it goes.
    void addReader();
    void removeReader();

  signals:
    // Every 0.1 s while the check and build run: the share of the cache built, in percent.
    void progress(int percent);
    // Once, on the main thread, when the cache has become prepared.
    void complete();

  private:
    struct Entry {
        cache::CacheFile file;
        bool usable = false; // complete and to be mapped read-only at completion
    };
    Entry* entryFor(int mapImageKind) const;
    std::string filePath(int mapImageKind) const;
    void initCacheThread();
    bool needsBuild(int mapImageKind, const std::string& record);
    void replaceUnwritableFile(int mapImageKind);
    void assembleCacheFiles(const std::vector<int>& kinds, const std::vector<std::string>& records);
    Q_INVOKABLE void initCacheComplete();
    void postProgress();
    void watchMappedFiles();

    QString cacheFolder_;
    QString mapDirectory_;
    bool folderReady_ = true;
    // The files and their mappings; changed only under the lock, except the bytes a build writes.
    mutable std::mutex filesLock_;
    mutable Entry satellite_;
    mutable Entry political_;
    std::unique_ptr<QTimer> progressTimer_;
    // Tells of a mapped file changed by another program as it happens, not only at the next
    // frame.
    std::unique_ptr<cache::CacheWatch> watch_;
    std::thread builder_;
    std::atomic<int> scanLine_{0};
    std::atomic<int> totalScanLines_{0};
    std::atomic<bool> cancelled_{false};
    bool started_ = false;
    std::atomic<bool> isCachePrepared_{false};
    std::mutex readersLock_;
    std::condition_variable readersGone_;
    int readers_ = 0;
};

} // namespace qv
