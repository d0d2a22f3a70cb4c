#pragma once

#include <cstddef>
#include <string_view>

namespace lumo::pack {

// True when the UTF-8 text holds no code point other than Unicode white space.
bool is_blank(std::string_view text);

// The UTF-8 text without the Unicode white space at both ends.
std::string_view trim_white_space(std::string_view text);

// The number of code points in the UTF-8 text.
std::size_t count_code_points(std::string_view text);

}  // namespace lumo::pack
