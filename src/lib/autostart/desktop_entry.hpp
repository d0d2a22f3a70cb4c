#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo::autostart {

// One argument of an Exec line as the Desktop Entry format wants it: always in double
// quotes, with `"`, `` ` ``, `$` and `\` escaped inside them and `%` doubled, then written as
// a string value, which escapes every backslash once more and spells out line breaks and
// tabs. A desktop reading the entry gets back exactly `argument`.
std::string quoted_exec_argument(std::string_view argument);

// What a desktop needs to start the program at login: the program at `executable` with its
// arguments, under the application's name and icon.
struct autostart_entry {
  std::string name;
  std::string icon;
  std::string executable;
  std::vector<std::string> arguments = {};
};

// The text of the autostart desktop entry.
std::string desktop_entry_text(const autostart_entry& entry);

// The text of a hidden desktop entry that names the program at `executable` (by its full path,
// as KWin matches it) as one KWin may show its list of windows to, so that the pet can hide
// under a fullscreen window there.
std::string window_list_entry_text(std::string_view name, std::string_view executable);

}  // namespace lumo::autostart
