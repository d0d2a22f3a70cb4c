#pragma once

#include <string>

#include "check/checked_manifest.hpp"

namespace lumo::tools {

// "line L column C".
std::string place_of(pack::json_position at);

// The text as a JSON string and where it stands: "\"big hop\" at line 9 column 20".
std::string quoted(const placed<std::string>& text);

}  // namespace lumo::tools
