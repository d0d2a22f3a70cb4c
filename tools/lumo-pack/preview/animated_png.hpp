#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drawing/image.hpp"
#include "result.hpp"

namespace lumo::tools {

// How long each frame of an animated PNG shows: numerator / denominator seconds.
struct frame_delay {
  std::uint16_t numerator = 0;
  std::uint16_t denominator = 1000;
};

// A sixteenth of a loop of `loop_ms` milliseconds, exactly where the format's 16-bit fields allow
// (any loop the player plays, up to 60000 ms), to the millisecond beyond.
frame_delay sixteenth_of(std::uint64_t loop_ms);

// Frames of one size as an animated PNG (APNG): the first is also the picture a viewer without
// animation shows, each replaces the one before, and after `plays` passes (0: for ever) the last
// stays. Every frame is encoded as our PNG encoder writes a still picture, its image data then
// carried in the animation's chunks.
result<std::vector<std::uint8_t>> encode_animated_png(std::span<const drawing::image> frames,
                                                      frame_delay delay, std::uint32_t plays);

}  // namespace lumo::tools
