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
    jDate_ = julianDayForInstant(host_.currentInstant() + displayFrequency_ * 60.0);
    // Both the centring and the shading need the sun and the moon of this frame.
    sky_ = skyPointsAt(jDate_);
}

void MapEngine::setCenter() {
    const GeoPoint sun = sky_.sun, moon = sky_.moon;
    GeoPoint c{viewLat_, viewLon_}; // an unknown code keeps the centre
    switch (CenteringKind(displayCentering_)) {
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
        c = displayGeoLocation_
                ? GeoPoint{displayGeoLocation_->latitude(), displayGeoLocation_->longitude()}
                : GeoPoint{0, 0};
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

ShadingFrame MapEngine::shadingFrame() {
    const ShadingFrame s =
        makeShadingFrame(sky_.sun, sky_.moon, displayShading_, displayBrightness_,
                         displayProjection_, projectionFrame(), vmBaseAddr_, tables_);
    constexpr std::uint32_t words = 65536, chunk = 2048;
    workers_.forEachRow(words / chunk, 1, [&](std::uint32_t i) {
        fillBodyCosines(tables_, sky_.sun, sky_.moon, s.moonFromAltitude, i * chunk,
                        (i + 1) * chunk);
    });
    return s;
}

void MapEngine::paintBackground(const std::uint8_t* background) {
    std::uint8_t* earth = host_.earthBaseAddr();
    if (!earth || !background) return;
    const std::size_t rowBytes = std::size_t(width_) * 4;
    workers_.forEachRow(height_, kChunkRows * 4, [&](std::uint32_t y) {
        std::memcpy(earth + y * rowBytes, background + y * rowBytes, rowBytes);
    });
}

void MapEngine::projectionDispatch() {
    setCenter();
    MapBuffers b = acquireBaseAddress();
    if (!b.earth || !b.positions) return;
    const RowProjection project = projectionForKind(displayProjection_);
    const ViewKey key{b.positions,  project ? displayProjection_ : 0,
                      displayZoom_, displayInvert_,
                      viewLat_,     viewLon_};
    if (kept_ == key) {
        workers_.forEachRow(height_, kChunkRows, [&](std::uint32_t y) { b.markRuns(y, runs_[y]); });
        return;
    }
    const ProjectionFrame frame = projectionFrame();
    workers_.forEachRow(height_, kChunkRows, [&](std::uint32_t y) {
        MapBuffers row = b;
        row.clearAlphaBytes(y, y + 1);
        if (project) project(frame, y, y + 1, row); // an unknown code puts nothing on the map
        row.collectRuns(y, runs_[y]);
    });
    kept_ = key;
}

bool MapEngine::paced() const {
    return !host_.renderImmediately() && host_.renderDistributed();
}

void MapEngine::renderPixels() {
    scanLine_ = 0;
    startTime_ = host_.currentInstant();
    const ShadingFrame s = shadingFrame();
    MapBuffers b = acquireBaseAddress();
    if (b.earth && b.positions) {
        const auto shade = [&](std::uint32_t row) { shadeRow(s, runs_[row], row, b); };
        if (paced()) {
            for (std::uint32_t row = 0; row < height_; ++row) {
                shade(row);
                ++scanLine_;
                if (host_.waitForStopUntil(blockUntil())) break;
            }
        } else {
            // The deadline has passed: each wait only looks for a stop.
            workers_.forEachRow(height_, kChunkRows, shade, [&] {
                ++scanLine_;
                return host_.waitForStopUntil(blockUntil());
            });
        }
    }
    scanLine_ = 0;
}

Instant MapEngine::blockUntil() const {
    if (host_.renderImmediately() || !host_.renderDistributed()) return startTime_;
    const double interval = displayFrequency_ * 60.0;
    return startTime_ + scanLine_ * (interval / std::max<std::uint32_t>(height_, 1));
}

} // namespace qv
