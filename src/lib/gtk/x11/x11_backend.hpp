#pragma once

#include <optional>
#include <string>
#include <utility>

#include "gtk/glib_ownership.hpp"
#include "gtk/window/window_backend.hpp"
#include "gtk/x11/drag_tracker.hpp"
#include "gtk/x11/fullscreen_watch.hpp"
#include "gtk/x11/keyboard_focus.hpp"
#include "gtk/x11/monitor_watch.hpp"
#include "gtk/x11/shell_helper.hpp"

namespace lumo::gtk {

// The pet window as an X11 toplevel: kept above and off the taskbar, pager and switcher by the
// window manager's hints, moved by asking the window manager, dragged by its own move, focusable
// only while the page asks for the whole window, and hidden under fullscreen windows by following
// its hints on the root window and, through Xwayland, what GNOME Shell's extension for the pet
// says of Wayland windows.
class x11_backend final : public window_backend {
 public:
  x11_backend(GtkWindow* window, window_system_events events, const std::string& why_not_wayland);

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
  static gboolean on_configure(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean on_map(GtkWidget* widget, GdkEvent* event, gpointer self);
  void report_covered();

  GtkWindow* window_;
  window_system_events events_;
  drag_tracker drag_;
  fullscreen_watch fullscreen_;
  monitor_watch monitor_watch_;
  keyboard_focus keyboard_;
  // Through Xwayland only: X11 hints tell nothing of the Wayland windows there.
  std::optional<shell_helper> shell_helper_;
  // Covered by what the X11 hints say, by what the shell says, and what the pet was last told.
  bool covered_by_x11_ = false;
  bool covered_by_shell_ = false;
  bool covered_ = false;
  bool skip_switcher_ = false;
  // Whether the window is focused when the page first asks for the whole of it: made so, it
  // waited for the page to know whether its panel is open.
  bool focus_when_first_asked_ = false;
  // The user asked for the window while it could not take the keyboard.
  bool focus_when_allowed_ = false;
  bool keyboard_allowed_ = true;
  // Where the window stood when it was hidden: showing it again would otherwise place it anew.
  std::optional<std::pair<int, int>> hidden_at_;
  signal_connection configured_;
  signal_connection mapped_;
};

}  // namespace lumo::gtk
