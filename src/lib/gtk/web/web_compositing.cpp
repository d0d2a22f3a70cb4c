/*
 * Turns hardware acceleration off in the given settings only when the environment variable is
 * exactly "0"; unset, empty or other values change nothing.
 */
#include "gtk/web/web_compositing.hpp"

#include <string_view>

namespace lumo::gtk {

void choose_compositing(WebKitSettings* settings) {
  const char* choice = g_getenv(web_compositing_variable);
  if (choice == nullptr || std::string_view(choice) != "0") return;
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace lumo::gtk
