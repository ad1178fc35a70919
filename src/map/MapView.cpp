#include "map/MapView.h"

#include "map/CacheController.h"
#include "map/MapCodes.h"
#include "map/MapParameterDictionary.h"
#include "map/projections/ProjectionTable.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QThreadPool>

#include <mutex>

#include <QElapsedTimer>
#include <cmath>
#include <cstdio>

namespace qv {

using namespace mapkeys;

MapView::MapView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MapView"));
    parameters_ = defaultParameters();
}

MapView::~MapView() {
    dropController();
}

void MapView::setCacheController(CacheController* cacheController) {
    if (cacheController == cacheController_) return;
    if (cacheController_) disconnect(cacheController_, nullptr, this, nullptr);
    cacheController_ = cacheController;
    if (!cacheController) return;
    connect(cacheController, &CacheController::progress, this, &MapView::cacheProgress);
    connect(cacheController, &CacheController::complete, this, &MapView::cacheComplete);
}

void MapView::dropController(Letting letting) {
    if (!mapController_) return;
    // Its thread is only asked to stop: it is joined where the controller is destroyed, on the
    // pool's thread when let go elsewhere, so the main thread does not wait for it to be
    // scheduled and end its row.
    mapController_->discard();
    // A notice still queued must not reach this view.
    disconnect(mapController_.get(), nullptr, this, nullptr);
    if (letting == Letting::Elsewhere) {
        // No longer of the main thread, so that the pool thread may destroy it.
        mapController_->moveToThread(nullptr);
        // The lock orders everything this thread did to the controller before its destruction
        // there, where ThreadSanitizer, which does not see inside Qt's pool, can see it.
        static std::mutex handOver;
        const std::lock_guard given(handOver);
        QThreadPool::globalInstance()->start([gone = std::move(mapController_)]() mutable {
            const std::lock_guard taken(handOver);
            gone.reset();
        });
    }
    mapController_.reset();
}

QVariantMap MapView::coreParameters() {
    return {{kUpdateFrequency, 1}, {kBackground, 1}, {kBrightness, 100}, {kInvert, false}};
}

// The frame inside the bevel, in device pixels, so that the image is drawn one to one.
QVariantMap MapView::sizeParameters() const {
    const double ratio = devicePixelRatioF();
    return {{kPixelsWide, int(std::floor((width() - 2) * ratio))},
            {kPixelsHigh, int(std::floor((height() - 2) * ratio))}};
}

QVariantMap MapView::defaultParameters() const {
    QVariantMap p = coreParameters();
    p.insert(sizeParameters());
    p.insert(kZoomLevel, 100);
    p.insert(kImage, int(MapImageKind::Political));
    p.insert(kProjection, int(ProjectionKind::Globe));
    p.insert(kShading, int(ShadingKind::DarkNight));
    p.insert(kCentering, int(CenteringKind::Origin));
    return p;
}

void MapView::setParameters(const QVariantMap& given) {
    if (given.isEmpty()) return;
    QVariantMap p = given;
    p.insert(coreParameters());
    p.insert(sizeParameters());
    parameters_ = p;
    resetMapController();
}

void MapView::resetMapController() {
    CacheController* cache = cacheController_;
    if (!cache || !cache->isCachePrepared()) return; // the parameters wait for the cache
    const MapParameters p = mapParametersFromDictionary(parameters_);
    if (mapController_) {
        mapController_->resetMapParameters(p); // starts nothing while hidden: none runs
    } else if (shown_) {
        mapController_ = MapController::create(p, *cache);
        connect(mapController_.get(), &MapController::imageUpdated, this, &MapView::imageUpdated);
        mapController_->setDevicePixelRatio(devicePixelRatioF());
    }
}

void MapView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shown_ = true;
    if (mapController_)
        mapController_->resume();
    else
        resetMapController();
}

void MapView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    shown_ = false;
    // A hidden map renders nothing and leaves the cache alone; its last image stays.
    if (mapController_) mapController_->pause();
}

void MapView::cacheProgress(int percent) {
    if (progressBar_) {
        progressBar_->setValue(percent);
        progressBar_->show();
    }
    if (progressText_) progressText_->show();
    update();
}

void MapView::cacheComplete() {
    if (progressBar_) progressBar_->hide();
    if (progressText_) progressText_->hide();
    update();
    resetMapController();
}

int MapView::borderPixels() const {
    if (!mapController_) return 1;
    const ProjectionInfo* info = findProjection(mapController_->parameters().displayProjection);
    return info && info->disc ? 3 : 1;
}

void MapView::imageUpdated() {
    update();
}

void MapView::remakeControllerForSize() {
    QVariantMap p = parameters_;
    p.insert(sizeParameters());
    // Ending its threads and giving back its buffers take the old controller a few ms, on the
    // pool's thread.
    dropController(Letting::Elsewhere);
    setParameters(p);
}

void MapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizes arrive one by one here, with no live phase: each makes a controller of its size.
    remakeControllerForSize();
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    const bool hasImage = mapController_ && !mapController_->image().isNull();
    p.fillRect(rect(), hasImage ? QColor(Qt::black) : palette().color(QPalette::Window));
    // The bevel: shadow on the left and top edges, highlight on the bottom and right.
    p.setPen(QPen(palette().color(QPalette::Dark), 0));
    p.drawLine(0, h - 1, 0, 0);
    p.drawLine(0, 0, w - 1, 0);
    p.setPen(QPen(palette().color(QPalette::Light), 0));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, h - 1, w - 1, 0);
    if (hasImage) {
        // A screen of another ratio (the window moved) needs a controller of its pixel size.
        const QVariantMap size = sizeParameters();
        if (size.value(kPixelsWide).toUInt() != mapController_->pixelsWide() ||
            size.value(kPixelsHigh).toUInt() != mapController_->pixelsHigh())
            QMetaObject::invokeMethod(this, &MapView::remakeControllerForSize,
                                      Qt::QueuedConnection);
        const int b = borderPixels();
        const QImage& image = mapController_->image();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QRect(b, b, w - 2 * b, h - 2 * b), image, image.rect());
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // Without its cache file the map shows only stars: say why, in one line.
    const CacheController* cache = cacheController_;
    if (const QString note = cache ? cache->unpreparedNote(parameters_.value(kImage).toInt()) : "";
        !note.isEmpty()) {
        p.setPen(hasImage ? QColor(Qt::white) : palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter, note);
    }
}

} // namespace qv
