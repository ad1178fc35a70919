// The place-file work of a second start: the installed core file read in full, the shipped one's
// version read from its end, and the whole gazetteer built over the shipped resources, with its
// files read as it goes or read ahead.
#include "places/Gazetteer.h"
#include "places/PlaceSnapshot.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace qv;

namespace {

QString coreFile() {
    return paths::resourcePath(kCorePlacesFileName);
}

void BM_ReadCorePlaceFile(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(plist::readFile(coreFile()));
}
BENCHMARK(BM_ReadCorePlaceFile)->Unit(benchmark::kMillisecond);

// The same tree from its snapshot, as a start after a clean quit reads it.
void BM_ReadCorePlaceSnapshot(benchmark::State& state) {
    const FileStamp stamp = *fileStamp(coreFile());
    const QByteArray snapshot = encodePlaceSnapshot(*plist::readFile(coreFile()), stamp);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePlaceSnapshot(snapshot, stamp));
}
BENCHMARK(BM_ReadCorePlaceSnapshot)->Unit(benchmark::kMillisecond);

void BM_CorePlaceFileVersion(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(plist::readTopLevelValue(coreFile(), "Version"));
}
BENCHMARK(BM_CorePlaceFileVersion)->Unit(benchmark::kMicrosecond);

void BM_GazetteerSecondStart(benchmark::State& state) {
    TempHome home;
    UserDefaults defaults(home.configHome() + "/settings.plist");
    const Gazetteer::Files files{home.dataHome() + "/Quorvane", paths::resourceRoot(), &defaults};
    Gazetteer first(files); // installs the place files
    for (auto _ : state)
        Gazetteer g(files);
}
BENCHMARK(BM_GazetteerSecondStart)->Unit(benchmark::kMillisecond);

// What a second start leaves to the main thread when the files were read ahead, as the program
// reads them while the toolkit starts: neither the reads nor the gazetteer's end are timed.
void BM_GazetteerFromFilesReadAhead(benchmark::State& state) {
    TempHome home;
    UserDefaults defaults(home.configHome() + "/settings.plist");
    const Gazetteer::Files files{home.dataHome() + "/Quorvane", paths::resourceRoot(), &defaults};
    Gazetteer first(files); // installs the place files
    for (auto _ : state) {
        state.PauseTiming();
        PrefetchedFiles reads = GazetteerPrefetch(files.folder, files.resourceRoot).take();
        state.ResumeTiming();
        auto g = std::make_unique<Gazetteer>(files, std::move(reads));
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GazetteerFromFilesReadAhead)->Unit(benchmark::kMillisecond);

} // namespace
