#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumo::drawing {

// Pixels in rows top to bottom, 4 bytes each (red, green, blue, straight alpha).
struct image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  std::array<std::uint8_t, 4> pixel(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
  }
};

}  // namespace lumo::drawing
