/*
 * Checks that Xwayland is recognised either by a monitor name that starts with XWAYLAND or by a
 * Wayland display being set.
 */
#include "gtk/x11/xwayland_check.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumo::gtk {
namespace {

// Builds monitors that carry nothing but a name; an empty optional stands for a monitor without
// one, which must count as no sign.
std::vector<bridge::monitor_info> named(std::vector<std::optional<std::string>> names) {
  std::vector<bridge::monitor_info> monitors;
  for (auto& name : names) {
    bridge::monitor_info monitor;
    monitor.name = std::move(name);
    monitors.push_back(std::move(monitor));
  }
  return monitors;
}

TEST(xwayland_check, knows_xwayland_by_its_monitor_names_or_by_a_wayland_session) {
  struct sign {
    std::vector<std::optional<std::string>> monitors;
    const char* wayland_display;
    bool expected;
  };
  // One matching monitor among several is enough, as with eDP-1 beside XWAYLAND1. An ordinary name
  // such as screen passes only through the session, and an empty display name counts as no
  // session.
  const sign cases[] = {
      {{"XWAYLAND0"}, nullptr, true},
      {{"eDP-1", "XWAYLAND1"}, nullptr, true},
      {{"eDP-1", "HDMI-1"}, nullptr, false},
      {{std::nullopt}, nullptr, false},
      {{}, nullptr, false},
      {{"screen"}, "wayland-0", true},
      {{"screen"}, "", false},
      // Only a name that begins so: an output a user named otherwise is no sign.
      {{"my-XWAYLAND"}, nullptr, false},
  };
  for (const sign& c : cases) {
    SCOPED_TRACE(c.wayland_display == nullptr ? "(unset)" : c.wayland_display);
    EXPECT_EQ(on_xwayland(named(c.monitors), c.wayland_display), c.expected);
  }
}

}  // namespace
}  // namespace lumo::gtk
