#include "gtk/desktop/user_folders.hpp"

#include <unistd.h>

#include <functional>

#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {
namespace {

std::filesystem::path profile_folder(const char* base, const app::app_identity& identity,
                                     const std::string& profile) {
  std::filesystem::path folder = base;
  folder /= identity.package_name;
  if (!profile.empty()) folder = folder / "profiles" / profile;
  return folder;
}

}  // namespace

user_folders folders_for(const app::app_identity& identity, const std::string& profile) {
  user_folders folders;
  folders.data = profile_folder(g_get_user_data_dir(), identity, profile);
  folders.cache = profile_folder(g_get_user_cache_dir(), identity, profile);
  folders.lock = folders.data / "instance.lock";
  // A socket's path must be short, and the data folder's may not be: the socket is named after
  // a hash of it, in the user's runtime folder, which only this user may enter, or else by an
  // abstract name that carries the user's id too, as any user's sockets share that namespace.
  const std::string hash = std::to_string(std::hash<std::string>{}(folders.data.string()));
  folders.hand_over.runtime_socket =
      std::filesystem::path(g_get_user_runtime_dir()) / identity.package_name / (hash + ".socket");
  folders.hand_over.abstract_name =
      identity.package_name + "/" + std::to_string(::geteuid()) + "/" + hash;
  return folders;
}

record::saved_record user_saved_record(const user_folders& folders) {
  return record::saved_record(folders.data / "saved-settings.json");
}

}  // namespace lumo::gtk
