#pragma once

#include "calendar/Instant.h"
#include "map/MapBuffers.h"
#include "map/MapEngineHost.h"
#include "map/ProjectionFrame.h"
#include "map/Shading.h"
#include "map/SkyPoints.h"

#include <cstdint>
#include <memory>

namespace qv {

// The worker of a map controller's render thread. Per frame the controller calls, in this order,
// applyParameters, projectionDispatch and renderPixels. The engine keeps the sizes of its host at
// creation and owns nothing.
class MapEngine {
  public:
    explicit MapEngine(MapEngineHost& host);
    MapEngine(const MapEngine&) = delete;
    MapEngine& operator=(const MapEngine&) = delete;

    // Takes the display fields, the cache file and the frame's instant (the end of its paced
    // rendering) from the host.
    void applyParameters();
    // Places the view centre, then runs the chosen projection over the whole image.
    void projectionDispatch();
    void setCenter();
    // Shades every row, waiting after each for its deadline or a stop request.
    void renderPixels();
    // The deadline after the rows done so far.
    Instant blockUntil() const;

    Instant startTime() const { return startTime_; }
    int scanLine() const { return scanLine_; }
    double viewLat() const { return viewLat_; }
    double viewLon() const { return viewLon_; }
    double jDate() const { return jDate_; }

    // The pieces of a frame, for callers that split its rows (each band projected, then shaded,
    // on its own thread).
    MapBuffers acquireBaseAddress();
    ProjectionFrame projectionFrame() const;
    // The shading of the frame at `jDate`; it points into tables that the engine keeps.
    ShadingFrame shadingFrame();
    int displayProjection() const { return displayProjection_; }

  private:
    MapEngineHost& host_;
    std::uint32_t width_;
    std::uint32_t height_;
    const std::uint8_t* vmBaseAddr_ = nullptr;
    double jDate_ = 0;
    SkyPoints sky_ = skyPointsAt(0);
    Instant startTime_ = 0;
    int scanLine_ = 0;
    double viewLat_ = 0;
    double viewLon_ = 0;
    bool displayInvert_ = false;
    int displayFrequency_ = 0;
    int displayZoom_ = 1;
    int displayBrightness_ = 0;
    int displayImage_ = 0;
    int displayProjection_ = 0;
    int displayShading_ = 0;
    int displayCentering_ = 0;
    std::shared_ptr<const PlaceClock> displayGeoLocation_;
    LongitudeCosines longitudeCosines_;
};

} // namespace qv
