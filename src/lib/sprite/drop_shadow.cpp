#include "sprite/drop_shadow.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumo::sprite {
namespace {

// One pass of a moving average over `count` values `step` apart: each output is the mean of the
// `size` inputs from `position - left` on, values outside the line counting as zero.
void box_pass(float* line, int count, int step, int size, int left, std::vector<float>& scratch) {
  scratch.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) scratch[i] = line[i * step];
  // Output i is the mean of inputs i - left to i + right; before output 0 the window holds the
  // inputs up to right - 1.
  const int right = size - left - 1;
  double sum = 0;
  for (int i = 0; i < std::min(right, count); ++i) sum += scratch[i];
  for (int i = 0; i < count; ++i) {
    const int enter = i + right;
    const int leave = i - left - 1;
    if (enter < count) sum += scratch[enter];
    if (leave >= 0) sum -= scratch[leave];
    line[i * step] = static_cast<float>(sum / size);
  }
}

// Three box blurs along each line, with the sizes the Gaussian of deviation `sigma` asks for.
void blur_lines(std::vector<float>& values, int width, int height, bool horizontal, double sigma) {
  const int size =
      static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5));
  if (size < 2) return;
  const int lines = horizontal ? height : width;
  const int count = horizontal ? width : height;
  const int step = horizontal ? 1 : width;
  std::vector<float> scratch;
  for (int line = 0; line < lines; ++line) {
    float* first = values.data() + (horizontal ? line * width : line);
    if (size % 2 == 1) {
      for (int pass = 0; pass < 3; ++pass) box_pass(first, count, step, size, size / 2, scratch);
    } else {
      box_pass(first, count, step, size, size / 2, scratch);
      box_pass(first, count, step, size, size / 2 - 1, scratch);
      box_pass(first, count, step, size + 1, size / 2, scratch);
    }
  }
}

std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

}  // namespace

int shadow_margin_pixels(double scale) {
  return static_cast<int>(std::lround(shadow_margin * scale));
}

argb_image bake_drop_shadow(const argb_image& frame, const shadow_style& style, double scale) {
  const int margin = shadow_margin_pixels(scale);
  argb_image canvas{frame.width + 2 * margin, frame.height + 2 * margin, {}};
  canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height, 0);

  const int offset = static_cast<int>(std::lround(style.offset_y * scale));
  std::vector<float> alpha(canvas.pixels.size(), 0.0f);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t pixel = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
      alpha[static_cast<std::size_t>(y + margin + offset) * canvas.width + x + margin] =
          static_cast<float>(channel(pixel, 24)) / 255.0f;
    }
  }
  blur_lines(alpha, canvas.width, canvas.height, true, style.blur * scale);
  blur_lines(alpha, canvas.width, canvas.height, false, style.blur * scale);

  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * canvas.width + x;
      const double shade = std::clamp(static_cast<double>(alpha[at]), 0.0, 1.0) * style.opacity;
      double a = shade * 255;
      double r = style.red * shade;
      double g = style.green * shade;
      double b = style.blue * shade;
      const int fx = x - margin;
      const int fy = y - margin;
      if (fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height) {
        const std::uint32_t pixel = frame.pixels[static_cast<std::size_t>(fy) * frame.width + fx];
        const double behind = 1.0 - channel(pixel, 24) / 255.0;
        a = channel(pixel, 24) + a * behind;
        r = channel(pixel, 16) + r * behind;
        g = channel(pixel, 8) + g * behind;
        b = channel(pixel, 0) + b * behind;
      }
      auto byte = [](double value) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L));
      };
      canvas.pixels[at] = byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
    }
  }
  return canvas;
}

}  // namespace lumo::sprite
