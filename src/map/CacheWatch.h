#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace qv::cache {

// Watches files for changes made by any program (inotify) on a thread of its own, and calls
// `changed` on that thread after each batch of changes, until it is destroyed. It holds no Qt
// objects, so it needs no event loop and answers at once, however busy the main thread is.
class CacheWatch {
  public:
    CacheWatch(const std::vector<std::string>& paths, std::function<void()> changed);
    // Stops the thread and waits for it.
    ~CacheWatch();
    CacheWatch(const CacheWatch&) = delete;
    CacheWatch& operator=(const CacheWatch&) = delete;

    // False when the system would not watch (the caller then relies on its own checks).
    bool isWatching() const { return thread_.joinable(); }

  private:
    void run();

    int inotify_ = -1;
    int stop_ = -1; // an eventfd written to end the thread
    std::function<void()> changed_;
    std::thread thread_;
};

} // namespace qv::cache
