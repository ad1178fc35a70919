#pragma once

#include "map/MapEngine.h"
#include "map/MapEngineHost.h"
#include "map/MapParameters.h"
#include "map/PageBuffer.h"
#include "platform/Paths.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace qv {

class CacheController;

// Renders the world map for one view at one size on a render thread of its own: per frame the
// starfield, then the engine's parameters, projection and shading, then a copy of the finished
// bitmap handed to the main thread. The first frame of new parameters is the exception: the
// main thread, which would only wait for it, makes it itself with the engine's helpers. A stop is
// asked through the thread's stop token and is seen between stages and between rows. Make it with
// create (it must be held by a shared pointer); the main thread alone starts, stops and destroys
// it, or hands it to a pool thread to destroy once its render thread has stopped.
class MapController : public QObject,
                      public MapEngineHost,
                      public std::enable_shared_from_this<MapController> {
    Q_OBJECT
  public:
    enum ThreadState { Idle = 0, Running = 1 };

    // Starts rendering at once when the cache is prepared.
    static std::shared_ptr<MapController>
    create(const MapParameters& parameters, CacheController& cacheController,
           const QString& resourcesDirectory = paths::resourceRoot());
    // Stops and joins a thread that still runs.
    ~MapController() override;
    MapController(const MapController&) = delete;
    MapController& operator=(const MapController&) = delete;

    // New parameters; a running thread is stopped first and a new one started with them. The
    // new parameters' first frame is made here, with the engine's helpers, and its image is in
    // image() on return (the key that changed them waits for nothing else); the thread goes
    // on with the paced frames. A thread waiting between the rows of a paced frame is not
    // waited for: it keeps still while the frame is made, then abandons its own and goes on
    // with the new parameters. A controller whose starfield is not loaded yet leaves that
    // frame to its thread.
    void resetMapParameters(const MapParameters& parameters);
    // Stops a running thread and waits until it has ended (at most one stage or one row).
    void killThread();
    // Asks a running thread to stop for good, for an owner that lets go of the controller, and
    // does not wait: the thread ends after its row and is joined by the destructor, wherever
    // that runs. The stopped frame leaves the buffers as they are; no thread starts again.
    void discard();
    // Stops a running thread, as killThread, and lets go of what only speeds up the next frames
    // (the engine's kept view): for a view that is hidden.
    void pause();
    // Starts rendering again after killThread or pause, with an unpaced first frame; nothing when a
    // thread runs or the cache is not prepared.
    void resume();
    // The device pixels per point of the view, given to each image. Main thread only.
    void setDevicePixelRatio(double ratio) { devicePixelRatio_ = ratio; }

    // The last finished image; null until the first frame is done. Main thread only.
    const QImage& image() const { return image_; }
    const QString& identifier() const { return identifier_; }
    // Whether a render thread runs (until it has ended, after a stop too).
    ThreadState threadState() const { return threadState_; }
    const MapEngine& mapEngine() const { return *mapEngine_; }
    CacheController& cacheController() const { return cacheController_; }

    // MapEngineHost.
    const MapParameters& parameters() const override { return parameters_; }
    const std::uint8_t* cacheBaseAddress(MapImageKind kind) const override;
    std::uint32_t pixelsWide() const override { return pixelsWide_; }
    std::uint32_t pixelsHigh() const override { return pixelsHigh_; }
    std::uint8_t* earthBaseAddr() override { return earth_.empty() ? nullptr : earth_.data(); }
    std::uint32_t* posBaseAddr() override {
        return positions_.empty() ? nullptr : positions_.data();
    }
    bool renderImmediately() const override { return renderImmediately_; }
    bool renderDistributed() const override { return renderDistributed_; }
    bool waitForStopUntil(PaceTime deadline) override;
    bool stopRequested() const override { return stop_.stop_requested(); }
    bool discarded() const override {
        return discarded_ || restarting_ || takeOver_ == TakeOver::Abandoned;
    }
    void rowShaded(std::uint32_t row) override;

  signals:
    // A new image is in image(); on the main thread.
    void imageUpdated();

  private:
    MapController(const MapParameters& parameters, CacheController& cacheController,
                  const QString& resourcesDirectory);

    void allocPixels();
    // Asks a running thread to stop and joins it; true when one ran.
    bool stopThread();
    // Starts the render thread; after a first frame made on the main thread, its frames are
    // paced from the first.
    void openThread(bool firstFrameShown = false);
    void threadMethod(std::stop_token stop, bool firstFrameShown);
    // One frame's stages; false when a stop ended it before its image was handed over.
    bool renderFrame();
    // The first frame of new parameters, on the calling thread; false when it is left to the
    // render thread.
    bool renderFirstFrameHere();
    // Holds a render thread that waits between paced rows or frames where it is, so that the
    // main thread may use the engine and the buffers; false when none waits so.
    bool holdWaitingThread();
    // Lets the held thread go: it abandons its frame and goes on with the new parameters.
    void releaseHeldThread();
    // The frame's image, made row by row as the rows are shaded; the whole bitmap copied when
    // the frame shaded none of them.
    QImage takeSnapshot();
    PaceTime blockUntil() const;
    void drawBackground();
    // Hands the image to the main thread, from the render thread.
    void postImage();
    // Makes `image` the current one and says so; on the main thread.
    void showImage(QImage image);

    QString identifier_;
    CacheController& cacheController_;
    QString resourcesDirectory_;
    std::uint32_t pixelsWide_ = 0;
    std::uint32_t pixelsHigh_ = 0;
    MapParameters parameters_;
    PageBuffer<std::uint8_t> earth_;      // alpha, red, green, blue per pixel
    PageBuffer<std::uint32_t> positions_; // one word per pixel
    PageBuffer<std::uint8_t> starfield_;  // the background scaled once, in the same byte order
    bool starfieldLoaded_ = false;
    QImage image_;
    // The pages of the next image, filled row by row as they are shaded (rowShaded).
    void* snapshotPages_ = nullptr;
    std::atomic<std::uint32_t> snapshotRows_{0};
    std::atomic<bool> restarting_{false};
    // A render thread held in its wait by the main thread (holdWaitingThread), then let go.
    enum class TakeOver { None, Held, Abandoned };
    std::atomic<TakeOver> takeOver_{TakeOver::None};
    bool waiting_ = false; // in a paced wait; under waitMutex_
    double devicePixelRatio_ = 1;
    std::atomic<bool> renderImmediately_{false};
    std::atomic<bool> discarded_{false};
    const bool renderDistributed_ = true;
    int displayFrequency_ = 0;
    std::unique_ptr<MapEngine> mapEngine_;
    std::atomic<ThreadState> threadState_{Idle};
    std::stop_token stop_; // the running thread's; read on that thread only
    std::mutex waitMutex_;
    std::condition_variable_any stopped_;
    std::jthread thread_;
};

// The earth bitmap's bytes (alpha, red, green, blue per pixel) as an independent image.
QImage imageFromEarthBitmap(const std::uint8_t* earth, std::uint32_t width, std::uint32_t height);

} // namespace qv
