#include "gtk/user_autostart.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "autostart/desktop_entry.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {
namespace {

// The executable's real path, so the entry starts this build wherever it lives, even
// outside PATH; the bare program name only when the kernel cannot tell.
std::string this_executable(const app::app_identity& identity) {
  std::error_code failed;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? identity.package_name : path.string();
}

}  // namespace

autostart::autostart_file user_autostart_file(const app::app_identity& identity,
                                              const std::string& profile) {
  std::filesystem::path path = g_get_user_config_dir();
  path /= "autostart";
  path /= identity.identifier + (profile.empty() ? "" : "-" + profile) + ".desktop";
  autostart::autostart_entry entry{.name = identity.product_name,
                                   .icon = identity.identifier,
                                   .executable = this_executable(identity)};
  if (!profile.empty()) entry.arguments = {"--profile", profile};
  return {path, autostart::desktop_entry_text(entry)};
}

record::saved_record user_saved_record(const user_folders& folders) {
  return record::saved_record(folders.data / "saved-settings.json");
}

}  // namespace lumo::gtk
