#pragma once

#include <vector>

#include "drawing/image.hpp"
#include "sprite/drop_shadow.hpp"

namespace lumo::tools {

// The side of the canvas each played frame is drawn on, in logical pixels: the pet's box and the
// room its shadow may reach on every side.
int played_canvas_side();

// The 16 frames of a decoded sheet as the pet draws them, `scale` pixels to a logical pixel: each
// frame scaled into the pet's box, over its drop shadow, the box in the middle of a canvas of
// played_canvas_side() × scale pixels, in cairo's premultiplied pixels.
std::vector<sprite::argb_image> played_frames(const drawing::image& sheet,
                                              const sprite::shadow_style& shadow, int scale);

}  // namespace lumo::tools
