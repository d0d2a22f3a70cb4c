#pragma once

#include "drawing/canvas.hpp"

namespace lumo::drawing {

// Paints the number in seven-segment figures, the top left corner of their box at `at`: legible
// at any size without a font.
void paint_number(canvas& picture, unsigned number, vec2 at, float height, rgba color);

}  // namespace lumo::drawing
