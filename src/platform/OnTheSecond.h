#pragma once

#include "calendar/Instant.h"

class QTimer;

namespace qv {

// Makes `timer` a repeating one-second timer that fires just after each whole second of the wall
// clock, where every timer that shows or checks the time fires: one wake-up a second serves them
// all, and a shown second changes with the wall clock's. It is aimed again when it strays (its
// first beat, a wall clock that was set or slewed). Starting and stopping stay the caller's.
void keepOnTheSecond(QTimer& timer);

// What `timer` does after its beat at wall-clock time `t`: an active timer that fired away from
// just after a whole second waits once for the next one, and a timer on the second goes on a
// second at a time. A stopped timer stays stopped.
void aimOnTheSecond(QTimer& timer, Instant t);

} // namespace qv
