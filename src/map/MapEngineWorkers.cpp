#include "map/MapEngineWorkers.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace qv {

namespace {

// How long a helper that has finished a run looks for the next before it sleeps: a frame's runs
// follow each other within a fraction of this (its projection, then its shading), while a
// sleeping thread can take a millisecond to be scheduled again.
constexpr auto kLinger = std::chrono::microseconds(1000);

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

MapEngineWorkers::MapEngineWorkers(unsigned threads) : threads_(std::max(threads, 1u)) {}

MapEngineWorkers::~MapEngineWorkers() {
    stopHelpers();
}

// Called with the mutex held, before the generation of the run that needs them.
void MapEngineWorkers::startHelpers() {
    for (unsigned i = 1; i < threads_; ++i)
        helpers_.emplace_back([this, seen = generation_] { helperLoop(seen); });
}

void MapEngineWorkers::stopHelpers() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_)
        t.join();
    helpers_.clear();
}

void MapEngineWorkers::work(Run& run, const std::function<bool()>* stopAfterRow) {
    for (;;) {
        if (run.stop.load(std::memory_order_relaxed)) return;
        const std::uint32_t first = run.next.fetch_add(run.chunk, std::memory_order_relaxed);
        if (first >= run.rows) return;
        const std::uint32_t end = std::min(run.rows, first + run.chunk);
        for (std::uint32_t y = first; y < end; ++y) {
            (*run.row)(y);
            if (stopAfterRow && (*stopAfterRow)()) {
                run.stop = true;
                return;
            }
            if (run.stop.load(std::memory_order_relaxed)) return;
        }
    }
}

void MapEngineWorkers::helperLoop(std::uint64_t seen) {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        wake_.wait(hold, [&] { return quit_ || (run_ && generation_ != seen); });
        if (quit_) return;
        seen = generation_;
        Run* run = run_;
        ++active_;
        hold.unlock();
        work(*run, nullptr);
        hold.lock();
        if (--active_ == 0) idle_.notify_all();
        // Awake for the frame's next run, for a short while only: idle helpers sleep.
        hold.unlock();
        const auto until = std::chrono::steady_clock::now() + kLinger;
        while (published_.load(std::memory_order_relaxed) == seen &&
               rested_.load(std::memory_order_relaxed) != seen &&
               std::chrono::steady_clock::now() < until)
            relax();
        hold.lock();
    }
}

void MapEngineWorkers::forEachRow(std::uint32_t rows, std::uint32_t chunk,
                                  const std::function<void(std::uint32_t)>& row,
                                  const std::function<bool()>& stopAfterRow, bool shared) {
    Run run;
    run.rows = rows;
    run.chunk = std::max(chunk, 1u);
    run.row = &row;
    const std::function<bool()>* check = stopAfterRow ? &stopAfterRow : nullptr;
    // Helpers only pay off when there is more than one chunk to share.
    const bool share = shared && threads_ > 1 && rows > run.chunk;
    if (share) {
        std::lock_guard<std::mutex> hold(mutex_);
        if (helpers_.empty()) startHelpers();
        run_ = &run;
        published_.store(++generation_, std::memory_order_relaxed);
    }
    if (share) wake_.notify_all();
    work(run, check);
    if (!share) return;
    // A helper that wakes from now on finds no run; those inside finish their rows.
    std::unique_lock<std::mutex> hold(mutex_);
    run_ = nullptr;
    idle_.wait(hold, [&] { return active_ == 0; });
}

} // namespace qv
