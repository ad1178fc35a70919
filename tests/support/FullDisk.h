#pragma once

#include <csignal>
#include <sys/resource.h>

// Makes every file of this process full at `bytes` until it goes out of scope: a write past that
// size fails with EFBIG, as on a full file system (RLIMIT_FSIZE, with SIGXFSZ ignored so the
// write reports it instead of ending the process). Works for root and normal users alike.
class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};
