#include "gtk/x11/fullscreen_watch.hpp"

#include <X11/Xatom.h>

#include <utility>
#include <vector>

#include "bridge/monitor_placement.hpp"
#include "gtk/x11/window_properties.hpp"
#include "gtk/x11/x11_monitors.hpp"

namespace lumo::gtk {
fullscreen_watch::fullscreen_watch(GtkWindow* pet, std::function<void(bool)> changed)
    : pet_(pet), changed_(std::move(changed)) {}

fullscreen_watch::~fullscreen_watch() {
  if (!started_) return;
  gdk_window_remove_filter(nullptr, on_event, this);
  if (followed_ != 0) {
    GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display_);
    gdk_x11_display_error_trap_push(gdk_display);
    XSelectInput(display_, followed_, NoEventMask);
    gdk_x11_display_error_trap_pop_ignored(gdk_display);
  }
}

void fullscreen_watch::start() {
  GdkDisplay* gdk_display = gtk_widget_get_display(GTK_WIDGET(pet_));
  if (!GDK_IS_X11_DISPLAY(gdk_display) || started_) return;
  started_ = true;
  display_ = GDK_DISPLAY_XDISPLAY(gdk_display);
  GdkWindow* root = gdk_screen_get_root_window(gtk_widget_get_screen(GTK_WIDGET(pet_)));
  root_ = GDK_WINDOW_XID(root);
  active_atom_ = gdk_x11_get_xatom_by_name_for_display(gdk_display, "_NET_ACTIVE_WINDOW");
  state_atom_ = gdk_x11_get_xatom_by_name_for_display(gdk_display, "_NET_WM_STATE");
  fullscreen_atom_ = gdk_x11_get_xatom_by_name_for_display(gdk_display, "_NET_WM_STATE_FULLSCREEN");
  stacking_atom_ = gdk_x11_get_xatom_by_name_for_display(gdk_display, "_NET_CLIENT_LIST_STACKING");
  // Through GDK, so that the events GDK itself asks of the root window stay selected.
  gdk_window_set_events(
      root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(nullptr, on_event, this);
  follow_deciding_window();
  reconsider();
}

GdkFilterReturn fullscreen_watch::on_event(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  auto* self = static_cast<fullscreen_watch*>(data);
  const XEvent* event = static_cast<const XEvent*>(xevent);
  switch (event->type) {
    case PropertyNotify:
      if ((event->xproperty.window == self->root_ &&
           (event->xproperty.atom == self->active_atom_ ||
            event->xproperty.atom == self->stacking_atom_)) ||
          (event->xproperty.window == self->followed_ &&
           event->xproperty.atom == self->state_atom_)) {
        self->settle_then_reconsider();
      }
      break;
    case ConfigureNotify:
    case UnmapNotify:
      if (event->xany.window == self->followed_) self->settle_then_reconsider();
      break;
    case DestroyNotify:
      // X reuses window ids: a new window with this one's id would otherwise never be followed
      // when it becomes active, and the pet would stay hidden under it for good.
      if (event->xdestroywindow.window == self->followed_) {
        self->followed_ = 0;
        self->settle_then_reconsider();
      }
      break;
    default:
      break;
  }
  return GDK_FILTER_CONTINUE;
}

// A window manager taking in or letting go of a window goes through states that last a moment
// (the window listed before it is placed, its state written twice): the events of such a burst
// are weighed together, 100 ms after the first, so the pet does not blink out and back.
void fullscreen_watch::settle_then_reconsider() {
  if (settling_.active()) return;
  settling_ = source_guard(g_timeout_add(
      settle_ms,
      [](gpointer self) -> gboolean {
        auto* watch = static_cast<fullscreen_watch*>(self);
        watch->follow_deciding_window();
        watch->reconsider();
        return G_SOURCE_REMOVE;
      },
      this));
}

// The window whose fullscreen state decides: the active window, unless that is the pet itself.
// Window managers hand the pet the focus when another window closes, and mutter then leaves a
// new fullscreen window unfocused: the topmost other window on the pet's monitor decides then.
Window fullscreen_watch::deciding_window() const {
  const Window now = active_window(display_);
  if (now == 0 || !ours(display_, now)) return now;
  const std::optional<std::size_t> pet = pet_monitor();
  const auto stacking = read_items(display_, root_, stacking_atom_, XA_WINDOW);
  for (auto above = stacking.rbegin(); above != stacking.rend(); ++above) {
    const auto window = static_cast<Window>(*above);
    if (!ours(display_, window) && ordinary(display_, window) && monitor_of(window) == pet) {
      return window;
    }
  }
  return 0;
}

void fullscreen_watch::follow_deciding_window() {
  const Window now = deciding_window();
  if (now == followed_) return;
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display_);
  gdk_x11_display_error_trap_push(gdk_display);
  // Never a window of this program: selecting on it would replace the events GDK chose for it,
  // and none of them goes fullscreen anyway.
  if (followed_ != 0) XSelectInput(display_, followed_, NoEventMask);
  followed_ = now;
  if (followed_ != 0) XSelectInput(display_, followed_, PropertyChangeMask | StructureNotifyMask);
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
}

bool fullscreen_watch::hints_supported() const {
  GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(pet_));
  return gdk_x11_screen_supports_net_wm_hint(screen,
                                             gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW")) &&
         gdk_x11_screen_supports_net_wm_hint(
             screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN"));
}

bool fullscreen_watch::followed_is_fullscreen() const {
  for (unsigned long state : read_items(display_, followed_, state_atom_, XA_ATOM)) {
    if (static_cast<Atom>(state) == fullscreen_atom_) return true;
  }
  return false;
}

// The monitor that holds the centre of the active window.
std::optional<std::size_t> fullscreen_watch::monitor_of(Window window) const {
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display_);
  gdk_x11_display_error_trap_push(gdk_display);
  Window ignored_root = 0;
  Window ignored_child = 0;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  const bool measured =
      XGetGeometry(display_, window, &ignored_root, &x, &y, &width, &height, &border, &depth) &&
      XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &ignored_child);
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
  if (!measured) return std::nullopt;
  return bridge::monitor_at(list_monitors(gdk_display), x + static_cast<int>(width) / 2,
                            y + static_cast<int>(height) / 2);
}

std::optional<std::size_t> fullscreen_watch::pet_monitor() const {
  if (covered_) return covered_monitor_;
  GtkWidget* pet = GTK_WIDGET(pet_);
  const bridge::physical_position corner = window_physical_position(pet_);
  const int scale = gtk_widget_get_scale_factor(pet);
  return bridge::monitor_at(list_monitors(gtk_widget_get_display(pet)),
                            corner.x + gtk_widget_get_allocated_width(pet) * scale / 2,
                            corner.y + gtk_widget_get_allocated_height(pet) * scale / 2);
}

void fullscreen_watch::reconsider() {
  const std::optional<std::size_t> pet = pet_monitor();
  const bool covered = hints_supported() && followed_ != 0 && pet && followed_is_fullscreen() &&
                       monitor_of(followed_) == pet;
  if (covered == covered_) return;
  covered_monitor_ = covered ? pet : std::nullopt;
  covered_ = covered;
  changed_(covered);
}

}  // namespace lumo::gtk
