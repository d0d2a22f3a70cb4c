/*
 * Checks that the pet window may call a fixed list of services, that other names are refused, and
 * that other window labels get nothing.
 */
#include "bridge/permission_set.hpp"

#include <gtest/gtest.h>

namespace lumo::bridge {
namespace {

TEST(permission_set, the_pet_window_may_call_its_window_services) {
  permission_set set = pet_permissions();
  for (const char* service :
       {"outer_position", "scale_factor", "available_monitors", "primary_monitor", "set_size",
        "set_position", "start_dragging", "close", "open_dialog", "autostart_enabled",
        "set_autostart", "show_sprite"}) {
    EXPECT_TRUE(set.admits("pet", service)) << service;
  }
}

TEST(permission_set, every_other_window_change_and_dialog_is_refused) {
  permission_set set = pet_permissions();
  // The last entries show that names are compared exactly, with case and trailing space counting.
  // The name invoke is refused here too, though the router answers an unknown command under it
  // with 404, not 403.
  for (const char* service :
       {"set_always_on_top", "set_decorations", "save_dialog", "message", "ask", "confirm",
        "set_fullscreen", "set_focus", "set_cursor_icon", "hide", "show", "set_resizable",
        "set_size_constraints", "invoke", "", "Set_size", "set_size "}) {
    EXPECT_FALSE(set.admits("pet", service)) << service;
  }
}

TEST(permission_set, applies_to_the_pet_window_only) {
  // These services are open to the pet window, so the label alone causes the refusal; it too is
  // compared with case.
  permission_set set = pet_permissions();
  EXPECT_FALSE(set.admits("", "set_size"));
  EXPECT_FALSE(set.admits("panel", "set_size"));
  EXPECT_FALSE(set.admits("Pet", "set_size"));
  EXPECT_FALSE(set.admits("panel", "show_sprite"));
}

}  // namespace
}  // namespace lumo::bridge
