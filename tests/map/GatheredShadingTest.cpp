// A kept view's frames read the samples gathered when its pixels were projected; they must paint
// what shading from the cache file itself paints, to the bit: with either kernel, after the time
// moves, and after the file changes under the kept view.

#include "MapTestHost.h"

#include "calendar/CivilCalendar.h"
#include "map/MapBuffers.h"
#include "map/MapCodes.h"
#include "map/MapEngine.h"
#include "map/Shading.h"
#include "map/ShadingKernel.h"
#include "map/ShadingTables.h"
#include "map/SkyPoints.h"
#include "map/ViewPlanes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 83, kHeight = 41; // rows that are no whole number of eights

// The same noise as noisyCache, moved by one byte: another file under the same view.
const std::vector<std::uint8_t>& otherCache() {
    static const std::vector<std::uint8_t> file = [] {
        std::vector<std::uint8_t> f = noisyCache();
        for (std::size_t i = 0; i + 1 < qv::cache::kDataBytes; ++i)
            f[i] = f[i + 1];
        return f;
    }();
    return file;
}

struct View {
    std::vector<std::vector<qv::OnMapRun>> runs;   // per row, from the projection's marks
    std::vector<qv::shading::PixelSample> records; // per pixel, from the position words
};

View viewOf(const MapTestHost& host) {
    View v;
    std::vector<std::uint8_t> marks = host.earth;
    qv::MapBuffers b;
    b.earth = marks.data();
    b.width = kWidth;
    b.height = kHeight;
    v.runs.resize(kHeight);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        b.collectRuns(y, v.runs[y]);
    for (const std::uint32_t position : host.positions)
        v.records.push_back(qv::shading::pixelSample(position));
    return v;
}

// The bitmap that shadeRow paints over `background` with `frame`.
std::vector<std::uint8_t> painted(qv::ShadingFrame frame, bool wide, const View& view,
                                  const std::vector<std::uint8_t>& background) {
    frame.wide = wide && qv::shading::wideKernelAvailable();
    std::vector<std::uint8_t> earth(background.size());
    qv::MapBuffers b;
    b.earth = earth.data();
    b.width = kWidth;
    b.height = kHeight;
    for (std::uint32_t y = 0; y < kHeight; ++y)
        qv::shadeRow(frame, view.runs[y], y, b, background.data() + std::size_t(y) * kWidth * 4);
    return earth;
}

void expectSame(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(got[i], expected[i]) << "pixel " << i / 4 % kWidth << "," << i / 4 / kWidth;
}

TEST(GatheredShading, KeptFramesPaintWhatTheCacheFilePaints) {
    std::vector<std::uint8_t> background(std::size_t(kWidth) * kHeight * 4);
    for (std::size_t i = 0; i < background.size(); ++i)
        background[i] = std::uint8_t(i * 29 % 247);
    const qv::Instant first = qv::instantForCivil(2025, 6, 10, 21, 30);
    using P = qv::ProjectionKind;
    for (const P projection : {P::Equirectangular, P::TransverseMercator, P::Azimuthal, P::Globe})
        for (const int shading : {1, 2, 4, 5})
            for (const int brightness : {100, 70}) {
                MapTestHost host(kWidth, kHeight);
                host.cache = noisyCache().data();
                host.params.displayProjection = projection;
                host.params.displayShading = qv::ShadingKind(shading);
                host.params.displayBrightness = brightness;
                host.params.displayCentering = qv::CenteringKind::Place;
                host.params.displayGeoLocation = qv::GeoPoint{35, 120};
                qv::MapEngine engine(host, 2);
                engine.setBackground(background.data());
                View view;
                // The new view, then two kept ones: the sky moved, then the sky and the file.
                for (int frame = 0; frame < 3; ++frame) {
                    SCOPED_TRACE(testing::Message()
                                 << "projection " << int(projection) << " shading " << shading
                                 << " brightness " << brightness << " frame " << frame);
                    host.clock = first.plusSeconds(frame * 2 * 3600.0);
                    if (frame == 2) host.cache = otherCache().data();
                    engine.applyParameters();
                    engine.projectionDispatch();
                    if (frame == 0) view = viewOf(host);
                    engine.renderPixels();
                    const qv::SkyPoints sky = qv::skyPointsAt(engine.jDate());
                    const auto frameOf = [&](const auto& samples) {
                        return qv::makeShadingFrame(sky.sun, sky.moon, qv::ShadingKind(shading),
                                                    brightness, projection,
                                                    engine.projectionFrame(), host.cache, samples);
                    };
                    const std::vector<std::uint8_t> expected =
                        painted(frameOf(view.records.data()), false, view, background);
                    expectSame(host.earth, expected);
                    // Both kernels over samples gathered here, as the engine gathers them.
                    qv::ViewPlanes planes(std::size_t(kWidth) * kHeight);
                    for (std::uint32_t y = 0; y < kHeight; ++y)
                        planes.gatherRow(host.cache, host.positions.data(), kWidth, y,
                                         view.runs[y]);
                    for (const bool wide : {false, true})
                        expectSame(painted(frameOf(planes.planes()), wide, view, background),
                                   expected);
                }
            }
}

} // namespace
