/*
 * Renders an animation frame by frame and copies each frame into its cell of one RGBA sheet.
 */
#include "sheet.hpp"

#include <algorithm>

#include "animations.hpp"
#include "drawing_kit.hpp"
#include "figure.hpp"

namespace lumo::sample {

image render_sheet(pose_for_frame pose_at) {
  image sheet{sheet_size, sheet_size,
              std::vector<std::uint8_t>(static_cast<std::size_t>(sheet_size) * sheet_size * 4)};
  constexpr int columns = sheet_size / frame_size;
  constexpr std::size_t frame_row_bytes = frame_size * 4;
  for (int k = 0; k < frames_per_sheet; ++k) {
    // A new canvas for each frame keeps earlier frames from showing through.
    canvas frame(frame_size, frame_size);
    draw_figure(frame, pose_at(k));
    const std::vector<std::uint8_t> pixels = frame.to_rgba8();
    const int left = (k % columns) * frame_size;
    const int top = (k / columns) * frame_size;
    for (int y = 0; y < frame_size; ++y) {
      const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(y * frame_row_bytes);
      // A frame's rows are 1024 bytes and the sheet's 4096, so each row is copied on its own.
      // Frame 5 has left and top 256, and its first row starts at byte (256 * 1024 + 256) * 4 =
      // 1049600.
      const std::size_t to = (static_cast<std::size_t>(top + y) * sheet_size + left) * 4;
      std::copy(from, from + frame_row_bytes, sheet.rgba.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  return sheet;
}

}  // namespace lumo::sample
