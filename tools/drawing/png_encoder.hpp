#pragma once

#include <cstdint>
#include <vector>

#include "drawing/image.hpp"
#include "result.hpp"

namespace lumo::drawing {

// The image as an 8-bit RGBA PNG file.
result<std::vector<std::uint8_t>> encode_png(const image& picture);

}  // namespace lumo::drawing
