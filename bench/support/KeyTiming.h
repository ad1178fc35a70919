#pragma once

// What the key-to-repaint benchmarks share: running the event loop until it is idle, the
// process's processor time, a median and a percentile.

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The value at fraction `share` of the sorted values (nearest rank): 0.9 is the 90th percentile,
// 1 the largest.
inline double nearestRank(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto rank = std::size_t(std::ceil(share * double(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

} // namespace bench
