#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace lumo::pack {

// A JSON number read exactly: a whole number without fraction or exponent that fits 64 bits
// stays an integer (unsigned when not negative); every other number is the double nearest to it.
using json_number = std::variant<std::uint64_t, std::int64_t, double>;

// Reads a number as the JSON grammar writes it. A number too small for a double reads as zero of
// its sign; nothing when it is too large for one.
std::optional<json_number> read_json_number(std::string_view text);

}  // namespace lumo::pack
