#pragma once

#include "pack/pack_rules.hpp"
#include "pose.hpp"

namespace lumo::sample {

inline constexpr int frames_per_sheet = static_cast<int>(pack::frames_per_sheet);

// The pose of each frame (0 to 15) of each animation. Loops end where they begin, so frame 15
// leads smoothly back to frame 0.
pose idle_pose(int frame);
pose walking_pose(int frame);
pose sleeping_pose(int frame);
pose dragging_pose(int frame);
pose wave_pose(int frame);
pose dance_pose(int frame);

}  // namespace lumo::sample
