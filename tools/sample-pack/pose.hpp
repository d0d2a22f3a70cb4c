#pragma once

#include <vector>

#include "drawing_kit.hpp"

namespace lumo::sample {

enum class eye_look {
  open,       // round eyes; blink closes them
  sleeping,   // lids shut, curved down
  happy,      // shut, curved up
  surprised,  // wide open, small glints
};

enum class mouth_look { smile, open_smile, small_o };

enum class mark_kind { letter_z, note, sweat_drop };

// Something drawn over the figure or floating beside it.
struct mark {
  mark_kind kind = mark_kind::letter_z;
  vec2 position;
  float size = 10;
  float opacity = 1;
  // Sits on the body and so leans with it, instead of floating free.
  bool on_figure = false;
};

// Everything that changes between two frames of the figure. Offsets are in frame pixels from
// the figure standing at rest, centred in a 256 × 256 frame with its feet on y = 200.
struct pose {
  vec2 body_offset;
  // Above 0 the body is wider and lower, below 0 narrower and taller.
  float squash = 0;
  // Whole-figure lean about tilt_pivot, in radians; positive turns clockwise.
  float tilt = 0;
  // The point between the feet unless the figure hangs from somewhere else.
  vec2 tilt_pivot{128, 200};
  eye_look eyes = eye_look::open;
  // 0 open to 1 shut; only for open eyes.
  float blink = 0;
  // Moves the face sideways, so the figure looks where it goes.
  float gaze = 0;
  mouth_look mouth = mouth_look::smile;
  vec2 left_foot;
  vec2 right_foot;
  vec2 left_hand;
  vec2 right_hand;
  // Sideways lean of the sprout on the head, in radians.
  float sprout_sway = 0;
  std::vector<mark> marks;
};

}  // namespace lumo::sample
