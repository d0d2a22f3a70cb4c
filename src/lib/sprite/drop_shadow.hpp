#pragma once

#include <cstdint>
#include <vector>

namespace lumo::sprite {

// A drop shadow that follows the opaque pixels of what casts it; lengths in logical pixels.
struct shadow_style {
  double offset_y = 0;
  // The standard deviation of the Gaussian blur, as the style sheet's drop-shadow takes it.
  double blur = 0;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  double opacity = 0;
};

inline constexpr shadow_style normal_shadow{8, 10, 11, 22, 15, 0.20};
// The sleeping sheet's shadow is softer and darker.
inline constexpr shadow_style sleeping_shadow{8, 12, 11, 22, 15, 0.24};

// Room left around a frame for its shadow, logical pixels at the pet's natural size: the offset
// plus three deviations of the softer blur, where the Gaussian has faded out.
inline constexpr int shadow_margin = 48;

// That room in pixels, where one of the style's logical pixels covers `scale` pixels.
int shadow_margin_pixels(double scale);

// Pixels as cairo keeps them: 32-bit native-endian ARGB, colour premultiplied by alpha, rows of
// `width` pixels with nothing between them.
struct argb_image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The frame over its shadow on a canvas that adds `shadow_margin_pixels(scale)` on every side, the
// style's lengths taken `scale` times: the window's scale factor times the pet's size, so that
// a larger pet casts a shadow as much larger. The blur is the three box blurs that approximate
// a Gaussian, as web renderers draw this filter.
argb_image bake_drop_shadow(const argb_image& frame, const shadow_style& style, double scale);

}  // namespace lumo::sprite
