#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "result.hpp"

namespace lumo::tools {

// One file of a starter folder, under its name in the pack.
struct starter_file {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// The files of a starter pack: a manifest with every member, its loop lengths the player's
// defaults, one example action; and a template sheet for every state and for that action.
result<std::vector<starter_file>> starter_files(std::string_view package_name,
                                                std::string_view display_name);

}  // namespace lumo::tools
