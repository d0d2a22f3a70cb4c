#pragma once

#include "drawing/image.hpp"

namespace lumo::tools {

// One frame of a sheet (counted from 0, left to right, top to bottom), scaled to side × side by
// averaging the sheet's pixels under each new one, weighted by their alpha.
drawing::image scaled_frame(const drawing::image& sheet, int frame, int side);

}  // namespace lumo::tools
