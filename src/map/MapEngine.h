#pragma once

#include "calendar/Instant.h"
#include "map/MapBuffers.h"
#include "map/MapEngineHost.h"
#include "map/MapEngineWorkers.h"
#include "map/PageBuffer.h"
#include "map/ProjectionFrame.h"
#include "map/Shading.h"
#include "map/SkyPoints.h"
#include "map/ViewPlanes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

// The worker of a map controller's render thread. Per frame the controller calls, in this order,
// applyParameters, projectionDispatch and renderPixels. The engine keeps the sizes of its host at
// creation. The projection of a view (size, projection, zoom, centre, inversion) is kept while
// only the time changes; a frame that is not paced shares its rows with helper threads.
class MapEngine {
  public:
    explicit MapEngine(MapEngineHost& host, unsigned threads = 1);
    MapEngine(const MapEngine&) = delete;
    MapEngine& operator=(const MapEngine&) = delete;

    // Takes the display fields, the cache file and the frame's instant (the end of its paced
    // rendering) from the host.
    void applyParameters();
    // Places the view centre, then runs the chosen projection over the whole image (that frame
    // is shaded from the position words), or, for the view of the last frame, keeps it and
    // gathers each on-map pixel's samples of the cache file once (again for another file). A stop
    // request ends the projection after the current row; the frame is then left unfinished and the
    // view is not kept.
    void projectionDispatch();
    void setCenter();
    // Shades every row, waiting after each for its deadline or a stop request. A frame that is
    // not paced is shared with the helpers; it still looks for a stop after each row.
    void renderPixels();
    // The deadline after the rows done so far.
    PaceTime blockUntil() const;

    PaceTime startTime() const { return startTime_; }
    int scanLine() const { return scanLine_; }
    double viewLat() const { return viewLat_; }
    double viewLon() const { return viewLon_; }
    JulianDay jDate() const { return jDate_; }

    // The background of the frames from now on: an image of the bitmap's size (alpha, red,
    // green, blue per pixel) that must outlive its use, or null to keep what the bitmap holds.
    // Each row takes it as it is shaded, which spares a pass over the bitmap; the rows that a
    // stop leaves unshaded take it then, with their marks.
    void setBackground(const std::uint8_t* background) { background_ = background; }

    // Lets go of the kept view and its gathered samples (18 bytes a pixel); the next frame
    // projects again. Only while no frame is being made.
    void forgetView();

    MapBuffers acquireBaseAddress();
    ProjectionFrame projectionFrame() const;
    ProjectionKind displayProjection() const { return displayProjection_; }

  private:
    // What the positions of a frame depend on.
    struct ViewKey {
        const std::uint32_t* positions = nullptr;
        ProjectionKind projection{};
        int zoom = 0;
        bool invert = false;
        double lat = 0;
        double lon = 0;
        bool operator==(const ViewKey&) const = default;
    };
    static constexpr std::uint32_t kChunkRows = 4;

    // The shading of the frame at `jDate`.
    ShadingFrame shadingFrame() const;
    bool paced() const;
    // Gathers the kept view's samples from the frame's cache file; a stop leaves none gathered.
    void gatherSamples(const MapBuffers& b);
    // Rows that a stop left unshaded, as the projection marked them, over the background.
    void leaveUnshaded(std::uint32_t row, MapBuffers& b);

    MapEngineHost& host_;
    std::uint32_t width_;
    std::uint32_t height_;
    const std::uint8_t* vmBaseAddr_ = nullptr;
    JulianDay jDate_;
    SkyPoints sky_ = skyPointsAt(JulianDay{});
    PaceTime startTime_{};
    int scanLine_ = 0;
    double viewLat_ = 0;
    double viewLon_ = 0;
    bool displayInvert_ = false;
    int displayFrequency_ = 0;
    int displayZoom_ = 1;
    int displayBrightness_ = 0;
    MapImageKind displayImage_{};
    ProjectionKind displayProjection_{};
    ShadingKind displayShading_{};
    CenteringKind displayCentering_{};
    std::optional<GeoPoint> displayGeoLocation_;
    MapEngineWorkers workers_;
    std::optional<ViewKey> kept_;
    bool marksDue_ = false; // the kept view's marks are not in the bitmap
    const std::uint8_t* background_ = nullptr;
    std::vector<std::vector<OnMapRun>> runs_;    // per row, of the kept view
    ViewPlanes planes_;                          // per pixel, of the kept view
    const std::uint8_t* gatheredFrom_ = nullptr; // the cache file planes_ hold the samples of
    std::vector<std::uint8_t> shaded_;           // per row, in a frame shared with the helpers
};

} // namespace qv
