#pragma once

#include <gdk/gdkx.h>

#include <functional>
#include <optional>

#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Tells when the active window is fullscreen on the monitor that holds the pet, and when that
// ends: it leaves fullscreen, closes, moves away or another window becomes active. While the pet
// itself is the active window, the topmost other window on its monitor counts instead. It follows
// the window manager's hints on the root window and on that window, so under a window manager
// that gives none it never reports anything.
class fullscreen_watch {
 public:
  fullscreen_watch(GtkWindow* pet, std::function<void(bool covered)> changed);
  ~fullscreen_watch();

  fullscreen_watch(const fullscreen_watch&) = delete;
  fullscreen_watch& operator=(const fullscreen_watch&) = delete;

  // Starts following the hints, reporting at once when the pet is already covered.
  void start();

 private:
  static GdkFilterReturn on_event(GdkXEvent* xevent, GdkEvent*, gpointer self);
  void follow_deciding_window();
  void settle_then_reconsider();
  void reconsider();
  bool hints_supported() const;
  bool followed_is_fullscreen() const;
  std::optional<std::size_t> monitor_of(Window window) const;
  Window deciding_window() const;
  std::optional<std::size_t> pet_monitor() const;

  GtkWindow* pet_;
  std::function<void(bool)> changed_;
  Display* display_ = nullptr;
  Window root_ = 0;
  Window followed_ = 0;
  Atom active_atom_ = 0;
  Atom state_atom_ = 0;
  Atom fullscreen_atom_ = 0;
  Atom stacking_atom_ = 0;
  bool started_ = false;
  static constexpr guint settle_ms = 100;
  source_guard settling_;
  bool covered_ = false;
  // Which monitor held the pet when it was hidden, by its place in the list of monitors.
  std::optional<std::size_t> covered_monitor_;
};

}  // namespace lumo::gtk
