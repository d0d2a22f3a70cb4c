#pragma once

#include <numbers>

#include "animations.hpp"

namespace lumo::sample {

// The angle of a frame on a cycle that runs once per sheet, so the last frame meets the first.
inline float loop_phase(int frame) {
  return 2 * std::numbers::pi_v<float> * static_cast<float>(frame) / frames_per_sheet;
}

}  // namespace lumo::sample
