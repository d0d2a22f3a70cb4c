#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "bridge/window_services.hpp"
#include "gtk/cairo_ownership.hpp"
#include "pack/entry_bytes.hpp"
#include "result.hpp"
#include "sprite/drop_shadow.hpp"
#include "sprite/input_mask.hpp"
#include "sprite/sprite_timeline.hpp"

namespace lumo::gtk {

// The 16 frames of one sprite sheet, ready to paint: decoded once, each scaled straight from the
// sheet to the sprite box (`box_side` logical pixels square) at the window's scale factor, and
// baked over its drop shadow, which grows with the box, on a canvas that leaves `shadow_margin()`
// around the box. The surfaces carry the scale as their device scale, so they are painted in
// logical pixels. The part of the box that takes the pointer is worked out with them, from the
// frames before their shadow.
class sheet_frames {
 public:
  struct frame_point {
    double x = 0;
    double y = 0;
  };

  static result<std::unique_ptr<sheet_frames>> bake(const pack::entry_bytes& png,
                                                    const sprite::shadow_style& shadow,
                                                    int box_side, int scale);

  // A frame holds the part of its canvas that is not clear; it is painted `frame_offset` logical
  // pixels from the canvas's top-left corner.
  cairo_surface_t* frame(int index) const { return frames_[static_cast<std::size_t>(index)].get(); }
  const frame_point& frame_offset(int index) const {
    return offsets_[static_cast<std::size_t>(index)];
  }
  const sprite::input_mask& input() const { return input_; }
  int box_side() const { return box_side_; }
  // Logical pixels on every side of the box.
  double shadow_margin() const { return shadow_margin_; }

 private:
  static result<std::unique_ptr<sheet_frames>> bake_frames(const pack::entry_bytes& png,
                                                           const sprite::shadow_style& shadow,
                                                           int box_side, int scale);

  std::array<surface_ptr, sprite::frames_per_sheet> frames_;
  std::array<frame_point, sprite::frames_per_sheet> offsets_{};
  sprite::input_mask input_;
  int box_side_ = bridge::natural_box_side;
  double shadow_margin_ = sprite::shadow_margin;
};

}  // namespace lumo::gtk
