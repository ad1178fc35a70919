#include "map/MapController.h"

#include "map/CacheController.h"
#include "map/Starfield.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// The threads that share a frame that is not paced: the first frame after a start or a change
// comes at once, while paced frames are spread over the interval on the render thread alone.
unsigned renderThreads() {
    // Asked once: the library reads it from the system's files at every call.
    static const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return threads;
}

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

} // namespace

QImage imageFromEarthBitmap(const std::uint8_t* earth, std::uint32_t width, std::uint32_t height) {
    // In pages of its own, as the bitmap: a controller's last image goes with it.
    const std::size_t bytes = std::size_t(width) * height * 4;
    void* pixels = bytes ? mapZeroPages(bytes) : nullptr;
    if (!pixels) return {};
    auto* owned = new std::pair<void*, std::size_t>(pixels, bytes);
    QImage image(
        static_cast<uchar*>(pixels), int(width), int(height), qsizetype(width) * 4,
        QImage::Format_ARGB32,
        [](void* info) {
            auto* pages = static_cast<std::pair<void*, std::size_t>*>(info);
            unmapPages(pages->first, pages->second);
            delete pages;
        },
        owned);
    for (std::uint32_t y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        const std::uint8_t* p = earth + std::size_t(y) * width * 4;
        // Alpha, red, green, blue in memory is 0xAARRGGBB read big-endian.
        for (std::uint32_t x = 0; x < width; ++x, p += 4) {
            std::uint32_t word;
            std::memcpy(&word, p, 4);
            line[x] = QRgb(qFromBigEndian(word));
        }
    }
    return image;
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
    const bool wasRunning = stopThread();
    parameters_ = parameters;
    if (wasRunning) openThread();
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

void MapController::openThread() {
    if (discarded_) return;
    if (thread_.joinable()) thread_.join(); // a thread that has ended
    threadState_ = Running;
    thread_ = std::jthread([this](std::stop_token stop) { threadMethod(std::move(stop)); });
}

bool MapController::waitForStopUntil(PaceTime deadline) {
    std::unique_lock guard(waitMutex_);
    return stopped_.wait_until(guard, stop_, boundedDeadline(deadline),
                               [this] { return stop_.stop_requested(); });
}

void MapController::threadMethod(std::stop_token stop) {
    stop_ = std::move(stop);
    // Made here rather than with the controller: a resize makes a controller while the one of
    // the last size gives its buffers back, and the main thread would wait for the system to
    // map them.
    if (earth_.empty()) allocPixels();
    displayFrequency_ = parameters_.displayUpdateFrequency;
    renderImmediately_ = true;
    const auto stopped = [this] { return stop_.stop_requested(); };
    for (;;) {
        if (!stopped()) drawBackground();
        if (!stopped()) mapEngine_->applyParameters();
        if (!stopped()) mapEngine_->projectionDispatch();
        if (!stopped()) mapEngine_->renderPixels();
        if (!stopped()) postImage();
        if (stopped() || waitForStopUntil(blockUntil())) break;
        renderImmediately_ = false;
    }
    renderImmediately_ = false;
    threadState_ = Idle;
}

PaceTime MapController::blockUntil() const {
    if (renderImmediately_) return paceNow();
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
    QImage snapshot = imageFromEarthBitmap(earth_.data(), pixelsWide_, pixelsHigh_);
    // The notice does not keep the controller alive: once its owner has let go of it, the image
    // is wanted by nobody, and its receivers may be gone with the owner.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak = weak_from_this(), snapshot = std::move(snapshot)]() mutable {
            const std::shared_ptr<MapController> self = weak.lock();
            if (!self) return;
            self->image_ = std::move(snapshot);
            self->image_.setDevicePixelRatio(self->devicePixelRatio_);
            emit self->imageUpdated();
        },
        Qt::QueuedConnection);
}

} // namespace qv
