#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

// Helper threads that share the rows of a frame with the calling thread. Rows are handed out in
// small chunks from one counter, so a thread that meets dear rows (night, twilight) simply takes
// fewer chunks. The helpers start on the first parallel run and sleep between runs.
class MapEngineWorkers {
  public:
    // `threads` share each run, the caller included; 1 runs every row on the caller.
    explicit MapEngineWorkers(unsigned threads = 1);
    ~MapEngineWorkers();
    MapEngineWorkers(const MapEngineWorkers&) = delete;
    MapEngineWorkers& operator=(const MapEngineWorkers&) = delete;

    // Runs `row` for rows 0 to rows - 1, `chunk` rows at a time, shared with the helpers unless
    // `shared` is false. After each row done on the calling thread `stopAfterRow` (may be
    // empty) is asked whether to stop; once it says so no thread starts another row. Returns
    // when every row begun is done.
    void forEachRow(std::uint32_t rows, std::uint32_t chunk,
                    const std::function<void(std::uint32_t)>& row,
                    const std::function<bool()>& stopAfterRow = {}, bool shared = true);
    // The frame's runs are over: helpers that stay awake a moment for the next run sleep now.
    void rest() { rested_.store(published_.load(std::memory_order_relaxed)); }

  private:
    struct Run {
        std::uint32_t rows = 0;
        std::uint32_t chunk = 1;
        const std::function<void(std::uint32_t)>* row = nullptr;
        std::atomic<std::uint32_t> next{0};
        std::atomic<bool> stop{false};
    };
    static void work(Run& run, const std::function<bool()>* stopAfterRow);
    void helperLoop(std::uint64_t seen);
    void startHelpers();
    void stopHelpers();

    unsigned threads_;
    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Run* run_ = nullptr;                      // the run helpers may join; null between runs
    std::uint64_t generation_ = 0;            // one more for every run
    std::atomic<std::uint64_t> published_{0}; // generation_, read without the mutex
    std::atomic<std::uint64_t> rested_{0};    // the run after which rest was called
    unsigned active_ = 0;                     // helpers inside the current run
    bool quit_ = false;
};

} // namespace qv
