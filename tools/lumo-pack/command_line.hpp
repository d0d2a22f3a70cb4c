#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumo::tools {

// One use of lumo-pack: the command, the path it works on and, for build and preview, where its
// output goes when -o names it. Asking for help is the command "help", for the version "version".
// `preview --play` plays one sheet in a window instead, the state or action named after the path.
struct command_line {
  std::string command;
  std::string path;
  std::optional<std::string> output;
  bool play = false;
  std::optional<std::string> played;
};

// The words after the program's name; nothing when they are no use of lumo-pack.
std::optional<command_line> parse_command_line(std::span<const std::string_view> words);

// What to print on standard error for any other use.
std::string usage_text();

// What to print when asked: the usage and a line about each command.
std::string help_text();

// "lumo-pack 1.2.3".
std::string version_text();

}  // namespace lumo::tools
