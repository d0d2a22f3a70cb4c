#include "sprite/drop_shadow.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumo::sprite {
namespace {

// One pass of a moving average down every column at once: each output is the mean of the
// `size` inputs from `row - left` on, values outside the image counting as zero. Each column keeps
// its own running sum, added to in the same order as a pass down that column alone would, so
// the result is the same; going row by row lets the columns' sums advance side by side instead
// of one long chain of dependent additions per column. The rows still to leave the window were
// overwritten already, so the last `left + 1` of them are kept as they came in.
void box_pass_down(std::vector<float>& values, int width, int height, int size, int left,
                   std::vector<float>& kept, std::vector<double>& sums) {
  const auto row = [width](float* image, int y) {
    return image + static_cast<std::size_t>(y) * width;
  };
  const int kept_rows = left + 1;
  kept.resize(static_cast<std::size_t>(kept_rows) * width);
  sums.assign(static_cast<std::size_t>(width), 0.0);
  // Output row y is the mean of input rows y - left to y + right; before row 0 the window holds
  // the rows up to right - 1.
  const int right = size - left - 1;
  for (int y = 0; y < std::min(right, height); ++y) {
    const float* entering = row(values.data(), y);
    for (int x = 0; x < width; ++x) sums[x] += entering[x];
  }
  for (int y = 0; y < height; ++y) {
    const int enter = y + right;
    const int leave = y - left - 1;
    if (enter < height) {
      const float* entering = row(values.data(), enter);
      for (int x = 0; x < width; ++x) sums[x] += entering[x];
    }
    // Row `leave` and row y take the same place among the kept rows.
    float* slot = row(kept.data(), y % kept_rows);
    if (leave >= 0) {
      for (int x = 0; x < width; ++x) sums[x] -= slot[x];
    }
    float* out = row(values.data(), y);
    std::copy(out, out + width, slot);
    for (int x = 0; x < width; ++x) out[x] = static_cast<float>(sums[x] / size);
  }
}

// In square tiles, so that both sides are read and written a few cache lines at a time.
void transpose(const std::vector<float>& values, int width, int height, std::vector<float>& out) {
  constexpr int tile = 32;
  out.resize(values.size());
  for (int top = 0; top < height; top += tile) {
    for (int left = 0; left < width; left += tile) {
      for (int y = top; y < std::min(top + tile, height); ++y) {
        for (int x = left; x < std::min(left + tile, width); ++x) {
          out[static_cast<std::size_t>(x) * height + y] =
              values[static_cast<std::size_t>(y) * width + x];
        }
      }
    }
  }
}

// Three box blurs down each column, with the sizes the Gaussian of deviation `sigma` asks for.
void blur_columns(std::vector<float>& values, int width, int height, double sigma) {
  const int size =
      static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5));
  if (size < 2) return;
  std::vector<float> kept;
  std::vector<double> sums;
  if (size % 2 == 1) {
    for (int pass = 0; pass < 3; ++pass) {
      box_pass_down(values, width, height, size, size / 2, kept, sums);
    }
  } else {
    box_pass_down(values, width, height, size, size / 2, kept, sums);
    box_pass_down(values, width, height, size, size / 2 - 1, kept, sums);
    box_pass_down(values, width, height, size + 1, size / 2, kept, sums);
  }
}

// The blur along rows is the blur down the columns of the transposed image.
void blur_rows(std::vector<float>& values, int width, int height, double sigma) {
  std::vector<float> turned;
  transpose(values, width, height, turned);
  blur_columns(turned, height, width, sigma);
  transpose(turned, height, width, values);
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
  blur_rows(alpha, canvas.width, canvas.height, style.blur * scale);
  blur_columns(alpha, canvas.width, canvas.height, style.blur * scale);

  auto byte = [](double value) {
    return static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L));
  };
  for (int y = 0; y < canvas.height; ++y) {
    const int fy = y - margin;
    for (int x = 0; x < canvas.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * canvas.width + x;
      const int fx = x - margin;
      const bool on_frame = fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height;
      const std::uint32_t pixel =
          on_frame ? frame.pixels[static_cast<std::size_t>(fy) * frame.width + fx] : 0;
      // An opaque pixel hides the shadow under it, and where there is neither pixel nor shadow
      // the canvas stays clear: most of a frame is one or the other, and needs no blending.
      if (channel(pixel, 24) == 0xFF) {
        canvas.pixels[at] = pixel;
        continue;
      }
      if (pixel == 0 && alpha[at] <= 0.0f) continue;
      const double shade = std::clamp(static_cast<double>(alpha[at]), 0.0, 1.0) * style.opacity;
      const double behind = 1.0 - channel(pixel, 24) / 255.0;
      const double a = channel(pixel, 24) + shade * 255 * behind;
      const double r = channel(pixel, 16) + style.red * shade * behind;
      const double g = channel(pixel, 8) + style.green * shade * behind;
      const double b = channel(pixel, 0) + style.blue * shade * behind;
      canvas.pixels[at] = byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
    }
  }
  return canvas;
}

}  // namespace lumo::sprite
