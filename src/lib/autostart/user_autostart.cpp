#include "autostart/user_autostart.hpp"

#include <system_error>

#include "autostart/desktop_entry.hpp"

namespace lumo::autostart {
namespace {

// The executable's real path, so the entry starts this build wherever it lives, even
// outside PATH; the bare program name only when the kernel cannot tell.
std::string this_executable(const program_names& program) {
  std::error_code failed;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? program.package_name : path.string();
}

}  // namespace

autostart_file user_autostart_file(const std::filesystem::path& config_folder,
                                   const program_names& program, const std::string& profile) {
  std::filesystem::path path = config_folder / "autostart";
  path /= program.identifier + (profile.empty() ? "" : "-" + profile) + ".desktop";
  autostart_entry entry{.name = program.product_name,
                        .icon = program.identifier,
                        .executable = this_executable(program)};
  if (!profile.empty()) entry.arguments = {"--profile", profile};
  return {path, desktop_entry_text(entry)};
}

autostart_file user_window_list_entry(const std::filesystem::path& data_folder,
                                      const program_names& program) {
  return {data_folder / "applications" / (program.identifier + ".window-list.desktop"),
          window_list_entry_text(program.product_name, this_executable(program))};
}

}  // namespace lumo::autostart
