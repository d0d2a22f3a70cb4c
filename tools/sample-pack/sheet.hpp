#pragma once

#include "drawing_kit.hpp"
#include "pack/pack_rules.hpp"
#include "pose.hpp"

namespace lumo::sample {

// Side of a whole sprite sheet in pixels: 4 frames of 256.
inline constexpr int sheet_size = static_cast<int>(pack::sheet_side);

using pose_for_frame = pose (*)(int frame);

// Draws the 16 frames of an animation into one sheet: frame k at column k mod 4, row k div 4.
image render_sheet(pose_for_frame pose_at);

}  // namespace lumo::sample
