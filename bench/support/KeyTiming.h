#pragma once

// What the key-to-repaint benchmarks share: running the event loop until it is idle, the
// process's processor time and a median.

#include <QCoreApplication>

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

// Runs the event loop until it is idle: posted events (the repaint among them) and what they
// post in turn.
inline void settle() {
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The processor time of the whole program so far: on a loaded machine the wall time of a key
// also holds the time others ran.
inline double cpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench
