#include <algorithm>
#include <cmath>
#include <numbers>

#include "animations.hpp"
#include "loop_phase.hpp"

namespace lumo::sample {

pose wave_pose(int frame) {
  // The arm goes up over three frames, waves, and comes down over the last three, so the
  // held last frame sits close to the idle pose that follows.
  const float raised =
      frame < 3 ? (frame + 1) / 4.0f : (frame > 12 ? (frames_per_sheet - frame) / 4.0f : 1.0f);
  const bool waving = frame >= 3 && frame <= 12;
  const float swing = waving ? std::sin(frame * std::numbers::pi_v<float> / 2) : 0;
  pose p;
  p.eyes = frame >= 4 && frame <= 11 ? eye_look::happy : eye_look::open;
  p.mouth = mouth_look::open_smile;
  p.tilt = -0.05f * raised;
  p.squash = 0.02f * swing;
  p.right_hand = {raised * 8 + 11 * swing, raised * -52 - 4 * std::abs(swing)};
  p.sprout_sway = 0.15f * swing;
  return p;
}

pose dance_pose(int frame) {
  const float a = loop_phase(frame);
  const float s = std::sin(a);
  pose p;
  p.eyes = eye_look::happy;
  p.mouth = mouth_look::open_smile;
  p.tilt = 0.15f * s;
  p.body_offset = {8 * s, -9 * std::abs(std::sin(2 * a))};
  p.squash = 0.05f * std::cos(4 * a);
  p.left_hand = {-4, -34 * std::max(0.0f, s)};
  p.right_hand = {4, -34 * std::max(0.0f, -s)};
  p.left_foot = {0, -6 * std::max(0.0f, s)};
  p.right_foot = {0, -6 * std::max(0.0f, -s)};
  p.sprout_sway = -0.3f * s;
  // Two notes drift up, half a cycle apart, on alternate sides.
  for (int i = 0; i < 2; ++i) {
    const float u = std::fmod(static_cast<float>(frame) / frames_per_sheet + i / 2.0f, 1.0f);
    const float side = i == 0 ? -1.0f : 1.0f;
    p.marks.push_back({mark_kind::note,
                       {128 + side * (78 + 6 * std::sin(8 * u)), 120 - 70 * u},
                       20,
                       std::sin(std::numbers::pi_v<float> * u)});
  }
  return p;
}

}  // namespace lumo::sample
