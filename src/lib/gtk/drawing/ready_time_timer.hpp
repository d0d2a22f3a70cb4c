#pragma once

#include <cstdint>
#include <functional>

#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Runs a callback once, at or soon after a moment on GLib's monotonic clock (microseconds), and
// owns its GLib source: scheduling again replaces the pending moment, and nothing runs after the
// timer is gone. Unlike g_timeout_add it takes the moment itself, so callers never round a
// fraction of a millisecond or add up delays.
class ready_time_timer {
 public:
  explicit ready_time_timer(std::function<void()> on_ready);

  ready_time_timer(const ready_time_timer&) = delete;
  ready_time_timer& operator=(const ready_time_timer&) = delete;

  void schedule_at(std::int64_t monotonic_us);
  void cancel();

 private:
  std::function<void()> on_ready_;
  attached_source source_;
};

}  // namespace lumo::gtk
