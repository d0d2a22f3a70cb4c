/*
 * Paints a sheet of numbered guide cells, each with a placeholder figure to draw over. One canvas
 * serves the whole sheet, and each helper takes a cell's top left corner and adds its own offsets,
 * so cells differ only in corner, frame number and bob.
 */
#include "starter/template_sheet.hpp"

#include <cmath>
#include <numbers>

#include "drawing/canvas.hpp"
#include "drawing/digits.hpp"
#include "pack/pack_rules.hpp"

namespace lumo::tools {
namespace {

using drawing::box;
using drawing::vec2;

constexpr float cell = static_cast<float>(pack::frame_side);
constexpr int row = static_cast<int>(pack::frames_per_row);
constexpr float outline = 2;
constexpr drawing::rgba guide = drawing::hex(0x8a94a6);
constexpr drawing::rgba ground = drawing::hex(0x4a9d6b);
constexpr drawing::rgba eye = drawing::hex(0x22302a);

// Just inside the cell, so that the cell's own edge stays clear: art on it is cut off by the pet,
// and check warns of it.
void paint_outline(drawing::canvas& sheet, float x, float y) {
  // With a 256-pixel cell and an inset of 4, the strips fill 4 to 6 and 250 to 252: the thickness
  // grows inwards from the inset.
  const float near = outline_inset;
  const float far = cell - outline_inset;
  for (const box& edge : {box{x + near, y + near, x + far, y + near + outline},
                          box{x + near, y + far - outline, x + far, y + far},
                          box{x + near, y + near, x + near + outline, y + far},
                          box{x + far - outline, y + near, x + far, y + far}}) {
    sheet.paint(drawing::rectangle_shape(edge), guide);
  }
}

void paint_ground(drawing::canvas& sheet, float x, float y) {
  const float centre = x + cell / 2;
  sheet.paint(
      drawing::capsule_shape({x + 48, y + standing_line}, {x + cell - 48, y + standing_line}, 1.5f),
      ground);
  sheet.paint(drawing::capsule_shape({centre, y + standing_line - 10},
                                     {centre, y + standing_line + 10}, 1.5f),
              ground);
}

void paint_figure(drawing::canvas& sheet, float x, float y, int frame, drawing::rgba colour,
                  bool facing_right) {
  const float bob = 6 * std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(frame) / 16);
  const vec2 radii{44, 52};
  // y grows downwards, so the rise is subtracted. Clamping the sine at 0 lifts the figure in the
  // first half of the cycle and leaves it on the line in the second: frame 4 puts the centre at
  // 200 - 52 - 6 = 142, frame 12 at 148.
  const vec2 centre{x + cell / 2, y + standing_line - radii.y - std::max(0.0f, bob)};
  sheet.paint(drawing::ellipse_shape(centre, radii), colour);
  const float look = facing_right ? 14 : 0;
  for (const float side : {-1.0f, 1.0f}) {
    sheet.paint(drawing::ellipse_shape(centre + vec2{side * 15 + look, -12}, {5, 7}), eye);
  }
}

}  // namespace

drawing::image template_sheet(drawing::rgba figure, bool facing_right) {
  drawing::canvas sheet(static_cast<int>(pack::sheet_side), static_cast<int>(pack::sheet_side));
  for (int frame = 0; frame < row * row; ++frame) {
    // Frame 5 lands in column 1, row 1, and carries the number 6.
    const float x = static_cast<float>(frame % row) * cell;
    const float y = static_cast<float>(frame / row) * cell;
    // The figure comes first so that the guides stay visible over it.
    paint_figure(sheet, x, y, frame, figure, facing_right);
    paint_ground(sheet, x, y);
    paint_outline(sheet, x, y);
    drawing::paint_number(sheet, static_cast<unsigned>(frame + 1), {x + 10, y + 10}, 28, guide);
  }
  return sheet.to_image();
}

}  // namespace lumo::tools
