#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sprite/drop_shadow.hpp"

namespace lumo::sprite {

// A pixel takes the pointer when the character's own alpha (the shadow left out) is above this:
// the faint fringe a scaled sheet gets at its edges stays click-through.
inline constexpr std::uint32_t input_alpha_threshold = 24;

// How far the area that takes the pointer reaches beyond the character, logical pixels, so
// that a character in motion stays easy to catch.
inline constexpr int input_grow_px = 4;

// A rectangle of the sprite box, logical pixels from its top-left corner; it may reach up to
// `input_grow_px` outside the box.
struct box_rectangle {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const box_rectangle&) const = default;
};

// The part of the sprite box that takes the pointer for one sheet, as it is and mirrored left
// to right about the box's centre line.
struct input_mask {
  std::vector<box_rectangle> plain;
  std::vector<box_rectangle> mirrored;
};

// The union over all `frames` (each `box_side`·`scale` square, as cut from the sheet before
// its shadow) of the pixels above the threshold, at logical resolution, grown by
// `input_grow_px`. A logical pixel counts when any of its physical pixels does.
input_mask input_mask_of(std::span<const argb_image> frames, int box_side, int scale);

}  // namespace lumo::sprite
