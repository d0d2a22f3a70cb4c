#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumo::tools {

// One use of lumo-pack: the command, the path it works on and, for build and preview, where its
// output goes when -o names it. Asking for help is the command "help", for the version "version".
struct command_line {
  std::string command;
  std::string path;
  std::optional<std::string> output;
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
