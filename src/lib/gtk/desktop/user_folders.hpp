#pragma once

#include <filesystem>
#include <string>

#include "app/app_context.hpp"
#include "instance/hand_over_socket.hpp"
#include "record/saved_record.hpp"

namespace lumo::gtk {

// Where one profile keeps its things in this user's XDG folders. The default profile uses the
// application's own folders; profile NAME uses profiles/NAME inside them, so that several pets
// with their own settings and packs can run at once.
struct user_folders {
  std::filesystem::path data;
  std::filesystem::path cache;
  // The lock that makes the pet the only one of its profile.
  std::filesystem::path lock;
  // Where later starts of the profile ask the running pet to show itself.
  instance::hand_over_places hand_over;
};

user_folders folders_for(const app::app_identity& identity, const std::string& profile);

// The durable copy of the page's record in the profile's data folder.
record::saved_record user_saved_record(const user_folders& folders);

}  // namespace lumo::gtk
