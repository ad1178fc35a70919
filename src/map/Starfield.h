#pragma once

#include "map/PageBuffer.h"

#include <QString>

#include <cstdint>
#include <stop_token>

namespace qv {

// The starfield behind the map, scaled to `width` x `height` in the earth bitmap's byte order
// (alpha, red, green, blue). Decoding the image takes longer than a frame and scaling it a few
// ms, so both are done on one thread kept for the run: the image is decoded once, and the
// scaling's temporary images come and go in that thread's memory rather than in that of a new
// render thread at every size of the view. The caller waits until the pixels are ready or
// `stop` is requested; then it gets nothing and `stopped` is set. Without a readable image (told
// once in the log), or once the application has ended, the answer is empty and `stopped` is not
// set.
PageBuffer<std::uint8_t> scaledStarfield(const QString& path, std::uint32_t width,
                                         std::uint32_t height, std::stop_token stop, bool* stopped);

} // namespace qv
