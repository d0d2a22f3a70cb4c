/*
 * Paints the small signs on or beside the figure. One entry point picks a shape by kind, and each
 * shape scales from the mark's size and multiplies its colours' alpha by the mark's opacity, so a
 * mark can fade while it drifts.
 */
#include "marks.hpp"

#include <utility>

namespace lumo::sample {
namespace {

constexpr rgba sleep_blue = hex(0x5a7fa8);
constexpr rgba note_green = hex(0x3f8a5a);
constexpr rgba drop_rim = hex(0x3b78a8);
constexpr rgba drop_blue = hex(0xbfe4ff);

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
  // With size 20 the head lies 4 left of and 7 below the position, and the stem ends 1.6 right of
  // and 11 above it.
  const vec2 head = m.position + vec2{-s * 0.2f, s * 0.35f};
  const vec2 stem_top = head + vec2{s * 0.28f, -s * 0.9f};
  const rgba color = faded(note_green, m.opacity);
  frame.paint(ellipse_shape(head, {s * 0.3f, s * 0.22f}, -0.4f), color);
  frame.paint(stroke_shape({head + vec2{s * 0.26f, -s * 0.05f}, stem_top}, s * 0.12f), color);
  frame.paint(stroke_shape({stem_top, stem_top + vec2{s * 0.3f, s * 0.2f}}, s * 0.14f), color);
}

// A teardrop: the upper half of the pointed lens where two circles overlap, on a disc as
// wide as the lens.
void draw_drop(canvas& frame, const mark& m) {
  const float half_width = m.size * 0.25f;
  const float spread = half_width * 1.8f;
  const vec2 centre = m.position + vec2{0, m.size * 0.2f};
  // A circle this large, touching the centre from above, acts as a nearly straight cut that keeps
  // the upper part of the lens.
  constexpr float far = 1000;
  for (const auto& [color, grow] : {std::pair{drop_rim, 2.0f}, std::pair{drop_blue, 0.0f}}) {
    // Radius less spread is the lens's half width, which must equal the disc's radius for the two
    // to join without a step: size 24 gives 16.8 - 10.8 = 6 for the fill and 18.8 - 10.8 = 8 for
    // the rim.
    const float big = spread + half_width + grow;
    const rgba c = faded(color, m.opacity);
    const shape lens = intersected(ellipse_shape(centre - vec2{spread, 0}, {big, big}),
                                   ellipse_shape(centre + vec2{spread, 0}, {big, big}));
    frame.paint(intersected(lens, ellipse_shape(centre - vec2{0, far}, {far, far})), c);
    frame.paint(ellipse_shape(centre, {half_width + grow, half_width + grow}), c);
  }
}

}  // namespace

void draw_mark(canvas& frame, const mark& m) {
  switch (m.kind) {
    case mark_kind::letter_z:
      draw_z(frame, m);
      return;
    case mark_kind::note:
      draw_note(frame, m);
      return;
    case mark_kind::sweat_drop:
      draw_drop(frame, m);
      return;
  }
}

}  // namespace lumo::sample
