/*
 * Paints shapes with soft edges onto a floating-point picture and turns the result into bytes.
 * Both paint overloads end in one pixel loop, which asks the shape for its distance at each pixel
 * centre and blends the colour over what is there, so later calls cover earlier ones. The buffer
 * holds colour already multiplied by alpha, and to_rgba8 divides it out again.
 */
#include "drawing/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace lumo::drawing {

canvas::canvas(int width, int height)
    : width_(width),
      height_(height),
      premultiplied_(static_cast<std::size_t>(width) * height * 4) {}

void canvas::paint(const shape& region, rgba color) {
  paint(region, [color](vec2) { return color; });
}

void canvas::paint(const shape& region, const std::function<rgba(vec2)>& color_at) {
  // Clipping to the canvas lets shapes hang over its edges, and a box whose min is not below its
  // max paints nothing.
  const int x0 = std::max(0, static_cast<int>(std::floor(region.bounds.min_x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(region.bounds.min_y)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(region.bounds.max_x)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(region.bounds.max_y)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const vec2 centre{x + 0.5f, y + 0.5f};
      // A pixel is covered in proportion to how far the edge runs past its centre.
      const float coverage = std::clamp(0.5f - region.distance(centre), 0.0f, 1.0f);
      if (coverage == 0) continue;
      const rgba c = color_at(centre);
      // A distance of 0.25 gives coverage 0.25, so a colour with alpha 0.8 is blended at 0.2.
      const float alpha = c.a * coverage;
      float* px = &premultiplied_[(static_cast<std::size_t>(y) * width_ + x) * 4];
      px[0] = c.r * alpha + px[0] * (1 - alpha);
      px[1] = c.g * alpha + px[1] * (1 - alpha);
      px[2] = c.b * alpha + px[2] * (1 - alpha);
      px[3] = alpha + px[3] * (1 - alpha);
    }
  }
}

std::vector<std::uint8_t> canvas::to_rgba8() const {
  std::vector<std::uint8_t> bytes(premultiplied_.size());
  const auto to_byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (std::size_t i = 0; i < premultiplied_.size(); i += 4) {
    const float a = premultiplied_[i + 3];
    const std::uint8_t alpha = to_byte(a);
    // Fully transparent pixels keep black colour so the PNG compresses well.
    if (alpha == 0) continue;
    // The check above also rules out dividing by zero. A stored red of 0.25 at alpha 0.5 becomes
    // 0.5, which is byte 128.
    for (int c = 0; c < 3; ++c) bytes[i + c] = to_byte(premultiplied_[i + c] / a);
    bytes[i + 3] = alpha;
  }
  return bytes;
}

}  // namespace lumo::drawing
