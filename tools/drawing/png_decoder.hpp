#pragma once

#include <cstdint>
#include <span>

#include "drawing/image.hpp"
#include "result.hpp"

namespace lumo::drawing {

// The picture of a PNG file as 8-bit straight RGBA, whatever its own colour type and depth. A
// failure carries libpng's description of what is wrong with the file.
result<image> decode_png(std::span<const std::uint8_t> file);

}  // namespace lumo::drawing
