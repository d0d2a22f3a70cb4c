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

// PNG files of whole sheets: every pixel one colour, or one colour per frame.
std::string sheet_png(std::uint32_t colour = 0x6bb38aff);
std::string sheet_png(const drawing::image& picture);

// Where a reader stands just past the first `value` in `text`: "line L column C".
std::string end_of(const std::string& text, const std::string& value);

// True when every line of `wanted` is a whole line of `text`, in that order.
bool has_lines_in_order(const std::string& text, const std::vector<std::string>& wanted);

}  // namespace lumo::tools::testing
