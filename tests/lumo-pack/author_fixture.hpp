#pragma once

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/image.hpp"

namespace lumo::tools::testing {

// A sheet of 1024 × 1024 with each of its 16 frames one colour, given as 0xRRGGBBAA.
drawing::image frames_image(const std::array<std::uint32_t, 16>& colours);

// Where a figure begins inside its 256 × 256 cell, from the left and from the top.
inline constexpr int figure_from = 64;

// A sheet as an author draws it: in each frame a square figure of that frame's colour, from
// figure_from to 256 - figure_from each way, on clear pixels.
drawing::image figures_image(const std::array<std::uint32_t, 16>& colours);

// Paints the pixels from (left, top) up to (right, bottom), not included, in sheet coordinates.
void paint_rect(drawing::image& picture, int left, int top, int right, int bottom,
                std::uint32_t colour);

// PNG files of whole sheets: a figure of one colour in every frame, or any picture.
std::string sheet_png(std::uint32_t colour = 0x6bb38aff);
std::string sheet_png(const drawing::image& picture);

// Where a reader stands just past the first `value` in `text`: "line L column C".
std::string end_of(const std::string& text, const std::string& value);

// True when every line of `wanted` is a whole line of `text`, in that order.
bool has_lines_in_order(const std::string& text, const std::vector<std::string>& wanted);

}  // namespace lumo::tools::testing
