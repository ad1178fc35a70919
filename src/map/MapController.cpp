#include "map/MapController.h"

#include "map/CacheController.h"
#include "map/Starfield.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <sched.h>
#include <utility>

namespace qv {

namespace {

// The threads that share a frame that is not paced: the first frame after a start or a change
// comes at once, while paced frames are spread over the interval on the render thread alone.
// One per processor the process may run on, at most 8: more threads than processors only take
// turns, and a frame then waits for the one whose rows were cut off.
unsigned renderThreads() {
    // Asked once: the library reads the system's files at every call.
    static const unsigned threads = [] {
        cpu_set_t allowed;
        unsigned count = 0;
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) count = CPU_COUNT(&allowed);
        if (count == 0) count = std::thread::hardware_concurrency();
        return std::clamp(count, 1u, 8u);
    }();
    return threads;
}

// How long the paced frames wait after a first frame has been shown: its image is being painted
// meanwhile, and a frame begun at once (the kept view's gathering) slows the paint and the
// display server down.
constexpr std::chrono::milliseconds kSettle{50};

// A deadline the clock's ticks can hold: far enough for any frame, and none (no number) is now.
PaceTime boundedDeadline(PaceTime deadline) {
    const double seconds = deadline.time_since_epoch().count();
    return PaceTime(
        std::chrono::duration<double>(seconds == seconds ? std::clamp(seconds, 0.0, 1e11) : 0.0));
}

// A size from the parameters: a view too small for any pixel gives none.
std::uint32_t pixelCount(int value) {
    return std::uint32_t(std::max(value, 0));
}

std::size_t imageBytes(std::uint32_t width, std::uint32_t height) {
    return std::size_t(width) * height * 4;
}

// One row of the earth bitmap as the image's pixels.
void convertEarthRow(const std::uint8_t* earth, std::uint32_t width, void* line) {
    auto* out = static_cast<QRgb*>(line);
    // Alpha, red, green, blue in memory is 0xAARRGGBB read big-endian.
    for (std::uint32_t x = 0; x < width; ++x, earth += 4) {
        std::uint32_t word;
        std::memcpy(&word, earth, 4);
        out[x] = QRgb(qFromBigEndian(word));
    }
}

// An image over pages of its own (from mapZeroPages), which it gives back when it goes.
QImage imageOverPages(void* pixels, std::uint32_t width, std::uint32_t height) {
    auto* owned = new std::pair<void*, std::size_t>(pixels, imageBytes(width, height));
    return QImage(
        static_cast<uchar*>(pixels), int(width), int(height), qsizetype(width) * 4,
        QImage::Format_ARGB32,
        [](void* info) {
            auto* pages = static_cast<std::pair<void*, std::size_t>*>(info);
            unmapPages(pages->first, pages->second);
            delete pages;
        },
        owned);
}

} // namespace

QImage imageFromEarthBitmap(const std::uint8_t* earth, std::uint32_t width, std::uint32_t height) {
    // In pages of its own, as the bitmap: a controller's last image goes with it.
    const std::size_t bytes = imageBytes(width, height);
    void* pixels = bytes ? mapZeroPages(bytes) : nullptr;
    if (!pixels) return {};
    for (std::uint32_t y = 0; y < height; ++y)
        convertEarthRow(earth + std::size_t(y) * width * 4, width,
                        static_cast<uchar*>(pixels) + std::size_t(y) * width * 4);
    return imageOverPages(pixels, width, height);
}

std::shared_ptr<MapController> MapController::create(const MapParameters& parameters,
                                                     CacheController& cacheController,
                                                     const QString& resourcesDirectory) {
    std::shared_ptr<MapController> controller(
        new MapController(parameters, cacheController, resourcesDirectory));
    // Only once it is shared may its thread hand images over.
    if (cacheController.isCachePrepared()) controller->openThread();
    return controller;
}

MapController::MapController(const MapParameters& parameters, CacheController& cacheController,
                             const QString& resourcesDirectory)
    : identifier_(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()),
      cacheController_(cacheController), resourcesDirectory_(resourcesDirectory),
      pixelsWide_(pixelCount(parameters.displayPixelsWide)),
      pixelsHigh_(pixelCount(parameters.displayPixelsHigh)), parameters_(parameters) {
    cacheController_.addReader();
    mapEngine_ = std::make_unique<MapEngine>(*this, renderThreads());
}

MapController::~MapController() {
    killThread();
    mapEngine_.reset(); // its helper threads too
    if (snapshotPages_) unmapPages(snapshotPages_, imageBytes(pixelsWide_, pixelsHigh_));
    cacheController_.removeReader();
}

void MapController::allocPixels() {
    const std::size_t pixels = std::size_t(pixelsWide_) * pixelsHigh_;
    // Fresh pages are cleared, so that without a starfield the sky is black.
    earth_ = PageBuffer<std::uint8_t>(pixels * 4);
    positions_ = PageBuffer<std::uint32_t>(pixels);
}

const std::uint8_t* MapController::cacheBaseAddress(MapImageKind kind) const {
    return cacheController_.vmBaseAddressForMapType(int(kind));
}

void MapController::resetMapParameters(const MapParameters& parameters) {
    if (holdWaitingThread()) {
        parameters_ = parameters;
        renderFirstFrameHere();
        releaseHeldThread();
        return;
    }
    // The stopped frame's rows are all drawn again by the next: they are left as they are.
    restarting_ = true;
    const bool wasRunning = stopThread();
    restarting_ = false;
    parameters_ = parameters;
    if (wasRunning) openThread(renderFirstFrameHere());
}

bool MapController::renderFirstFrameHere() {
    // The starfield's first decoding is left to the thread, where a stop can end it.
    if (discarded_ || earth_.empty() || !starfieldLoaded_) return false;
    // No stop can come while the main thread draws; a held thread's token asks none.
    if (takeOver_ != TakeOver::Held) stop_ = {};
    displayFrequency_ = parameters_.displayUpdateFrequency;
    renderImmediately_ = true;
    const bool done = renderFrame();
    renderImmediately_ = false;
    if (done) showImage(takeSnapshot());
    return done;
}

void MapController::killThread() {
    stopThread();
}

void MapController::discard() {
    discarded_ = true;
    if (thread_.joinable()) thread_.request_stop();
}

void MapController::pause() {
    stopThread();
    mapEngine_->forgetView();
}

void MapController::resume() {
    if (!cacheController_.isCachePrepared()) return;
    if (threadState_ == Idle) openThread();
}

bool MapController::stopThread() {
    const bool running = threadState_ == Running;
    // Ends at the next stage or row; a thread that has ended is only joined.
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    return running;
}

void MapController::openThread(bool firstFrameShown) {
    if (discarded_) return;
    if (thread_.joinable()) thread_.join(); // a thread that has ended
    threadState_ = Running;
    thread_ = std::jthread([this, firstFrameShown](std::stop_token stop) {
        threadMethod(std::move(stop), firstFrameShown);
    });
}

bool MapController::holdWaitingThread() {
    const std::lock_guard guard(waitMutex_);
    // What the thread did before its wait is seen here through the lock.
    if (!waiting_ || stop_.stop_requested() || earth_.empty() || !starfieldLoaded_) return false;
    takeOver_ = TakeOver::Held;
    return true;
}

void MapController::releaseHeldThread() {
    {
        const std::lock_guard guard(waitMutex_);
        takeOver_ = TakeOver::Abandoned;
    }
    stopped_.notify_all();
}

bool MapController::waitForStopUntil(PaceTime deadline) {
    std::unique_lock guard(waitMutex_);
    const auto ends = [this] { return stop_.stop_requested() || takeOver_ == TakeOver::Abandoned; };
    // A wait whose deadline has passed (an unpaced frame's, between its rows) only looks; only
    // a wait that sleeps may be held.
    const PaceTime until = boundedDeadline(deadline);
    if (until <= paceNow()) return ends();
    waiting_ = true;
    stopped_.wait_until(guard, stop_, until, ends);
    // Held, it keeps still past its deadline until it is let go.
    while (takeOver_ == TakeOver::Held && !stop_.stop_requested())
        stopped_.wait(guard, stop_, ends);
    waiting_ = false;
    return ends();
}

void MapController::threadMethod(std::stop_token stop, bool firstFrameShown) {
    stop_ = std::move(stop);
    // Made here rather than with the controller: a resize makes a controller while the one of
    // the last size gives its buffers back, and the main thread would wait for the system to
    // map them.
    if (earth_.empty()) allocPixels();
    displayFrequency_ = parameters_.displayUpdateFrequency;
    renderImmediately_ = !firstFrameShown;
    bool settle = firstFrameShown;
    for (;;) {
        bool ended; // by a stop, or by the main thread's frame of new parameters
        if (settle) {
            ended = waitForStopUntil(paceNow() + kSettle);
        } else {
            const bool shown = renderFrame();
            if (shown) postImage();
            ended = !shown || waitForStopUntil(blockUntil());
        }
        if (stop_.stop_requested()) break;
        // The main thread showed the first frame of new parameters: the paced ones follow.
        if (ended) takeOver_ = TakeOver::None;
        settle = ended;
        renderImmediately_ = false;
    }
    renderImmediately_ = false;
    threadState_ = Idle;
}

bool MapController::renderFrame() {
    const auto stopped = [this] { return stop_.stop_requested(); };
    if (!stopped()) drawBackground();
    if (!stopped()) mapEngine_->applyParameters();
    if (!stopped()) mapEngine_->projectionDispatch();
    if (!stopped()) {
        // Its rows are copied out as they are shaded, by the threads that shade them.
        if (!snapshotPages_ && !earth_.empty())
            snapshotPages_ = mapZeroPages(imageBytes(pixelsWide_, pixelsHigh_));
        snapshotRows_.store(0, std::memory_order_relaxed);
        mapEngine_->renderPixels();
    }
    return !stopped() && takeOver_ != TakeOver::Abandoned;
}

void MapController::rowShaded(std::uint32_t row) {
    if (!snapshotPages_) return;
    const std::size_t at = std::size_t(row) * pixelsWide_ * 4;
    convertEarthRow(earth_.data() + at, pixelsWide_, static_cast<uchar*>(snapshotPages_) + at);
    snapshotRows_.fetch_add(1, std::memory_order_relaxed);
}

QImage MapController::takeSnapshot() {
    // Every row shaded once is every row copied; anything else (no bitmap) copies what is there.
    if (snapshotPages_ && pixelsHigh_ > 0 &&
        snapshotRows_.load(std::memory_order_relaxed) == pixelsHigh_)
        return imageOverPages(std::exchange(snapshotPages_, nullptr), pixelsWide_, pixelsHigh_);
    return imageFromEarthBitmap(earth_.data(), pixelsWide_, pixelsHigh_);
}

PaceTime MapController::blockUntil() const {
    if (renderImmediately_) return paceNow() + kSettle;
    return mapEngine_->startTime() + std::chrono::duration<double>(displayFrequency_ * 60.0);
}

void MapController::drawBackground() {
    if (earth_.empty()) return;
    if (!starfieldLoaded_) {
        // A stop ends the wait, so that a resize does not wait for the decoding or the scaling;
        // the next thread asks again. A missing file is told once, not every minute.
        bool stopped = false;
        starfield_ = scaledStarfield(resourcesDirectory_ + QStringLiteral("/starfield.jpg"),
                                     pixelsWide_, pixelsHigh_, stop_, &stopped);
        starfieldLoaded_ = !stopped;
    }
    mapEngine_->setBackground(starfield_.empty() ? nullptr : starfield_.data());
}

void MapController::postImage() {
    // None when the main thread is letting go of the controller; it stops this thread next.
    if (weak_from_this().expired()) return;
    QImage snapshot = takeSnapshot();
    // The notice does not keep the controller alive: once its owner has let go of it, the image
    // is wanted by nobody, and its receivers may be gone with the owner.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak = weak_from_this(), snapshot = std::move(snapshot)]() mutable {
            const std::shared_ptr<MapController> self = weak.lock();
            if (self) self->showImage(std::move(snapshot));
        },
        Qt::QueuedConnection);
}

void MapController::showImage(QImage image) {
    QImage previous = std::exchange(image_, std::move(image));
    image_.setDevicePixelRatio(devicePixelRatio_);
    emit imageUpdated();
    // The last image's pages go back to the system after the paint that was just asked for.
    if (!previous.isNull())
        QMetaObject::invokeMethod(
            this, [gone = std::move(previous)] {}, Qt::QueuedConnection);
}

} // namespace qv
