#pragma once

#include "gtk/glib_ownership.hpp"
#include "gtk/wayland/pointer_drag.hpp"
#include "gtk/wayland/toplevel_watch.hpp"
#include "gtk/window/window_backend.hpp"

namespace lumo::gtk {

// The pet window as a layer surface on a Wayland compositor that offers the layer shell: on the
// overlay layer, above every window, fullscreen ones too; anchored to the top-left corner of the
// output that holds it and placed by its margins from there; never taking the keyboard while
// only the character takes the pointer. The compositor neither moves nor drags it: the program
// does both, and hides it while the active window on its output is fullscreen.
class layer_backend final : public window_backend {
 public:
  layer_backend(GtkWindow* window, window_system_events events);

  void prepare(const app::window_config& config) override;
  void start() override;
  bridge::physical_position position() override;
  void move(int x, int y) override;
  void before_resize(int width, int height) override;
  std::vector<bridge::monitor_info> monitors() override;
  std::optional<bridge::monitor_info> primary_monitor() override;
  void drag(GtkWidget* view) override;
  void set_all_workspaces(bool enabled) override;
  void allow_keyboard(bool allowed) override;
  void focus_when_allowed() override;
  bool hide() override;
  bool show() override;

 private:
  // Puts the window's top-left corner at a point of the compositor's layout, logical pixels, on
  // the given monitor.
  void place(GdkMonitor* monitor, int x, int y);
  GdkMonitor* monitor_holding(int x, int y) const;
  static void on_monitors_changed(GdkDisplay* display, GdkMonitor* monitor, gpointer self);
  static void on_painted(GdkFrameClock* clock, gpointer self);
  static void on_realize(GtkWidget* window, gpointer self);

  GtkWindow* window_;
  window_system_events events_;
  pointer_drag drag_;
  toplevel_watch fullscreen_;
  // The monitor the surface is on, and where its corner stands in the layout: where the program
  // put it, and where the compositor shows it, which it learns at the window's next commit.
  gobject_ptr<GdkMonitor> monitor_;
  int x_ = 0;
  int y_ = 0;
  int shown_x_ = 0;
  int shown_y_ = 0;
  // Where the pointer's positions during a drag are counted from. By the protocol it is where
  // the window is shown now; sway counts them from where the window stood at the press, for as
  // long as the button is held.
  bool drag_counts_from_press_ = false;
  int drag_from_x_ = 0;
  int drag_from_y_ = 0;
  bool hidden_ = false;
  // Whether the window is presented as it starts, as one created focused.
  bool present_when_started_ = false;
  signal_connection monitor_added_;
  signal_connection monitor_removed_;
  signal_connection realized_;
  // Held, so that the handler can be let go after the window is gone.
  gobject_ptr<GdkFrameClock> frame_clock_;
  signal_connection painted_;
};

}  // namespace lumo::gtk
