/*
 * Turns a pose into paint on one frame. The constructor works out the body's radii and centre, and
 * the drawing steps place the parts from those values, the ground and the pose's offsets. Each
 * shape of the figure passes through one helper that applies the lean; marks do not. Nothing sorts
 * the parts: later paint covers earlier, so the order of calls is the depth order.
 */
#include "figure.hpp"

#include <algorithm>
#include <numbers>
#include <utility>

#include "marks.hpp"

namespace lumo::sample {
namespace {

constexpr rgba outline = hex(0x2f6e48);
constexpr rgba body_top = hex(0xe6f8e8);
constexpr rgba body_bottom = hex(0x7fcf96);
constexpr rgba belly = hex(0xfbfffa, 0.85f);
constexpr rgba limb = hex(0x6fbf88);
constexpr rgba leaf = hex(0x8fdc9c);
constexpr rgba ink = hex(0x22302a);
constexpr rgba glint = hex(0xffffff);
constexpr rgba cheek = hex(0xff9db3, 0.7f);
constexpr rgba tongue = hex(0xf07a8c);
constexpr float outline_width = 3;

constexpr vec2 ground_centre{128, 200};
constexpr vec2 rest_radii{64, 55};
constexpr float rest_bottom = 194;

// Places every part of one frame, back to front, leaning the whole figure as the pose asks.
class figure_painter {
 public:
  figure_painter(canvas& frame, const pose& p) : frame_(frame), pose_(p) {
    // Squash trades height for width, and the centre is then set from the new height so that the
    // underside stays at 194, before any body offset. With squash 0.05 the radii become 67.2 and
    // 52.25 and the centre drops from 139 to 141.75. The radii must come first.
    radii_ = {rest_radii.x * (1 + p.squash), rest_radii.y * (1 - p.squash)};
    centre_ = vec2{ground_centre.x, rest_bottom - radii_.y} + p.body_offset;
  }

  void draw() {
    draw_sprout();
    draw_feet();
    draw_arms();
    draw_body();
    draw_face();
    draw_hands();
    for (mark m : pose_.marks) {
      // The loop variable is a copy, so the pose stays untouched. Only the position turns with the
      // body; the mark itself is still drawn upright.
      if (m.on_figure) m.position = rotate_about(m.position, pose_.tilt_pivot, pose_.tilt);
      draw_mark(frame_, m);
    }
  }

 private:
  shape placed(shape s) const {
    return pose_.tilt == 0 ? s : rotated(std::move(s), pose_.tilt_pivot, pose_.tilt);
  }

  // A part with a dark rim: the rim is the same shape grown by the outline width.
  void outlined_ellipse(vec2 centre, vec2 radii, rgba fill, float angle = 0) {
    const vec2 rim{radii.x + outline_width, radii.y + outline_width};
    frame_.paint(placed(ellipse_shape(centre, rim, angle)), outline);
    frame_.paint(placed(ellipse_shape(centre, radii, angle)), fill);
  }

  void draw_sprout() {
    // The root sits 6 pixels below the top of the body, which is painted later and hides the
    // joint.
    const vec2 base = centre_ + vec2{0, -radii_.y + 6};
    const float sway = pose_.sprout_sway;
    const vec2 top = rotate_about(base + vec2{0, -26}, base, sway);
    // The middle turns by only 0.6 of the sway, so the stem curves instead of tilting stiffly.
    const vec2 bend = rotate_about(base + vec2{-3, -14}, base, sway * 0.6f);
    // A stroke's width counts both sides, so the rim adds twice the outline: 10 wide under 4
    // leaves 3 pixels showing on each side.
    frame_.paint(placed(stroke_shape({base, bend, top}, 4 + outline_width * 2)), outline);
    frame_.paint(placed(stroke_shape({base, bend, top}, 4)), limb);
    const float leaf_angle = sway - std::numbers::pi_v<float> / 5;
    const vec2 right_leaf = top + rotate_about(vec2{11, -2}, vec2{}, sway);
    const vec2 left_leaf = top + rotate_about(vec2{-8, 1}, vec2{}, sway);
    outlined_ellipse(right_leaf, {12, 6}, leaf, leaf_angle);
    // This works out as sway plus a fifth of pi, against sway minus a fifth of pi for the other
    // leaf: mirrored at rest, both turn the same way with the stem.
    outlined_ellipse(left_leaf, {8, 4.5f}, leaf, -leaf_angle + sway * 2);
  }

  // Short legs join each foot to the body, so a lifted or dangling foot stays attached.
  void draw_feet() {
    const float y = rest_bottom + 2;
    for (float side : {-1.0f, 1.0f}) {
      // Feet are placed from the ground and not from the body's centre, so a bobbing body leaves
      // them where they are while the hips move with it and the legs stretch.
      const vec2 foot =
          vec2{ground_centre.x + side * 27, y} + (side < 0 ? pose_.left_foot : pose_.right_foot);
      const vec2 hip = centre_ + vec2{side * 22, radii_.y * 0.6f};
      frame_.paint(placed(stroke_shape({hip, foot}, 9 + outline_width * 2)), outline);
      frame_.paint(placed(stroke_shape({hip, foot}, 9)), limb);
      outlined_ellipse(foot, {14, 8}, limb);
    }
  }

  void draw_body() {
    const vec2 top = centre_ - vec2{0, radii_.y};
    const float height = radii_.y * 2;
    const auto shade = [top, height](vec2 p) {
      // The weight runs from 0 at the top of the body to 1 at its underside; the clamp covers
      // points that fall just outside.
      return mix(body_top, body_bottom, std::clamp((p.y - top.y) / height, 0.0f, 1.0f));
    };
    const vec2 rim{radii_.x + outline_width, radii_.y + outline_width};
    frame_.paint(placed(ellipse_shape(centre_, rim)), outline);
    // The gradient runs in the figure's own upright frame, so undo the lean before shading.
    const float tilt = pose_.tilt;
    frame_.paint(placed(ellipse_shape(centre_, radii_)),
                 [&](vec2 p) { return shade(rotate_about(p, pose_.tilt_pivot, -tilt)); });
    // The belly follows the gaze at half the face's shift: a gaze of 7 moves the face 7 pixels and
    // the belly 3.5.
    frame_.paint(placed(ellipse_shape(centre_ + vec2{pose_.gaze * 0.5f, radii_.y * 0.42f},
                                      {radii_.x * 0.62f, radii_.y * 0.5f})),
                 belly);
    frame_.paint(placed(ellipse_shape(centre_ + vec2{-radii_.x * 0.45f, -radii_.y * 0.5f},
                                      {radii_.x * 0.2f, radii_.y * 0.12f}, -0.6f)),
                 hex(0xffffff, 0.8f));
  }

  void draw_face() {
    const vec2 face = centre_ + vec2{pose_.gaze, -2};
    for (float side : {-1.0f, 1.0f}) {
      draw_eye(face + vec2{side * 21, -6});
      frame_.paint(placed(ellipse_shape(face + vec2{side * 35, 9}, {9, 5.5f})), cheek);
    }
    draw_mouth(face + vec2{0, 9});
  }

  void draw_eye(vec2 at) {
    switch (pose_.eyes) {
      case eye_look::open: {
        const float open = 1 - pose_.blink;
        // A blink above 0.75 becomes a flat line, since a full blink would leave the ellipse no
        // height at all. A blink of 0.5 still draws an ellipse, with a vertical radius of 5.
        if (open < 0.25f) {
          frame_.paint(placed(stroke_shape({at + vec2{-7, 0}, at + vec2{7, 0}}, 3)), ink);
          return;
        }
        frame_.paint(placed(ellipse_shape(at, {7, 10 * open})), ink);
        frame_.paint(placed(ellipse_shape(at + vec2{2.5f, -4 * open}, {2.6f, 2.6f * open})), glint);
        return;
      }
      case eye_look::sleeping:
        frame_.paint(placed(stroke_shape({at + vec2{-8, -1}, at + vec2{-4, 3}, at + vec2{0, 4},
                                          at + vec2{4, 3}, at + vec2{8, -1}},
                                         3)),
                     ink);
        return;
      case eye_look::happy:
        frame_.paint(placed(stroke_shape({at + vec2{-8, 3}, at + vec2{-4, -2}, at + vec2{0, -3},
                                          at + vec2{4, -2}, at + vec2{8, 3}},
                                         3.2f)),
                     ink);
        return;
      case eye_look::surprised:
        frame_.paint(placed(ellipse_shape(at, {9, 11})), ink);
        frame_.paint(placed(ellipse_shape(at + vec2{3, -4}, {3.2f, 3.2f})), glint);
        frame_.paint(placed(ellipse_shape(at + vec2{-3, 4}, {1.6f, 1.6f})), glint);
        return;
    }
  }

  void draw_mouth(vec2 at) {
    switch (pose_.mouth) {
      case mouth_look::smile:
        frame_.paint(placed(stroke_shape({at + vec2{-6, -1}, at + vec2{-3, 2}, at + vec2{0, 3},
                                          at + vec2{3, 2}, at + vec2{6, -1}},
                                         2.6f)),
                     ink);
        return;
      case mouth_look::open_smile:
        frame_.paint(placed(intersected(ellipse_shape(at + vec2{0, -1}, {8, 8}),
                                        ellipse_shape(at + vec2{0, 9}, {20, 10}))),
                     ink);
        // Cutting the tongue to a circle one pixel smaller than the mouth's keeps a dark rim below
        // it.
        frame_.paint(placed(intersected(ellipse_shape(at + vec2{0, 6}, {5, 3.2f}),
                                        ellipse_shape(at + vec2{0, -1}, {7, 7}))),
                     tongue);
        return;
      case mouth_look::small_o:
        frame_.paint(placed(ellipse_shape(at + vec2{0, 2}, {4, 5})), ink);
        return;
    }
  }

  // Shared by arms and hands so that an arm ends under its hand. The resting place comes from the
  // current radii, so it moves outwards as the body widens; at rest the right hand is at 190,
  // 152.75.
  vec2 hand_position(float side) const {
    const vec2 offset = side < 0 ? pose_.left_hand : pose_.right_hand;
    return centre_ + vec2{side * (radii_.x - 2), radii_.y * 0.25f} + offset;
  }

  // Arms start inside the body, which then hides all but the part reaching out to a hand
  // held away from it.
  void draw_arms() {
    for (float side : {-1.0f, 1.0f}) {
      const vec2 shoulder = centre_ + vec2{side * (radii_.x - 14), radii_.y * 0.1f};
      const vec2 hand = hand_position(side);
      frame_.paint(placed(stroke_shape({shoulder, hand}, 8 + outline_width * 2)), outline);
      frame_.paint(placed(stroke_shape({shoulder, hand}, 8)), limb);
    }
  }

  void draw_hands() {
    for (float side : {-1.0f, 1.0f}) outlined_ellipse(hand_position(side), {9, 8}, limb);
  }

  // Both are borrowed, so the canvas and the pose must outlive the painter.
  canvas& frame_;
  const pose& pose_;
  vec2 centre_;
  vec2 radii_;
};

}  // namespace

void draw_figure(canvas& frame, const pose& p) { figure_painter(frame, p).draw(); }

}  // namespace lumo::sample
