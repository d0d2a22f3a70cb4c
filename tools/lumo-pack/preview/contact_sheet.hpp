#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "drawing/image.hpp"

namespace lumo::tools {

// The side of the box the pet draws one frame in, in screen pixels: the whole 256-pixel cell of a
// sheet is shown scaled into it.
inline constexpr int shown_frame_side = 160;

// The backgrounds a contact sheet shows the frames on, left to right.
inline constexpr std::array<std::string_view, 3> contact_backgrounds = {"light", "dark",
                                                                        "checkerboard"};

int contact_sheet_width();
int contact_sheet_height();

// The top left pixel of a frame's box (frames counted from 0) on one of the backgrounds.
std::pair<int, int> frame_origin(int background, int frame);

// The 16 frames of a decoded 1024 × 1024 sheet at the size the pet shows them, four to a row, on
// each background: each numbered from 1 above its box, the box marked by a line just outside it.
drawing::image contact_sheet(const drawing::image& sheet);

}  // namespace lumo::tools
