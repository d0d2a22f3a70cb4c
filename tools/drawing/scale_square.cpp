/*
 * Resizes a square picture by averaging areas. Each output pixel maps back to a square of the
 * source, and overlap gives the share of a source row or column inside it. Colours are summed
 * multiplied by alpha and divided by the summed alpha at the end.
 */
#include "drawing/scale_square.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace lumo::drawing {
namespace {

// How much of source cell `cell` lies inside the output span [from, to), in source units.
double overlap(int cell, double from, double to) {
  // Cell 1 against the span 1.5 to 3 gives 0.5, and a cell outside the span gives 0.
  return std::max(0.0, std::min(to, cell + 1.0) - std::max(from, static_cast<double>(cell)));
}

std::uint8_t to_byte(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

image scale_square(std::span<const std::uint8_t> rgba, int source_side, int side) {
  image out{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
  const double step = static_cast<double>(source_side) / side;
  for (int y = 0; y < side; ++y) {
    const double top = y * step;
    const double bottom = top + step;
    for (int x = 0; x < side; ++x) {
      const double left = x * step;
      const double right = left + step;
      std::array<double, 4> sum{};  // premultiplied red, green, blue, then alpha
      // Rounding in top + step can lift the ceiling past the last row, so the end is capped at
      // source_side.
      for (int sy = static_cast<int>(top);
           sy < std::min(source_side, static_cast<int>(std::ceil(bottom))); ++sy) {
        for (int sx = static_cast<int>(left);
             sx < std::min(source_side, static_cast<int>(std::ceil(right))); ++sx) {
          const double weight = overlap(sy, top, bottom) * overlap(sx, left, right);
          const std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(sy) * source_side + sx) * 4];
          const double alpha = pixel[3] * weight;
          for (int c = 0; c < 3; ++c) sum[c] += pixel[c] * alpha;
          sum[3] += alpha;
        }
      }
      std::uint8_t* target = &out.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
      const double area = step * step;
      // A fully transparent area has no alpha to divide by and becomes black. With a step of 2,
      // two opaque and two clear pixels give alpha 510 / 4, rounded to 128.
      for (int c = 0; c < 3; ++c) target[c] = sum[3] > 0 ? to_byte(sum[c] / sum[3]) : 0;
      target[3] = to_byte(sum[3] / area);
    }
  }
  return out;
}

}  // namespace lumo::drawing
