#include "map/MapEngine.h"

#include "map/MapCodes.h"
#include "map/projections/Projections.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {

using namespace mapmath;

namespace {

// A longitude on the far side of the globe.
double antipodeLongitude(double lon) {
    return lon >= 0 ? lon - 180 : lon + 180;
}

// A coordinate with no number (NaN, infinite, as a damaged place may give) counts as 0.
double finiteOrZero(double v) {
    return std::isfinite(v) ? v : 0;
}

} // namespace

MapEngine::MapEngine(MapEngineHost& host, unsigned threads)
    : host_(host), width_(host.pixelsWide()), height_(host.pixelsHigh()), workers_(threads),
      runs_(height_) {}

void MapEngine::applyParameters() {
    const MapParameters& p = host_.parameters();
    displayInvert_ = p.displayInvert;
    displayFrequency_ = p.displayUpdateFrequency;
    displayZoom_ = std::max(p.displayZoomLevel, 1); // the projections divide by it
    displayBrightness_ = p.displayBrightness;
    displayImage_ = p.displayImage;
    displayProjection_ = p.displayProjection;
    displayShading_ = p.displayShading;
    displayCentering_ = p.displayCentering;
    displayGeoLocation_ = p.displayGeoLocation;
    vmBaseAddr_ = host_.cacheBaseAddress(displayImage_);
    jDate_ = julianDayForInstant(host_.currentInstant().plusSeconds(displayFrequency_ * 60.0));
    // Both the centring and the shading need the sun and the moon of this frame.
    sky_ = skyPointsAt(jDate_);
}

void MapEngine::setCenter() {
    const GeoPoint sun = sky_.sun, moon = sky_.moon;
    GeoPoint c{viewLat_, viewLon_}; // an unknown code keeps the centre
    switch (displayCentering_) {
    case CenteringKind::Origin:
        c = {0, 0};
        break;
    case CenteringKind::Sun:
        c = sun;
        break;
    case CenteringKind::SunAntipode:
        c = {-sun.latitude, antipodeLongitude(sun.longitude)};
        break;
    case CenteringKind::Moon:
        c = moon;
        break;
    case CenteringKind::MoonAntipode:
        c = {-moon.latitude, antipodeLongitude(moon.longitude)};
        break;
    case CenteringKind::SunMorning:
        c = {0, reduce360(sun.longitude - 90)};
        break;
    case CenteringKind::SunNoon:
        c = {0, sun.longitude};
        break;
    case CenteringKind::SunEvening:
        c = {0, reduce360(sun.longitude + 90)};
        break;
    case CenteringKind::MoonRising:
        c = {0, reduce360(moon.longitude - 90)};
        break;
    case CenteringKind::MoonSetting:
        c = {0, reduce360(moon.longitude + 90)};
        break;
    case CenteringKind::Place:
        c = displayGeoLocation_.value_or(GeoPoint{0, 0});
        break;
    }
    // The projections need a finite centre on the globe.
    viewLat_ = std::clamp(finiteOrZero(c.latitude), -90.0, 90.0);
    viewLon_ = finiteOrZero(c.longitude);
}

MapBuffers MapEngine::acquireBaseAddress() {
    MapBuffers b;
    b.earth = host_.earthBaseAddr();
    b.positions = host_.posBaseAddr();
    b.width = width_;
    b.height = height_;
    return b;
}

ProjectionFrame MapEngine::projectionFrame() const {
    return makeProjectionFrame(width_, height_, displayZoom_, displayInvert_, viewLat_, viewLon_);
}

ShadingFrame MapEngine::shadingFrame() const {
    const ProjectionFrame geometry = projectionFrame();
    if (vmBaseAddr_ && gatheredFrom_ == vmBaseAddr_)
        return makeShadingFrame(sky_.sun, sky_.moon, displayShading_, displayBrightness_,
                                displayProjection_, geometry, vmBaseAddr_, planes_.planes());
    // A view projected whole but not gathered (a new view, or one gathered from another file
    // or with no memory for it) is shaded from its position words.
    const std::uint32_t* positions = kept_ ? kept_->positions : nullptr;
    return makeShadingFrame(sky_.sun, sky_.moon, displayShading_, displayBrightness_,
                            displayProjection_, geometry, vmBaseAddr_, positions);
}

void MapEngine::gatherSamples(const MapBuffers& b) {
    gatheredFrom_ = nullptr;
    if (!vmBaseAddr_ || planes_.empty()) return; // nothing to sample, or no memory for it
    bool stopped = false;
    // A paced frame's gathering is not waited for: on this thread alone it leaves the other
    // processors to the paint of the image just handed over.
    workers_.forEachRow(
        height_, kChunkRows,
        [&](std::uint32_t y) { planes_.gatherRow(vmBaseAddr_, b.positions, width_, y, runs_[y]); },
        [&] { return stopped = host_.stopRequested(); }, !paced());
    if (!stopped) gatheredFrom_ = vmBaseAddr_;
}

void MapEngine::projectionDispatch() {
    setCenter();
    MapBuffers b = acquireBaseAddress();
    if (!b.earth || !b.positions) return;
    const RowProjection project = projectionForKind(displayProjection_);
    const ViewKey key{b.positions,  project ? displayProjection_ : ProjectionKind{},
                      displayZoom_, displayInvert_,
                      viewLat_,     viewLon_};
    if (kept_ == key) {
        // Shading overwrites every mark; only rows left by a stop need them (leaveUnshaded).
        marksDue_ = true;
        // Another file (another map, or a file that came since) is gathered again, unprojected.
        if (gatheredFrom_ != vmBaseAddr_) gatherSamples(b);
        return;
    }
    marksDue_ = false;
    kept_.reset();
    gatheredFrom_ = nullptr;
    const ProjectionFrame frame = projectionFrame();
    if (planes_.pixels() != std::size_t(width_) * height_)
        planes_ = ViewPlanes(std::size_t(width_) * height_);
    // The new view is shaded from its position words; its samples are gathered at the next
    // frame, once this one is shown.
    bool stopped = false;
    workers_.forEachRow(
        height_, kChunkRows,
        [&](std::uint32_t y) {
            MapBuffers row = b;
            row.clearAlphaBytes(y, y + 1);
            if (project) project(frame, y, y + 1, row); // an unknown code puts nothing on the map
            row.collectRuns(y, runs_[y]);
        },
        [&] { return stopped = host_.stopRequested(); });
    if (stopped) return;
    kept_ = key;
}

void MapEngine::forgetView() {
    kept_.reset();
    planes_ = {};
    gatheredFrom_ = nullptr;
}

bool MapEngine::paced() const {
    return !host_.renderImmediately() && host_.renderDistributed();
}

void MapEngine::leaveUnshaded(std::uint32_t row, MapBuffers& b) {
    if (background_) {
        const std::size_t bytes = std::size_t(width_) * 4;
        std::memcpy(b.earthPixel(0, row), background_ + row * bytes, bytes);
        b.markRuns(row, runs_[row]);
    } else if (marksDue_) {
        b.markRuns(row, runs_[row]);
    }
}

void MapEngine::renderPixels() {
    scanLine_ = 0;
    startTime_ = host_.paceNow();
    const ShadingFrame s = shadingFrame();
    MapBuffers b = acquireBaseAddress();
    if (b.earth && b.positions) {
        const std::size_t rowBytes = std::size_t(width_) * 4;
        const auto shade = [&](std::uint32_t row) {
            shadeRow(s, runs_[row], row, b, background_ ? background_ + row * rowBytes : nullptr);
            host_.rowShaded(row);
        };
        if (paced()) {
            for (std::uint32_t row = 0; row < height_; ++row) {
                shade(row);
                ++scanLine_;
                if (!host_.waitForStopUntil(blockUntil())) continue;
                // The rest of the pass is abandoned.
                while (++row < height_ && !host_.discarded())
                    leaveUnshaded(row, b);
                break;
            }
        } else {
            // The deadline has passed: each wait only looks for a stop.
            shaded_.assign(height_, 0);
            bool stopped = false;
            workers_.forEachRow(
                height_, kChunkRows,
                [&](std::uint32_t row) {
                    shade(row);
                    shaded_[row] = 1;
                },
                [&] {
                    ++scanLine_;
                    return stopped = host_.waitForStopUntil(blockUntil());
                });
            workers_.rest();
            for (std::uint32_t row = 0; stopped && !host_.discarded() && row < height_; ++row)
                if (!shaded_[row]) leaveUnshaded(row, b);
        }
    }
    scanLine_ = 0;
}

PaceTime MapEngine::blockUntil() const {
    if (!paced()) return startTime_;
    const double interval = displayFrequency_ * 60.0;
    return startTime_ + std::chrono::duration<double>(
                            scanLine_ * (interval / std::max<std::uint32_t>(height_, 1)));
}

} // namespace qv
