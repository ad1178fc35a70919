// The eight-pixel kernel against the one-pixel kernel it stands for: the same bitmap to the bit,
// for every shading kind, dimmed and at a round map's rim, on a cache of noise. Where the
// processor has no AVX2 both runs take the one-pixel kernel.

#include "MapTestHost.h"

#include "map/MapBuffers.h"
#include "map/MapCodes.h"
#include "map/ProjectionFrame.h"
#include "map/Shading.h"
#include "map/ShadingKernel.h"
#include "map/ShadingTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 203, kHeight = 64; // rows that are no whole number of eights

// The records of a view: the top half a whole-world map (neighbours alike, so that eight
// pixels often share their light), the bottom half points at random (every light mixed within
// eight pixels).
std::vector<qv::shading::PixelSample> records() {
    std::vector<qv::shading::PixelSample> samples(std::size_t(kWidth) * kHeight);
    std::uint32_t state = 99;
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            std::uint32_t position;
            if (y < kHeight / 2) {
                position = (y * 65535 / (kHeight / 2 - 1)) | (x * 65535 / (kWidth - 1)) << 16;
            } else {
                state = state * 1664525u + 1013904223u;
                position = state;
            }
            samples[std::size_t(y) * kWidth + x] = qv::shading::pixelSample(position);
        }
    return samples;
}

// The bitmap that shadeRow paints over a patterned background, with the one-pixel kernel or,
// where the processor has it, the eight-pixel one.
std::vector<std::uint8_t> shaded(qv::ShadingFrame frame, bool wide) {
    frame.wide = wide && qv::shading::wideKernelAvailable();
    std::vector<std::uint8_t> earth(std::size_t(kWidth) * kHeight * 4);
    for (std::size_t i = 0; i < earth.size(); ++i)
        earth[i] = std::uint8_t(i * 41 % 253);
    qv::MapBuffers buffers;
    buffers.earth = earth.data();
    buffers.width = kWidth;
    buffers.height = kHeight;
    // Runs that start and end anywhere in a group of eight, and a row wholly on the map.
    const std::vector<qv::OnMapRun> runs{{3, 50}, {61, 62}, {70, kWidth - 2}};
    const std::vector<qv::OnMapRun> whole{{0, kWidth}};
    for (std::uint32_t y = 0; y < kHeight; ++y)
        qv::shadeRow(frame, y % 3 ? runs : whole, y, buffers);
    return earth;
}

TEST(WideShading, PaintsWhatTheOnePixelKernelPaints) {
    const std::vector<qv::shading::PixelSample> samples = records();
    qv::ProjectionFrame disc; // a disc inside the bitmap, for the rim's fading ring
    disc.cx = (kWidth - 1) / 2.0;
    disc.h = (kHeight - 1) / 2.0;
    disc.z = 0.9;
    struct Sky {
        qv::GeoPoint sun, moon;
    };
    // The moon near the sun, opposite it, and a quarter away; the sun at a solstice and an
    // equinox.
    const Sky skies[] = {{{23.4, -30}, {18, -10}}, {{-23.4, 150}, {20, -30}}, {{0, 10}, {-5, 100}}};
    for (const Sky& sky : skies)
        for (int shading = 1; shading <= 5; ++shading)
            for (const int brightness : {100, 70})
                for (const auto projection :
                     {qv::ProjectionKind::Equirectangular, qv::ProjectionKind::Globe}) {
                    SCOPED_TRACE(testing::Message() << "sun " << sky.sun.longitude << " shading "
                                                    << shading << " brightness " << brightness
                                                    << " projection " << int(projection));
                    const qv::ShadingFrame frame = qv::makeShadingFrame(
                        sky.sun, sky.moon, qv::ShadingKind(shading), brightness, projection, disc,
                        noisyCache().data(), samples.data());
                    const std::vector<std::uint8_t> one = shaded(frame, false);
                    const std::vector<std::uint8_t> eight = shaded(frame, true);
                    for (std::size_t i = 0; i < one.size(); ++i)
                        ASSERT_EQ(one[i], eight[i])
                            << "pixel " << i / 4 % kWidth << "," << i / 4 / kWidth;
                }
}

} // namespace
