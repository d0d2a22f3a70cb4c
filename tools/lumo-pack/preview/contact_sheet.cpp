#include "preview/contact_sheet.hpp"

#include "drawing/canvas.hpp"
#include "drawing/digits.hpp"
#include "pack/pack_rules.hpp"
#include "preview/frame_scale.hpp"

namespace lumo::tools {
namespace {

using drawing::box;
using drawing::rgba;
using drawing::vec2;

constexpr int margin = 16;
constexpr int gap = 12;
constexpr int label = 18;
constexpr float number_height = 11;
constexpr int row = static_cast<int>(pack::frames_per_row);
constexpr int frames = row * row;
constexpr int checker_square = 8;

constexpr int panel_width = 2 * margin + row * shown_frame_side + (row - 1) * gap;
constexpr int panel_height = 2 * margin + row * (label + shown_frame_side) + (row - 1) * gap;

// The mark of the pet's box stands out on all three backgrounds.
constexpr rgba box_mark = drawing::hex(0xe0457b);

struct background_style {
  rgba base;
  rgba other;
  rgba ink;
};

constexpr std::array<background_style, 3> styles = {{
    {drawing::hex(0xf3f4f6), drawing::hex(0xf3f4f6), drawing::hex(0x30343b)},
    {drawing::hex(0x1e2227), drawing::hex(0x1e2227), drawing::hex(0xd8dce2)},
    {drawing::hex(0xffffff), drawing::hex(0xc8c8c8), drawing::hex(0x30343b)},
}};

void paint_background(drawing::canvas& sheet, int background) {
  const background_style& style = styles[static_cast<std::size_t>(background)];
  const float left = static_cast<float>(background * panel_width);
  const box area{left, 0, left + panel_width, panel_height};
  sheet.paint(drawing::rectangle_shape(area), [&](vec2 p) {
    const int column = static_cast<int>(p.x - left) / checker_square;
    const int line = static_cast<int>(p.y) / checker_square;
    return (column + line) % 2 == 0 ? style.base : style.other;
  });
}

// A line one pixel wide just outside the box, so no pixel of the frame is covered.
void mark_box(drawing::canvas& sheet, float x, float y) {
  const float side = shown_frame_side;
  for (const box& edge :
       {box{x - 1, y - 1, x + side + 1, y}, box{x - 1, y + side, x + side + 1, y + side + 1},
        box{x - 1, y, x, y + side}, box{x + side, y, x + side + 1, y + side}}) {
    sheet.paint(drawing::rectangle_shape(edge), box_mark);
  }
}

void paint_frame(drawing::canvas& sheet, const drawing::image& frame, float x, float y) {
  const box area{x, y, x + shown_frame_side, y + shown_frame_side};
  sheet.paint(drawing::rectangle_shape(area), [&](vec2 p) {
    const auto px = frame.pixel(static_cast<int>(p.x - x), static_cast<int>(p.y - y));
    return rgba{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
  });
}

}  // namespace

int contact_sheet_width() { return panel_width * static_cast<int>(contact_backgrounds.size()); }
int contact_sheet_height() { return panel_height; }

std::pair<int, int> frame_origin(int background, int frame) {
  return {background * panel_width + margin + (frame % row) * (shown_frame_side + gap),
          margin + (frame / row) * (label + shown_frame_side + gap) + label};
}

drawing::image contact_sheet(const drawing::image& sheet) {
  drawing::canvas contact(contact_sheet_width(), contact_sheet_height());
  std::vector<drawing::image> shown;
  for (int frame = 0; frame < frames; ++frame) {
    shown.push_back(scaled_frame(sheet, frame, shown_frame_side));
  }
  for (int background = 0; background < static_cast<int>(styles.size()); ++background) {
    paint_background(contact, background);
    for (int frame = 0; frame < frames; ++frame) {
      const auto [x, y] = frame_origin(background, frame);
      const auto left = static_cast<float>(x);
      const auto top = static_cast<float>(y);
      drawing::paint_number(contact, static_cast<unsigned>(frame + 1), {left, top - label + 3},
                            number_height, styles[static_cast<std::size_t>(background)].ink);
      mark_box(contact, left, top);
      paint_frame(contact, shown[static_cast<std::size_t>(frame)], left, top);
    }
  }
  return contact.to_image();
}

}  // namespace lumo::tools
