#include "gtk/wayland/layer_backend.hpp"

#include <gtk-layer-shell.h>

#include <cmath>
#include <utility>

#include "gtk/desktop/gdk_monitors.hpp"

namespace lumo::gtk {
namespace {

bool holds(GdkMonitor* monitor, int x, int y) {
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  return area.x <= x && x < area.x + area.width && area.y <= y && y < area.y + area.height;
}

GdkMonitor* first_monitor_other_than(GdkDisplay* display, GdkMonitor* gone) {
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (monitor != gone) return monitor;
  }
  return nullptr;
}

}  // namespace

layer_backend::layer_backend(GtkWindow* window, window_system_events events)
    : window_(window),
      events_(std::move(events)),
      drag_(
          [this](int dx, int dy, double x, double y) {
            // Counted from where the compositor counts the pointer from, never from where the
            // window was last put: moves that arrive before a step is shown would otherwise add
            // up, and the window would run away from the pointer. It goes to the output the
            // pointer is on, as a dragged window does.
            const int from_x = drag_counts_from_press_ ? drag_from_x_ : shown_x_;
            const int from_y = drag_counts_from_press_ ? drag_from_y_ : shown_y_;
            GdkMonitor* under_pointer = monitor_holding(from_x + static_cast<int>(std::floor(x)),
                                                        from_y + static_cast<int>(std::floor(y)));
            place(under_pointer != nullptr ? under_pointer : monitor_.get(), from_x + dx,
                  from_y + dy);
            events_.moved();
          },
          [this] { events_.moved(); }),
      fullscreen_([this] { return monitor_.get(); },
                  [this](bool covered) { events_.covered(covered); }) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  monitor_added_ = connect_signal(display, "monitor-added", G_CALLBACK(on_monitors_changed), this);
  monitor_removed_ =
      connect_signal(display, "monitor-removed", G_CALLBACK(on_monitors_changed), this);
  realized_ = connect_signal(window_, "realize", G_CALLBACK(on_realize), this);
  drag_counts_from_press_ = g_getenv("SWAYSOCK") != nullptr;
}

// A new place reaches the compositor with the commit that ends the window's next frame.
void layer_backend::on_realize(GtkWidget* window, gpointer self) {
  auto* backend = static_cast<layer_backend*>(self);
  backend->painted_ = signal_connection();
  backend->frame_clock_ = share(gtk_widget_get_frame_clock(window));
  backend->painted_ =
      connect_signal(backend->frame_clock_.get(), "after-paint", G_CALLBACK(on_painted), self);
}

void layer_backend::on_painted(GdkFrameClock*, gpointer self) {
  auto* backend = static_cast<layer_backend*>(self);
  backend->shown_x_ = backend->x_;
  backend->shown_y_ = backend->y_;
}

void layer_backend::prepare(const app::window_config& config) {
  gtk_layer_init_for_window(window_);
  gtk_layer_set_namespace(window_, "lumo-pet-player");
  gtk_layer_set_layer(window_, GTK_LAYER_SHELL_LAYER_OVERLAY);
  gtk_layer_set_anchor(window_, GTK_LAYER_SHELL_EDGE_LEFT, TRUE);
  gtk_layer_set_anchor(window_, GTK_LAYER_SHELL_EDGE_TOP, TRUE);
  // Placed from the output's own corner, whatever panels reserve along its edges.
  gtk_layer_set_exclusive_zone(window_, -1);
  gtk_layer_set_keyboard_mode(window_, GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
  present_when_started_ = config.focused;
  before_resize(config.width, config.height);
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = first_monitor_other_than(display, nullptr);
  if (monitor == nullptr) return;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  // Centred, as the X11 window is placed by the window manager.
  place(monitor, area.x + (area.width - config.width) / 2,
        area.y + (area.height - config.height) / 2);
}

void layer_backend::start() {
  if (present_when_started_) gtk_window_present(window_);
  fullscreen_.start(gtk_widget_get_display(GTK_WIDGET(window_)));
}

bridge::physical_position layer_backend::position() {
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  return {x_ * scale, y_ * scale};
}

void layer_backend::move(int x, int y) {
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  GdkMonitor* centre_on = monitor_holding(x + width / 2, y + height / 2);
  place(centre_on != nullptr ? centre_on : monitor_.get(), x, y);
  events_.moved();
}

void layer_backend::place(GdkMonitor* monitor, int x, int y) {
  if (monitor == nullptr) return;
  if (monitor != monitor_.get()) {
    gtk_layer_set_monitor(window_, monitor);
    monitor_ = share(monitor);
    fullscreen_.reconsider();
  }
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  gtk_layer_set_margin(window_, GTK_LAYER_SHELL_EDGE_LEFT, x - area.x);
  gtk_layer_set_margin(window_, GTK_LAYER_SHELL_EDGE_TOP, y - area.y);
  x_ = x;
  y_ = y;
}

GdkMonitor* layer_backend::monitor_holding(int x, int y) const {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (holds(monitor, x, y)) return monitor;
  }
  return nullptr;
}

// A layer surface holding a web view is never drawn unless its window asks for its size (the web
// view asks for none): gtk-layer-shell sizes the surface from the request.
void layer_backend::before_resize(int width, int height) {
  gtk_widget_set_size_request(GTK_WIDGET(window_), width, height);
}

std::vector<bridge::monitor_info> layer_backend::monitors() {
  return gdk_monitors(gtk_widget_get_display(GTK_WIDGET(window_)));
}

std::optional<bridge::monitor_info> layer_backend::primary_monitor() {
  return gdk_primary_monitor(gtk_widget_get_display(GTK_WIDGET(window_)));
}

void layer_backend::drag(GtkWidget* view) {
  drag_from_x_ = shown_x_;
  drag_from_y_ = shown_y_;
  drag_.start(window_, view);
}

// A layer surface shows on every workspace of its output already.
void layer_backend::set_all_workspaces(bool) {}

// A compositor of the first layer shell versions can only give the keyboard for good or never:
// the pet never takes it there.
void layer_backend::allow_keyboard(bool allowed) {
  const bool on_demand = allowed && gtk_layer_get_protocol_version() >= 4;
  gtk_layer_set_keyboard_mode(window_, on_demand ? GTK_LAYER_SHELL_KEYBOARD_MODE_ON_DEMAND
                                                 : GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
}

// Brought forward as asked; a layer surface takes the keyboard on demand, at the user's click.
void layer_backend::focus_when_allowed() { gtk_window_present(window_); }

bool layer_backend::hide() {
  if (hidden_ || !gtk_widget_get_visible(GTK_WIDGET(window_))) return false;
  hidden_ = true;
  gtk_widget_hide(GTK_WIDGET(window_));
  return true;
}

// The margins and the monitor stay with the window, so it comes back where it stood.
bool layer_backend::show() {
  if (!hidden_) return false;
  hidden_ = false;
  gtk_widget_show(GTK_WIDGET(window_));
  return true;
}

// A surface left on an output that went away would be out of the user's reach: it goes to one
// that remains, where the pet window then keeps it in view.
void layer_backend::on_monitors_changed(GdkDisplay* display, GdkMonitor* monitor, gpointer self) {
  auto* backend = static_cast<layer_backend*>(self);
  if (monitor == backend->monitor_.get()) {
    backend->place(first_monitor_other_than(display, monitor), backend->x_, backend->y_);
  }
  backend->events_.monitors_changed();
}

}  // namespace lumo::gtk
