/*
 * Prepares a sheet's frames for the play window. Each frame is scaled from the sheet straight to
 * its final pixel size, premultiplied, and given its drop shadow, in that order, as the baking
 * step takes cairo's pixel format.
 */
#include "play/played_frames.hpp"

#include "pack/pack_rules.hpp"
#include "preview/contact_sheet.hpp"
#include "preview/frame_scale.hpp"

namespace lumo::tools {
namespace {

// Straight RGBA bytes as the native-endian ARGB words cairo keeps, colour premultiplied.
sprite::argb_image premultiplied(const drawing::image& frame) {
  sprite::argb_image argb{frame.width, frame.height, {}};
  argb.pixels.reserve(frame.rgba.size() / 4);
  for (std::size_t at = 0; at < frame.rgba.size(); at += 4) {
    const std::uint32_t alpha = frame.rgba[at + 3];
    const auto times_alpha = [alpha](std::uint8_t channel) -> std::uint32_t {
      // Adding 127 rounds to the nearest value: channel 100 at alpha 130 gives 13127 / 255 = 51,
      // where plain division would give 50. Alpha 255 leaves a channel unchanged and alpha 0
      // clears it.
      return (channel * alpha + 127) / 255;
    };
    argb.pixels.push_back(alpha << 24 | times_alpha(frame.rgba[at]) << 16 |
                          times_alpha(frame.rgba[at + 1]) << 8 | times_alpha(frame.rgba[at + 2]));
  }
  return argb;
}

}  // namespace

// The margin is counted twice, once for each opposite side.
int played_canvas_side() { return shown_frame_side + 2 * sprite::shadow_margin_pixels(1); }

std::vector<sprite::argb_image> played_frames(const drawing::image& sheet,
                                              const sprite::shadow_style& shadow, int scale) {
  std::vector<sprite::argb_image> frames;
  for (int frame = 0; frame < static_cast<int>(pack::frames_per_sheet); ++frame) {
    const drawing::image box = scaled_frame(sheet, frame, shown_frame_side * scale);
    frames.push_back(sprite::bake_drop_shadow(premultiplied(box), shadow, scale));
  }
  return frames;
}

}  // namespace lumo::tools
