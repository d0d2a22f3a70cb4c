#pragma once

#include <vector>

#include "drawing/image.hpp"

namespace lumo::tools {

// Frames, numbered from 1, with large areas the desktop shows through, and the largest share of
// one frame they take, in percent.
struct translucent_areas {
  std::vector<int> frames;
  int largest_percent = 0;
};

// Looks at a whole sheet for areas that are neither clear nor close to opaque. Antialiased edges
// are translucent too, but only as thin seams: an area counts only where every pixel of an 8 × 8
// block is translucent, and a frame only once such blocks cover a twentieth of it.
translucent_areas find_translucent_areas(const drawing::image& sheet);

}  // namespace lumo::tools
