#pragma once

#include "calendar/Instant.h"

namespace qv {

// Milliseconds from `t` until just after its next whole second, when a clock's text may next
// change (a minute, or a zone's change of offset, ends on a whole second): the wait of every
// timer that shows the time, between 1 and 1002. Timers aimed by it fire in one wake-up.
int heartbeatDelayMs(Instant t);

} // namespace qv
