#pragma once

#include "app/app_context.hpp"
#include "gtk/user_folders.hpp"
#include "autostart/autostart_file.hpp"
#include "record/saved_record.hpp"

namespace lumo::gtk {

// The profile's entry in this user's autostart folder ($XDG_CONFIG_HOME/autostart, named after
// the application id, and the profile's name for a profile other than the default one), starting
// this very executable with that profile.
autostart::autostart_file user_autostart_file(const app::app_identity& identity,
                                              const std::string& profile);

// The durable copy of the page's record in the profile's data folder.
record::saved_record user_saved_record(const user_folders& folders);

}  // namespace lumo::gtk
