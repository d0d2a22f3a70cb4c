#include <algorithm>
#include <cmath>
#include <numbers>

#include "animations.hpp"
#include "loop_phase.hpp"

namespace lumo::sample {

pose idle_pose(int frame) {
  const float a = loop_phase(frame);
  pose p;
  p.squash = 0.045f * std::sin(a);
  p.sprout_sway = 0.14f * std::sin(a + 0.8f);
  p.left_hand = {0, -2 * std::sin(a)};
  p.right_hand = {0, -2 * std::sin(a)};
  // One quick blink late in the breath.
  if (frame == 11) p.blink = 1;
  if (frame == 10 || frame == 12) p.blink = 0.5f;
  return p;
}

pose walking_pose(int frame) {
  const float a = loop_phase(frame);
  pose p;
  p.gaze = 7;
  p.tilt = 0.07f + 0.03f * std::sin(2 * a);
  // Two steps a cycle: each foot swings forward lifted and back on the ground.
  p.left_foot = {13 * std::sin(a), -9 * std::max(0.0f, std::cos(a))};
  p.right_foot = {-13 * std::sin(a), -9 * std::max(0.0f, -std::cos(a))};
  p.body_offset = {0, -6 * std::abs(std::cos(a))};
  p.squash = 0.04f * (0.5f - std::abs(std::cos(a)));
  p.left_hand = {-5 * std::sin(a), 0};
  p.right_hand = {5 * std::sin(a), 0};
  p.sprout_sway = -0.2f - 0.1f * std::cos(2 * a);
  return p;
}

pose sleeping_pose(int frame) {
  const float a = loop_phase(frame);
  pose p;
  p.eyes = eye_look::sleeping;
  p.mouth = mouth_look::small_o;
  p.squash = 0.09f + 0.04f * std::sin(a);
  p.tilt = -0.05f;
  p.sprout_sway = -0.55f + 0.08f * std::sin(a);
  p.left_hand = {2, 4};
  p.right_hand = {-2, 4};
  // Three letters rise from the head, each a third of a cycle behind the one before.
  for (int i = 0; i < 3; ++i) {
    const float u = std::fmod(static_cast<float>(frame) / frames_per_sheet + i / 3.0f, 1.0f);
    p.marks.push_back({mark_kind::letter_z,
                       {172 + 18 * u + 4 * std::sin(6 * u), 108 - 78 * u},
                       9 + 10 * u,
                       std::sin(std::numbers::pi_v<float> * u)});
  }
  return p;
}

pose dragging_pose(int frame) {
  const float a = loop_phase(frame);
  pose p;
  p.eyes = eye_look::surprised;
  p.mouth = mouth_look::small_o;
  p.squash = -0.13f + 0.03f * std::sin(2 * a);
  p.body_offset = {0, -10};
  // Held from above: the body swings about its top while the feet dangle behind.
  p.tilt_pivot = {128, 70};
  p.tilt = 0.09f * std::sin(a);
  p.left_foot = {4 + 4 * std::sin(a - 0.7f), 4};
  p.right_foot = {-4 + 4 * std::sin(a - 1.2f), 6};
  p.left_hand = {-8, -56 + 5 * std::sin(2 * a)};
  p.right_hand = {8, -56 - 5 * std::sin(2 * a)};
  p.sprout_sway = -0.25f * std::sin(a);
  p.marks.push_back({mark_kind::sweat_drop, {166, 86 + 2 * std::sin(2 * a)}, 24, 1, true});
  return p;
}

}  // namespace lumo::sample
