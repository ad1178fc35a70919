// One whole map frame at 1440 x 720 in every projection, on one thread and on eight (the engine's
// own parallel path, as the render thread runs it): a frame where only the time changes (back to
// back, and cold, after the caches were swept), and the first frame of a new view, which projects
// every pixel again, with the MB of pages a frame touches; what one core reads from memory in a
// second; and the cache build from the strips.
//
// QUORVANE_BENCH_MAPS=folder   strips to build the cache from (default: the resources' "Maps"
//                              when it holds them, else a synthetic graticule drawn here)
// QUORVANE_BENCH_STARFIELD=file  background image (default: the resources' "starfield.jpg", else
//                              a synthetic one)
// QUORVANE_BENCH_PNG=folder    writes the frames of each projection at the first instant to
//                              folder/projection-N-new.png (a new view) and projection-N.png (kept)
// QUORVANE_BENCH_IMAGE=3       renders the political map instead of the satellite map
// QUORVANE_BENCH_SHADING=N     shading kind N instead of 1 (moonlight by the moon's altitude)

#include "ProcField.h"
#include "calendar/CivilCalendar.h"
#include "map/CacheController.h"
#include "map/CacheLayout.h"
#include "map/MapCodes.h"
#include "map/MapEngine.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 1440, kHeight = 720;

// A place and an instant so that every run paints the same picture: the sun over the Atlantic in
// the northern summer, the moon up over part of the night side.
// A synthetic strip: a colour wheel by longitude under a 15 degree graticule; night layers dark
// with a grid of lights.
QImage syntheticStrip(int kind, int layer, int strip) {
    QImage image(qv::cache::kMapColumns, qv::cache::kBandRows, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const double lat = 90 - (225.0 * (strip - 1) + y) / 1350 * 180;
        for (int x = 0; x < image.width(); ++x) {
            const double lon = x / 2700.0 * 360 - 180;
            const bool line = std::fmod(lon + 180, 15) < 0.4 || std::fmod(lat + 90, 15) < 0.4;
            QColor c = QColor::fromHsvF(float((lon + 180) / 360), kind == 2 ? 0.6f : 0.35f,
                                        float(0.55 + 0.4 * std::cos(lat * M_PI / 180)));
            if (layer == 1) c = c.darker(250);
            if (layer == 2) c = QColor(8, 10, 30);
            if (line) c = layer == 0 ? QColor(20, 20, 20) : QColor(200, 170, 60);
            image.setPixel(x, y, c.rgb());
        }
    }
    return image;
}

QString stripFolder(QTemporaryDir& scratch) {
    const QString given = qEnvironmentVariable("QUORVANE_BENCH_MAPS");
    if (!given.isEmpty()) return given;
    const QString resources = qv::paths::resourcePath("Maps");
    if (QFile::exists(resources + "/SOL-1.jpg")) return resources;
    const QString folder = scratch.path() + "/Maps";
    QDir().mkpath(folder);
    for (const int kind : {2, 3})
        for (int layer = 0; layer < 3; ++layer)
            for (int strip = 1; strip <= 6; ++strip)
                syntheticStrip(kind, layer, strip)
                    .save(folder + '/' +
                              QString::fromStdString(qv::cache::filenameForMap(kind, layer, strip)),
                          "JPEG", 95);
    return folder;
}

// The background of every frame, as the map controller paints it: alpha, red, green, blue.
std::vector<std::uint8_t> starfield() {
    QString path = qEnvironmentVariable("QUORVANE_BENCH_STARFIELD");
    if (path.isEmpty()) path = qv::paths::resourcePath("starfield.jpg");
    QImage image(path);
    if (image.isNull()) {
        image = QImage(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(QColor(4, 4, 12));
        QRandomGenerator random(7);
        for (int i = 0; i < 3000; ++i) {
            const int v = 80 + random.bounded(175);
            image.setPixel(random.bounded(int(kWidth)), random.bounded(int(kHeight)),
                           qRgb(v, v, v));
        }
    }
    image = image.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint8_t> argb(std::size_t(kWidth) * kHeight * 4);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const QRgb c = image.pixel(int(x), int(y));
            std::uint8_t* p = &argb[(std::size_t(y) * kWidth + x) * 4];
            p[0] = 0xFF, p[1] = std::uint8_t(qRed(c)), p[2] = std::uint8_t(qGreen(c)),
            p[3] = std::uint8_t(qBlue(c));
        }
    return argb;
}

// Builds the cache once, in a scratch folder, for all frame benchmarks.
class World {
  public:
    static World& instance() {
        static World world;
        return world;
    }
    const std::uint8_t* cache(int kind) const { return controller_->vmBaseAddressForMapType(kind); }
    const std::vector<std::uint8_t>& background() const { return background_; }
    QString strips() const { return strips_; }

  private:
    World() : strips_(stripFolder(scratch_)), background_(starfield()) {
        controller_ = std::make_unique<qv::CacheController>(scratch_.path() + "/Quorvane", strips_);
        controller_->initCache();
        while (!controller_->isCachePrepared())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QTemporaryDir scratch_;
    QString strips_;
    std::vector<std::uint8_t> background_;
    std::unique_ptr<qv::CacheController> controller_;
};

class BenchHost : public qv::MapEngineHost {
  public:
    explicit BenchHost(int projection)
        : earth_(World::instance().background()), positions_(earth_.size() / 4) {
        params_.displayZoomLevel = 100;
        params_.displayGeoLocation = qv::GeoPoint{48.85, 2.35};
        params_.displayCentering = qv::CenteringKind::Place;
        params_.displayImage = qEnvironmentVariable("QUORVANE_BENCH_IMAGE") == "3"
                                   ? qv::MapImageKind::Political
                                   : qv::MapImageKind::Satellite;
        params_.displayProjection = qv::ProjectionKind(projection);
        const int shading = qEnvironmentVariableIntValue("QUORVANE_BENCH_SHADING");
        params_.displayShading = shading ? qv::ShadingKind(shading) : qv::ShadingKind::MoonAltitude;
        params_.displayUpdateFrequency = 1;
        params_.displayBrightness = 100;
    }
    const std::vector<std::uint8_t>& earth() const { return earth_; }

    const qv::MapParameters& parameters() const override { return params_; }
    const std::uint8_t* cacheBaseAddress(qv::MapImageKind kind) const override {
        return World::instance().cache(int(kind));
    }
    std::uint32_t pixelsWide() const override { return kWidth; }
    std::uint32_t pixelsHigh() const override { return kHeight; }
    std::uint8_t* earthBaseAddr() override { return earth_.data(); }
    std::uint32_t* posBaseAddr() override { return positions_.data(); }
    bool renderImmediately() const override { return true; }
    bool renderDistributed() const override { return true; }
    bool waitForStopUntil(qv::PaceTime) override { return false; }
    qv::Instant currentInstant() const override {
        return qv::instantForCivil(2025, 6, 10, 21, 30).plusSeconds(minutes_ * 60.0);
    }
    // The next frame is a minute later: the sun and the moon move, the view stays.
    void nextMinute() { ++minutes_; }
    void toggleInvert() { params_.displayInvert = !params_.displayInvert; }

  private:
    qv::MapParameters params_;
    std::vector<std::uint8_t> earth_;
    std::vector<std::uint32_t> positions_;
    int minutes_ = 0;
};

void writePng(const BenchHost& host, const QString& name) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = &host.earth()[(std::size_t(y) * kWidth + x) * 4];
            image.setPixel(int(x), int(y), qRgb(p[1], p[2], p[3]));
        }
    image.save(name);
}

// With QUORVANE_BENCH_PNG, the frames of a projection at the benchmarks' first instant, whatever
// the number of iterations: the new view's (projection-N-new.png) and the next one's, the same
// view kept (projection-N.png).
void writePngs(int projection) {
    const QString folder = qEnvironmentVariable("QUORVANE_BENCH_PNG");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString name = folder + QString("/projection-%1").arg(projection, 2, 10, QChar('0'));
    BenchHost host(projection);
    qv::MapEngine engine(host, 1);
    for (const char* suffix : {"-new.png", ".png"}) {
        engine.setBackground(World::instance().background().data());
        engine.applyParameters();
        engine.projectionDispatch();
        engine.renderPixels();
        writePng(host, name + suffix);
    }
}

// The bytes of the pages that one call of `work` touches, from the kernel's referenced bits
// (/proc/self/clear_refs and smaps): the cache file, the records, the bitmap, the background.
// 0 where the kernel does not allow it.
template <class Work> double touchedMegabytes(Work work) {
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("1") != 1) return 0;
    }
    work();
    return procFieldMegabytes(QStringLiteral("/proc/self/smaps_rollup"), "Referenced:");
}

// Pushes the frame's bytes out of every cache level (the last level is 32 MB here): the
// program's frames are a minute apart, and whatever ran in between has taken the caches.
void evictCaches() {
    static std::vector<std::uint64_t> sweep((128u << 20) / 8, 1);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < sweep.size(); i += 8) {
        sweep[i] += 1;
        sum += sweep[i];
    }
    benchmark::DoNotOptimize(sum);
}

enum class FrameKind { Kept, New, KeptCold };

// One frame as the render thread makes it: background, parameters, projection, shading. Arguments:
// the projection and the threads that share the frame.
void frames(benchmark::State& state, FrameKind kind) {
    const bool newView = kind == FrameKind::New;
    const int projection = int(state.range(0));
    BenchHost host(projection);
    qv::MapEngine engine(host, unsigned(state.range(1)));
    const auto frame = [&] {
        engine.setBackground(World::instance().background().data());
        engine.applyParameters();
        engine.projectionDispatch();
        engine.renderPixels();
    };
    frame(); // the view's projection, and the helpers started
    frame(); // and its samples gathered
    for (auto _ : state) {
        if (kind == FrameKind::KeptCold) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        host.nextMinute();
        if (newView) host.toggleInvert();
        frame();
        benchmark::ClobberMemory();
    }
    if (kind == FrameKind::Kept && state.range(1) == 1) writePngs(projection);
    host.nextMinute();
    if (newView) host.toggleInvert();
    state.counters["touched_MB"] = touchedMegabytes(frame);
}

// What one core reads from memory in a second: a sum over 256 MB, far more than the caches
// hold, so every read comes from memory, as in a frame whose caches were taken (BM_FrameCold).
// The floor of a frame is the bytes it touches at this rate.
void BM_ReadFloor(benchmark::State& state) {
    std::vector<std::uint64_t> words((256u << 20) / 8, 1);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < words.size(); i += 4)
            sum += words[i] ^ words[i + 1] ^ words[i + 2] ^ words[i + 3];
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(words.size() * 8));
}

// Only the time changes: the positions of the view are kept. Frames back to back, so each finds
// much of the last one's bytes in the caches.
void BM_Frame(benchmark::State& state) {
    frames(state, FrameKind::Kept);
}

// The same, each frame after the caches were swept (not timed), as the program's frames run a
// minute apart: the frame measured as its floor is.
void BM_FrameCold(benchmark::State& state) {
    frames(state, FrameKind::KeptCold);
}

// Every frame a new view (the picture turned over), so every pixel is projected again.
void BM_NewView(benchmark::State& state) {
    frames(state, FrameKind::New);
}

// Both cache files built from their 36 strips: creating the files, decoding, scaling, copying,
// syncing, mapping them read-only. Making and removing the scratch folder is not timed.
void BM_CacheBuild(benchmark::State& state) {
    const QString strips = World::instance().strips();
    for (auto _ : state) {
        state.PauseTiming();
        auto scratch = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        {
            qv::CacheController controller(scratch->path() + "/Quorvane", strips);
            controller.initCache();
            while (!controller.isCachePrepared())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        state.PauseTiming();
        scratch.reset();
        state.ResumeTiming();
    }
}

// A later launch: both files complete and built from these strips, so only their markers and
// records are read and the strips hashed before both are mapped.
void BM_CacheCheckComplete(benchmark::State& state) {
    QTemporaryDir scratch;
    const QString folder = scratch.path() + "/Quorvane";
    const auto launch = [&] {
        qv::CacheController controller(folder, World::instance().strips());
        controller.initCache();
        while (!controller.isCachePrepared())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    };
    launch(); // builds them
    for (auto _ : state)
        launch();
}

void projections(benchmark::internal::Benchmark* b) {
    b->ArgNames({"projection", "threads"});
    for (const int threads : {1, 8})
        for (int kind = 1; kind <= 12; ++kind)
            b->Args({kind, threads});
}

BENCHMARK(BM_Frame)->Apply(projections)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameCold)->Apply(projections)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewView)->Apply(projections)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CacheBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CacheCheckComplete)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // image plugins and the controller's event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
