#pragma once

#include "drawing_kit.hpp"
#include "pose.hpp"

namespace lumo::sample {

// Side of one animation frame in pixels.
inline constexpr int frame_size = 256;

// Draws Lumo, a round green-and-white blob with a sprout on its head, in the given pose onto
// a frame-sized canvas.
void draw_figure(canvas& frame, const pose& p);

}  // namespace lumo::sample
