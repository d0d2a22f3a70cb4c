#include "marks.hpp"

namespace lumo::sample {
namespace {

constexpr rgba sleep_blue = hex(0x5a7fa8);
constexpr rgba note_green = hex(0x3f8a5a);

rgba faded(rgba color, float opacity) {
  color.a *= opacity;
  return color;
}

void draw_z(canvas& frame, const mark& m) {
  const float h = m.size / 2;
  const vec2 c = m.position;
  frame.paint(stroke_shape({c + vec2{-h, -h}, c + vec2{h, -h}, c + vec2{-h, h}, c + vec2{h, h}},
                           m.size / 5),
              faded(sleep_blue, m.opacity));
}

void draw_note(canvas& frame, const mark& m) {
  const float s = m.size;
  const vec2 head = m.position + vec2{-s * 0.2f, s * 0.35f};
  const vec2 stem_top = head + vec2{s * 0.28f, -s * 0.9f};
  const rgba color = faded(note_green, m.opacity);
  frame.paint(ellipse_shape(head, {s * 0.3f, s * 0.22f}, -0.4f), color);
  frame.paint(stroke_shape({head + vec2{s * 0.26f, -s * 0.05f}, stem_top}, s * 0.12f), color);
  frame.paint(stroke_shape({stem_top, stem_top + vec2{s * 0.3f, s * 0.2f}}, s * 0.14f), color);
}

}  // namespace

void draw_mark(canvas& frame, const mark& m) {
  if (m.kind == mark_kind::letter_z) {
    draw_z(frame, m);
  } else {
    draw_note(frame, m);
  }
}

}  // namespace lumo::sample
