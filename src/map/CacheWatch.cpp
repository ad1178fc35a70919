/*
 * Runs one thread that sleeps in poll on two descriptors, inotify for changes and an eventfd for
 * the end. The destructor writes to the eventfd, joins the thread and only then closes the
 * descriptors it was using.
 */
#include "map/CacheWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>

namespace qv::cache {

CacheWatch::CacheWatch(const std::vector<std::string>& paths, std::function<void()> changed)
    : changed_(std::move(changed)) {
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (inotify_ < 0 || stop_ < 0) return;
    bool any = false;
    // The call stands before `|| any`, so that each path is added even after an earlier one
    // succeeded.
    for (const std::string& path : paths)
        any = ::inotify_add_watch(inotify_, path.c_str(), IN_MODIFY | IN_ATTRIB) >= 0 || any;
    if (any) thread_ = std::thread([this] { run(); });
}

CacheWatch::~CacheWatch() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        (void)!::write(stop_, &one, sizeof one);
        thread_.join();
    }
    if (inotify_ >= 0) ::close(inotify_);
    if (stop_ >= 0) ::close(stop_);
}

void CacheWatch::run() {
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) continue; // interrupted
        // Looked at first, so that a stop wins over changes that arrived with it.
        if (fds[1].revents) return;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
        // Only that something changed matters, not what: drain the events, then look.
        alignas(inotify_event) char buffer[4096];
        while (::read(inotify_, buffer, sizeof buffer) > 0) {
        }
        changed_();
    }
}

} // namespace qv::cache
