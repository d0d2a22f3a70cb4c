#pragma once

#include <gdk/gdkx.h>
#include <gio/gio.h>

#include <functional>
#include <optional>
#include <utility>

#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// The program's GNOME Shell extension (pet-player@lumo.app), on the session bus, for a pet that
// runs through Xwayland. GNOME tells X11 programs nothing of its Wayland windows, and mutter
// keeps an Xwayland window's input shape only until the window draws again: the extension says
// on which monitors a fullscreen window is the active one, and the pet hands it its input shape
// as the X server holds it, each time that changes. Says once on standard error, in a GNOME
// session, whether the extension answers; follows it when it is enabled or disabled later.
class shell_helper {
 public:
  shell_helper(GtkWindow* pet, std::function<void(bool covered)> changed);
  ~shell_helper();

  shell_helper(const shell_helper&) = delete;
  shell_helper& operator=(const shell_helper&) = delete;

  // Looks for the extension once the window is shown.
  void start();

 private:
  static void on_proxy_ready(GObject*, GAsyncResult* result, gpointer self);
  static void on_shell_asked(GObject* bus, GAsyncResult* result, gpointer self);
  static void on_properties_changed(GDBusProxy*, GVariant*, GStrv, gpointer self);
  static void on_owner_changed(GObject*, GParamSpec*, gpointer self);
  static GdkFilterReturn on_event(GdkXEvent* xevent, GdkEvent*, gpointer self);
  bool answers() const;
  void reconsider();
  void send_input_shape();
  std::pair<int, int> pet_centre() const;

  GtkWindow* pet_;
  std::function<void(bool)> changed_;
  Display* display_ = nullptr;
  Window window_ = 0;
  int shape_event_base_ = -1;
  gobject_ptr<GCancellable> cancellable_;
  gobject_ptr<GDBusProxy> proxy_;
  signal_connection properties_changed_;
  signal_connection owner_changed_;
  bool filtering_ = false;
  bool covered_ = false;
  // Where the pet's centre stood when it was hidden: a hidden window has no place of its own.
  std::optional<std::pair<int, int>> covered_at_;
};

}  // namespace lumo::gtk
