#pragma once

#include <gdk/gdkx.h>

#include <functional>

#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Tells when the monitors change. GDK's own signal stays silent when a monitor that no output
// drives comes or goes (a screen split in two with RandR), and the X server may send no RandR
// event for it either; the window manager's work area, which it sets anew for the monitors that
// remain, and RandR's screen changes are followed too.
class monitor_watch {
 public:
  monitor_watch(GdkScreen* screen, std::function<void()> changed);
  ~monitor_watch();

  monitor_watch(const monitor_watch&) = delete;
  monitor_watch& operator=(const monitor_watch&) = delete;

 private:
  static GdkFilterReturn on_event(GdkXEvent* xevent, GdkEvent*, gpointer self);
  static void on_monitors_changed(GdkScreen*, gpointer self);

  std::function<void()> changed_;
  Window root_ = 0;
  Atom work_area_ = 0;
  int randr_event_base_ = -1;
  bool filtering_ = false;
  signal_connection gdk_changed_;
};

}  // namespace lumo::gtk
