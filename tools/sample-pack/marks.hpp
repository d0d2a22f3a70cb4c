#pragma once

#include "drawing_kit.hpp"
#include "pose.hpp"

namespace lumo::sample {

// Draws a floating "z" or music note centred on the mark's position.
void draw_mark(canvas& frame, const mark& m);

}  // namespace lumo::sample
