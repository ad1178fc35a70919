#include "platform/OnTheSecond.h"

#include "calendar/Heartbeat.h"

#include <QTimer>

#include <cstdlib>

namespace qv {

void keepOnTheSecond(QTimer& timer) {
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1000);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&timer] { aimOnTheSecond(timer, now()); });
}

void aimOnTheSecond(QTimer& timer, Instant t) {
    if (!timer.isActive()) return; // stopped by the beat's own work
    const int delay = heartbeatDelayMs(t);
    if (std::abs(delay - 1000) > 1)
        timer.start(delay); // once, to the next second
    else if (timer.interval() != 1000)
        timer.setInterval(1000); // restarts it from this beat, on the second
}

} // namespace qv
