#pragma once

#include <filesystem>
#include <string>

#include "autostart/autostart_file.hpp"

namespace lumo::autostart {

// What an autostart entry names the program by.
struct program_names {
  // The application id: the entry's file name and its icon.
  std::string identifier;
  std::string product_name;
  // The command to run when the kernel cannot tell the executable's path.
  std::string package_name;
};

// The profile's entry in this user's autostart folder (`<config_folder>/autostart`, named after
// the application id, and the profile's name for a profile other than the default one), starting
// this very executable with that profile.
autostart_file user_autostart_file(const std::filesystem::path& config_folder,
                                   const program_names& program, const std::string& profile);

// The hidden entry in this user's applications folder (`<data_folder>/applications`) that lets
// KWin show this very executable its list of windows.
autostart_file user_window_list_entry(const std::filesystem::path& data_folder,
                                      const program_names& program);

}  // namespace lumo::autostart
