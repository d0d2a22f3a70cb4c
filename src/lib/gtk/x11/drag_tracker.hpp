#pragma once

#include <functional>

#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Runs the window manager's own move drag and, while the primary button stays down, polls
// the window's position: some window managers send no configure events during a move.
class drag_tracker {
 public:
  static constexpr guint poll_interval_ms = 50;

  explicit drag_tracker(std::function<void()> on_poll);

  drag_tracker(const drag_tracker&) = delete;
  drag_tracker& operator=(const drag_tracker&) = delete;

  // Starts a drag of the window under the pointer; ignored while one is running or when
  // the primary button is not held.
  void start(GtkWindow* window, GtkWidget* view);

 private:
  static gboolean poll(gpointer self);
  static bool held(GdkDevice* pointer);

  std::function<void()> on_poll_;
  GdkDevice* pointer_ = nullptr;
  source_guard poll_source_;
};

}  // namespace lumo::gtk
