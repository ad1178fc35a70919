// The shading kernel against the per-pixel formulas it replaced, kept here as the reference:
// every projection and shading kind, on a cache whose neighbouring samples differ as much as
// bytes can, within 3 of 255 in every channel.

#include "MapTestHost.h"

#include "calendar/CivilCalendar.h"
#include "map/CacheSampler.h"
#include "map/MapCodes.h"
#include "map/MapEngine.h"
#include "map/SkyPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr double kDegToRad = 0.0174532925199433;
constexpr double kRadToDeg = 57.2957795130823;

// The reference: per pixel, the altitudes through an arc cosine, the samples in doubles, the
// weights straight from their formulas.
struct Reference {
    qv::GeoPoint sun, moon;
    int shading = 4;
    int brightness = 100;
    bool rim = false;
    // In pixels, with the column first and the row second; read only when rim is set.
    double rimRadius = 0, rimCx = 0, rimCy = 0;
    // Borrowed from the caller and null until assigned, so it has to be set before colour or shade
    // runs.
    const std::uint8_t* cache = nullptr;
    int mixed = 0; // pixels that blended layers

    // The arc cosine gives the angle between the body and the point's zenith, and 90 minus that is
    // the altitude: a sine of 1 gives 90 degrees, 0 gives 0, and -1 gives -90.
    static double altitude(qv::GeoPoint body, double phi, double lambda) {
        const double d = body.latitude * kDegToRad;
        const double v =
            std::sin(d) * std::sin(phi) +
            std::cos(d) * std::cos(phi) * std::cos(lambda - body.longitude * kDegToRad);
        // Rounding can carry v just past 1 or -1, where acos would return NaN; the clamp prevents
        // that.
        return std::acos(std::clamp(v, -1.0, 1.0)) * -kRadToDeg + 90;
    }
    // A weight of 0 gives a and 1 gives b. Each channel is cut to a whole number, not rounded: 200
    // and 100 at weight 0.25 give 150 + 25 = 175. The top byte of the result stays 0.
    static std::uint32_t mix(std::uint32_t a, std::uint32_t b, double w) {
        std::uint32_t out = 0;
        for (int shift = 16; shift >= 0; shift -= 8)
            out |= std::uint32_t(((a >> shift) & 0xFF) * (1 - w) + ((b >> shift) & 0xFF) * w)
                   << shift;
        return out;
    }
    std::uint32_t colour(std::uint32_t position) {
        // The high half is the column and the low half the row, each spread over 0 to 65535.
        const std::uint32_t gw = position >> 16, fw = position & 0xFFFF;
        const qv::DoublePoint at{gw / 65535.0 * 2699, fw / 65535.0 * 1349};
        // The minus sign puts north at the top: row 0 is latitude +90 and row 65535 is -90.
        const double phi = (fw / 65535.0 * 180 - 90) * -kDegToRad;
        const double lambda = (gw / 65535.0 * 360 - 180) * kDegToRad;
        const double as = altitude(sun, phi, lambda);
        std::uint32_t solar = 0, lunar = 0, night = 0;
        // Full daylight, or shading 5 at any altitude, is the solar layer alone. Such pixels leave
        // before the count in mixed.
        if (as > 6 || shading == 5) {
            qv::getInterleavedPixelsAtPoint(at, cache, &solar, nullptr, nullptr);
            return solar;
        }
        // Shading 1 weighs the moonlit layer by the moon's altitude, 2 and 3 use it in full, and 4
        // leaves it out.
        const double m = shading == 1   ? qv::moonWeight(altitude(moon, phi, lambda))
                         : shading <= 3 ? 1
                                        : 0;
        const double d = qv::dayWeight(as);
        // A moon weight of exactly 0 or 1 without daylight copies a single layer, so it does not
        // count as mixed.
        if ((m > 0 && m < 1) || d > 0) ++mixed;
        qv::getInterleavedPixelsAtPoint(at, cache, &solar, &lunar, &night);
        // Moonlight goes over the night first and daylight over the result, so a day weight of 1
        // hides both.
        return mix(mix(night, lunar, m), solar, d);
    }
    void shade(std::vector<std::uint8_t>& earth, const std::vector<std::uint32_t>& positions,
               std::uint32_t width) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            std::uint8_t* p = &earth[i * 4];
            // The first byte marks a pixel on the map. It must be read before it becomes 0xFF,
            // which happens to pixels off the map too; those keep their colours.
            const bool onMap = p[0] != 0;
            p[0] = 0xFF;
            if (!onMap) continue;
            // Taken before the loop below overwrites these bytes, since the rim fades into them.
            const std::uint32_t background = p[1] << 16 | p[2] << 8 | p[3];
            std::uint32_t c = colour(positions[i]);
            if (rim) {
                const double dx = double(i % width) - rimCx, dy = double(i / width) - rimCy;
                const double dist = std::sqrt(dx * dx + dy * dy);
                // Over the last three pixels the map gives way to the background: with a radius of
                // 27, distance 24 is all map, 25.5 is half and half, and 27 or more is all
                // background.
                if (dist > rimRadius - 3)
                    c = mix(c, background, std::min(dist - (rimRadius - 3), 3.0) / 3);
            }
            // Brightness comes after the rim's blend, so it dims the background mixed in there as
            // well. A channel of 201 at 70 gives 140.7, stored as 140; a negative brightness
            // counts as 0 and results above 255 stop there.
            for (int k = 0; k < 3; ++k)
                p[1 + k] = std::uint8_t(std::min(
                    ((c >> (16 - 8 * k)) & 0xFF) * (std::max(brightness, 0) / 100.0), 255.0));
        }
    }
};

TEST(ShadingKernel, MatchesThePerPixelFormulasInEveryProjectionAndShading) {
    constexpr std::uint32_t w = 120, h = 60;
    // The moon up over part of the night side; three hours later the view is kept and only the
    // sky moves; three more, the view is made again.
    const qv::Instant first = qv::instantForCivil(2025, 6, 10, 21, 30);
    int mixed = 0, worst = 0;
    std::vector<std::uint8_t> background(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < background.size(); ++i)
        background[i] = std::uint8_t(i * 37 % 251);
    for (int projection = 1; projection <= 12; ++projection) {
        for (int shading = 1; shading <= 5; ++shading) {
            for (const int brightness : {100, 70}) {
                // Dimming is tried with shading 1 only, which makes six runs per projection, not
                // ten.
                if (brightness != 100 && shading != 1) continue;
                MapTestHost host(w, h);
                host.cache = noisyCache().data();
                host.params.displayProjection = qv::ProjectionKind(projection);
                host.params.displayShading = qv::ShadingKind(shading);
                host.params.displayBrightness = brightness;
                host.params.displayZoomLevel = projection >= 10 ? 180 : 100;
                host.params.displayCentering = qv::CenteringKind::Place;
                host.params.displayGeoLocation = qv::GeoPoint{35, 120};
                qv::MapEngine engine(host, 3);
                // Empty only until the first frame has been projected, so it also tells the first
                // frame from the later ones.
                std::vector<std::uint8_t> marked; // the projection's, for the kept view
                for (const qv::Instant t :
                     {first, first.plusSeconds(3 * 3600), first.plusSeconds(6 * 3600)}) {
                    SCOPED_TRACE(testing::Message()
                                 << "projection " << projection << " shading " << shading
                                 << " brightness " << brightness << " at " << t.seconds);
                    host.clock = t;
                    host.paintBackground(40, 80, 120);
                    // The first frame keeps the bitmap's colours; the second has a background.
                    if (!marked.empty()) engine.setBackground(background.data());
                    // The third frame projects the view again, as after the view was hidden.
                    if (t == first.plusSeconds(6 * 3600)) engine.forgetView();
                    engine.applyParameters();
                    engine.projectionDispatch();
                    // Copied before renderPixels, which leaves 0xFF in every mark byte; the second
                    // frame keeps its view and could not read the marks from the bitmap again.
                    if (marked.empty()) marked = host.earth;
                    // Colours come from what the engine should be painting over, and the loop
                    // below puts the map marks into every fourth byte.
                    std::vector<std::uint8_t> expected = t == first ? host.earth : background;
                    for (std::size_t i = 0; i < expected.size(); i += 4)
                        expected[i] = marked[i];
                    // The frame, the sky's moment and the positions all come from the engine, so a
                    // difference found here lies in the shading, not in the projection or the
                    // date.
                    const qv::ProjectionFrame geometry = engine.projectionFrame();
                    const qv::SkyPoints sky = qv::skyPointsAt(engine.jDate());
                    // The last value is rim: only projections 10 and 11 fade at the edge.
                    Reference ref{sky.sun, sky.moon, shading, brightness,
                                  projection == 10 || projection == 11};
                    ref.rimRadius = geometry.z * geometry.h;
                    ref.rimCx = geometry.cx;
                    // The frame's h serves both as the centre's row and, times z, as the radius.
                    ref.rimCy = geometry.h;
                    ref.cache = host.cache;
                    ref.shade(expected, host.positions, w);
                    mixed += ref.mixed;
                    engine.renderPixels();
                    for (std::size_t i = 0; i < expected.size(); ++i) {
                        const int diff = std::abs(int(host.earth[i]) - int(expected[i]));
                        worst = std::max(worst, diff);
                        // Colour channels may differ by 3, but the mark byte must match exactly.
                        // The first failure ends the whole test, so later combinations are not
                        // run.
                        ASSERT_LE(diff, i % 4 ? 3 : 0)
                            << "pixel " << (i / 4) % w << "," << i / 4 / w;
                    }
                }
            }
        }
    }
    // Guards against an empty success: if nearly all pixels were plain day or plain night, the
    // comparison would pass without testing the blending.
    EXPECT_GT(mixed, 10000) << "twilight and moonlight were drawn";
    std::printf("largest channel difference %d of 255\n", worst);
}

} // namespace
