#pragma once

#include <string>
#include <vector>

#include "result.hpp"

namespace lumo::instance {

// What the command line asks for. An empty profile is the default one, the one the desktop
// entry and the autostart entry start.
struct command_line {
  std::string profile;
};

// The usage line printed with a refused command line.
inline constexpr const char* usage = "usage: lumo-pet-player [--profile NAME]";

// Reads the arguments after the program's name. A profile name is 1 to 64 letters, digits, `-`
// and `_`, so it can name a folder and never a path.
result<command_line> read_command_line(const std::vector<std::string>& arguments);

}  // namespace lumo::instance
