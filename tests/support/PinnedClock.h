#pragma once

#include "calendar/Instant.h"

// Sets the program's clock (qv::now()) to a fixed instant for the life of the object, so a test's
// outcome does not depend on the hour it runs at; `set` moves it. One at a time.
class PinnedClock {
  public:
    explicit PinnedClock(qv::Instant at);
    ~PinnedClock();
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;

    void set(qv::Instant at);
    qv::Instant instant() const;
};
