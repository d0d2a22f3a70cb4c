#pragma once

#include "app/app_context.hpp"
#include "autostart/autostart_file.hpp"
#include "record/saved_record.hpp"

namespace lumo::gtk {

// The program's entry in this user's autostart folder ($XDG_CONFIG_HOME/autostart, named
// after the application id), starting this very executable.
autostart::autostart_file user_autostart_file(const app::app_identity& identity);

// The durable copy of the page's record in this user's data folder for the application.
record::saved_record user_saved_record(const app::app_identity& identity);

}  // namespace lumo::gtk
