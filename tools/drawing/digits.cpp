/*
 * Draws whole numbers as seven-segment figures made of round-ended strokes. paint_number splits
 * the number into decimal digits and steps to the right after each, and paint_figure paints the
 * lit segments of one digit.
 */
#include "drawing/digits.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace lumo::drawing {
namespace {

// These are fractions of the figure height: at height 100 a figure is 55 wide, its pen is 14, and
// the next figure starts 80 further on.
constexpr float figure_width = 0.55f;
constexpr float figure_gap = 0.25f;
constexpr float stroke = 0.14f;

// Segments a to g (top, upper right, lower right, bottom, lower left, upper left, middle), one
// bit each, for the figures 0 to 9.
constexpr std::array<std::uint8_t, 10> lit = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                              0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void paint_figure(canvas& picture, int figure, vec2 at, float height, rgba color) {
  const float pen = height * stroke;
  const float half = pen / 2;
  const float w = height * figure_width;
  // Centre lines are set in by half the pen so that the strokes stay inside the box.
  const vec2 top_left = at + vec2{half, half};
  const vec2 top_right = at + vec2{w - half, half};
  const vec2 middle_left = at + vec2{half, height / 2};
  const vec2 middle_right = at + vec2{w - half, height / 2};
  const vec2 bottom_left = at + vec2{half, height - half};
  const vec2 bottom_right = at + vec2{w - half, height - half};
  const std::array<std::array<vec2, 2>, 7> segments = {{
      {top_left, top_right},
      {top_right, middle_right},
      {middle_right, bottom_right},
      {bottom_left, bottom_right},
      {middle_left, bottom_left},
      {top_left, middle_left},
      {middle_left, middle_right},
  }};
  for (std::size_t s = 0; s < segments.size(); ++s) {
    // Bit s belongs to segments[s], so that list must keep the order of the masks. Figure 1 is
    // 0x06, bits 1 and 2, the two right-hand segments.
    if (lit[static_cast<std::size_t>(figure)] & (1u << s)) {
      picture.paint(capsule_shape(segments[s][0], segments[s][1], half), color);
    }
  }
}

}  // namespace

void paint_number(canvas& picture, unsigned number, vec2 at, float height, rgba color) {
  for (const char figure : std::to_string(number)) {
    paint_figure(picture, figure - '0', at, height, color);
    at.x += height * (figure_width + figure_gap);
  }
}

}  // namespace lumo::drawing
