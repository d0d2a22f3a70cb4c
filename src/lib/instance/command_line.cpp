/*
 * Walks the arguments once, taking the profile name either as the next argument or after an equals
 * sign, and fails at the first argument or name it cannot accept.
 */
#include "instance/command_line.hpp"

#include <algorithm>

namespace lumo::instance {
namespace {

constexpr std::size_t most_profile_characters = 64;

bool valid_profile(const std::string& name) {
  return !name.empty() && name.size() <= most_profile_characters &&
         std::ranges::all_of(name, [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
         });
}

}  // namespace

result<command_line> read_command_line(const std::vector<std::string>& arguments) {
  command_line read;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string value;
    if (argument == "--profile") {
      if (i + 1 == arguments.size()) return fail("--profile needs a name");
      // Consumes the name, so the loop's own increment moves past it: with the option at 0, i
      // becomes 1 here and then 2.
      value = arguments[++i];
    } else if (argument.starts_with("--profile=")) {
      value = argument.substr(10);
    } else {
      return fail("unknown argument: " + argument);
    }
    if (!valid_profile(value)) {
      return fail("invalid profile name \"" + value + "\": use 1 to 64 letters, digits, - and _");
    }
    // A repeated option replaces the earlier name, though each one must be valid.
    read.profile = std::move(value);
  }
  return read;
}

}  // namespace lumo::instance
