#include "preview/frame_scale.hpp"

#include <algorithm>
#include <cmath>

#include "pack/pack_rules.hpp"

namespace lumo::tools {
namespace {

// How much of the source pixel [p, p + 1) lies in [from, to).
float overlap(int p, float from, float to) {
  return std::max(0.0f,
                  std::min(to, static_cast<float>(p + 1)) - std::max(from, static_cast<float>(p)));
}

}  // namespace

drawing::image scaled_frame(const drawing::image& sheet, int frame, int side) {
  const int row = static_cast<int>(pack::frames_per_row);
  const int cell = sheet.width / row;
  const int left = (frame % row) * cell;
  const int top = (frame / row) * cell;
  const float step = static_cast<float>(cell) / static_cast<float>(side);
  drawing::image scaled{side, side,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
  for (int y = 0; y < side; ++y) {
    const float y0 = y * step;
    const float y1 = y0 + step;
    for (int x = 0; x < side; ++x) {
      const float x0 = x * step;
      const float x1 = x0 + step;
      float sum[4] = {0, 0, 0, 0};
      const int y_end = std::min(cell, static_cast<int>(std::ceil(y1)));
      const int x_end = std::min(cell, static_cast<int>(std::ceil(x1)));
      for (int sy = static_cast<int>(y0); sy < y_end; ++sy) {
        for (int sx = static_cast<int>(x0); sx < x_end; ++sx) {
          const float weight = overlap(sx, x0, x1) * overlap(sy, y0, y1);
          const auto px = sheet.pixel(left + sx, top + sy);
          const float alpha = px[3] * weight;
          for (int c = 0; c < 3; ++c) sum[c] += px[c] * alpha;
          sum[3] += alpha;
        }
      }
      const float area = step * step;
      std::uint8_t* out = &scaled.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
      if (sum[3] <= 0) continue;
      for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(sum[c] / sum[3], 0.0f, 255.0f)));
      }
      out[3] = static_cast<std::uint8_t>(std::lround(std::clamp(sum[3] / area, 0.0f, 255.0f)));
    }
  }
  return scaled;
}

}  // namespace lumo::tools
