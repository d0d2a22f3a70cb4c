#pragma once

#include <rapidjson/error/error.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pack/manifest/json_position_stream.hpp"

namespace lumo::pack {

// The description followed by " at line L column C".
std::string at_position(std::string_view description, json_position position);

// The description of a syntax error that RapidJSON found at byte `offset` of the text, with its
// position.
std::string syntax_error_text(rapidjson::ParseErrorCode code, std::string_view json,
                              std::size_t offset);

// How a type error names the value it found instead of the one it expected.
std::string unexpected_integer(std::int64_t value);
std::string unexpected_integer(std::uint64_t value);
std::string unexpected_float(double value);
std::string unexpected_string(std::string_view value);
std::string unexpected_bool(bool value);

}  // namespace lumo::pack
