#pragma once

#include "calendar/Instant.h"
#include "map/MapCodes.h"
#include "map/MapParameters.h"

#include <chrono>
#include <cstdint>

namespace qv {

// Frames and rows are paced on the steady clock, which a change of the wall clock does not move;
// the sky of a frame is still that of the wall clock's instant.
using PaceClock = std::chrono::steady_clock;
using PaceTime = std::chrono::time_point<PaceClock, std::chrono::duration<double>>;

// What the map engine needs of the map controller that owns it: the parameters, the two buffers,
// the cache file to sample, and the pacing of the rows.
class MapEngineHost {
  public:
    virtual ~MapEngineHost() = default;

    virtual const MapParameters& parameters() const = 0;
    // The mapped cache file of an image kind; null for a kind without a file or a file that
    // could not be mapped.
    virtual const std::uint8_t* cacheBaseAddress(MapImageKind kind) const = 0;

    virtual std::uint32_t pixelsWide() const = 0;
    virtual std::uint32_t pixelsHigh() const = 0;
    // The earth bitmap: pixelsWide x pixelsHigh pixels of alpha, red, green, blue bytes.
    virtual std::uint8_t* earthBaseAddr() = 0;
    // The position buffer: pixelsWide x pixelsHigh words.
    virtual std::uint32_t* posBaseAddr() = 0;

    // True during the first frame of a render thread, which is not paced.
    virtual bool renderImmediately() const = 0;
    // True when later frames are spread over the update interval.
    virtual bool renderDistributed() const = 0;
    // Waits until `deadline` for a request to stop; true when one came (the frame then ends).
    virtual bool waitForStopUntil(PaceTime deadline) = 0;
    // True once a stop has been requested; asked between the rows of a projection, which never
    // waits.
    virtual bool stopRequested() const { return false; }
    // True once the owner has let go, or when the stop is a restart whose first frame redraws
    // every row: a stopped frame need not leave the buffers ready for the next one.
    virtual bool discarded() const { return false; }
    // Row `row` of the earth bitmap is finished for this frame (shaded); called on the thread
    // that shaded it, helpers included, for distinct rows at once.
    virtual void rowShaded(std::uint32_t /*row*/) {}

    virtual Instant currentInstant() const { return now(); }
    virtual PaceTime paceNow() const { return PaceClock::now(); }
};

} // namespace qv
