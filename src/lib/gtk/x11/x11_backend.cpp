#include "gtk/x11/x11_backend.hpp"

#include <cstdio>
#include <utility>

#include "gtk/window_system_choice.hpp"
#include "gtk/x11/clear_background.hpp"
#include "gtk/x11/switcher_hint.hpp"
#include "gtk/x11/x11_monitors.hpp"
#include "gtk/x11/xwayland_check.hpp"

namespace lumo::gtk {

x11_backend::x11_backend(GtkWindow* window, window_system_events events,
                         const std::string& why_not_wayland)
    : window_(window),
      events_(std::move(events)),
      drag_([this] { events_.moved(); }),
      fullscreen_(window_,
                  [this](bool covered) {
                    covered_by_x11_ = covered;
                    report_covered();
                  }),
      monitor_watch_(gtk_widget_get_screen(GTK_WIDGET(window_)),
                     [this] { events_.monitors_changed(); }),
      keyboard_(window_) {
  const bool through_xwayland = on_xwayland(
      list_monitors(gtk_widget_get_display(GTK_WIDGET(window_))), g_getenv("WAYLAND_DISPLAY"));
  const std::string note =
      window_system_note({window_system::x11, why_not_wayland}, through_xwayland);
  if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
  if (through_xwayland) {
    shell_helper_.emplace(window_, [this](bool covered) {
      covered_by_shell_ = covered;
      report_covered();
    });
  }
  configured_ = connect_signal(window_, "configure-event", G_CALLBACK(on_configure), this);
  mapped_ = connect_signal(window_, "map-event", G_CALLBACK(on_map), this);
}

void x11_backend::prepare(const app::window_config& config) {
  gtk_window_set_keep_above(window_, config.always_on_top);
  // A window kept off the taskbar is not one the user switches to: pagers and switchers leave
  // it out too.
  gtk_window_set_skip_taskbar_hint(window_, config.skip_taskbar);
  gtk_window_set_skip_pager_hint(window_, config.skip_taskbar);
  skip_switcher_ = config.skip_taskbar;
  // No map gives the pet the keyboard: the page shows the character with its panel closed more
  // often than not, and most window managers focus a window that maps again (back from under a
  // fullscreen window), where an active pet would hide the fullscreen window that comes next
  // from the watch, and float over it. The window is focused once the page asks for all of it.
  gtk_window_set_focus_on_map(window_, FALSE);
  focus_when_first_asked_ = config.focused;
  gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
}

void x11_backend::start() {
  fullscreen_.start();
  if (shell_helper_) shell_helper_->start();
}

void x11_backend::report_covered() {
  const bool covered = covered_by_x11_ || covered_by_shell_;
  if (covered == covered_) return;
  covered_ = covered;
  events_.covered(covered);
}

bridge::physical_position x11_backend::position() { return window_physical_position(window_); }

void x11_backend::move(int x, int y) { gtk_window_move(window_, x, y); }

void x11_backend::before_resize(int, int) { keep_background_clear(window_); }

std::vector<bridge::monitor_info> x11_backend::monitors() {
  return list_monitors(gtk_widget_get_display(GTK_WIDGET(window_)));
}

std::optional<bridge::monitor_info> x11_backend::primary_monitor() {
  return find_primary_monitor(gtk_widget_get_display(GTK_WIDGET(window_)));
}

void x11_backend::drag(GtkWidget* view) { drag_.start(window_, view); }

void x11_backend::set_all_workspaces(bool enabled) {
  if (enabled) {
    gtk_window_stick(window_);
  } else {
    gtk_window_unstick(window_);
  }
}

// The pet made with its panel open (the first start, with no pack yet) is focused as a new
// window is; opened later, the panel takes the keyboard at the user's first click in it.
void x11_backend::allow_keyboard(bool allowed) {
  keyboard_.allow(allowed);
  keyboard_allowed_ = allowed;
  const bool first_ask = std::exchange(focus_when_first_asked_, false);
  if (allowed && (first_ask || std::exchange(focus_when_allowed_, false))) {
    gtk_window_present(window_);
  }
}

void x11_backend::focus_when_allowed() {
  focus_when_allowed_ = true;
  if (keyboard_allowed_) allow_keyboard(true);
}

bool x11_backend::hide() {
  GtkWidget* window = GTK_WIDGET(window_);
  if (!gtk_widget_get_visible(window)) return false;
  int x = 0;
  int y = 0;
  gtk_window_get_position(window_, &x, &y);
  hidden_at_.emplace(x, y);
  gtk_widget_hide(window);
  return true;
}

bool x11_backend::show() {
  if (!hidden_at_) return false;
  gtk_window_move(window_, hidden_at_->first, hidden_at_->second);
  hidden_at_.reset();
  gtk_widget_show(GTK_WIDGET(window_));
  return true;
}

gboolean x11_backend::on_configure(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<x11_backend*>(self)->events_.moved();
  return FALSE;
}

// The window manager forgets a window's state when it is unmapped.
gboolean x11_backend::on_map(GtkWidget* widget, GdkEvent*, gpointer self) {
  if (static_cast<x11_backend*>(self)->skip_switcher_) skip_switcher(GTK_WINDOW(widget));
  return FALSE;
}

}  // namespace lumo::gtk
