/*
 * Funnels three signs of a changed monitor layout into one callback: GDK's own signal, a change of
 * the _NET_WORKAREA property on the root window, and RandR's screen change event. The last two are
 * picked out of the raw X events by a filter that hands every event on to GDK. A single change can
 * show up as more than one of these signs, so the callback must bear being called repeatedly.
 */
#include "gtk/x11/monitor_watch.hpp"

#include <X11/extensions/Xrandr.h>

#include <utility>

namespace lumo::gtk {

monitor_watch::monitor_watch(GdkScreen* screen, std::function<void()> changed)
    : changed_(std::move(changed)) {
  gdk_changed_ = connect_signal(screen, "monitors-changed", G_CALLBACK(on_monitors_changed), this);
  GdkDisplay* display = gdk_screen_get_display(screen);
  // On a display that is not X11 GDK's signal alone is followed, and filtering_ stays false so
  // that the destructor has no filter to remove.
  if (!GDK_IS_X11_DISPLAY(display)) return;
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  GdkWindow* root = gdk_screen_get_root_window(screen);
  root_ = GDK_WINDOW_XID(root);
  work_area_ = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WORKAREA");
  // Through GDK, so that the events GDK itself asks of the root window stay selected.
  gdk_window_set_events(
      root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  int error_base = 0;
  if (XRRQueryExtension(xdisplay, &randr_event_base_, &error_base)) {
    XRRSelectInput(xdisplay, root_, RRScreenChangeNotifyMask);
  } else {
    // RandR's event numbers start at a base the server assigns; -1 tells on_event that there is
    // none, so no other event is taken for a screen change.
    randr_event_base_ = -1;
  }
  gdk_window_add_filter(nullptr, on_event, this);
  filtering_ = true;
}

monitor_watch::~monitor_watch() {
  if (filtering_) gdk_window_remove_filter(nullptr, on_event, this);
}

GdkFilterReturn monitor_watch::on_event(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* watch = static_cast<monitor_watch*>(self);
  const auto* event = static_cast<const XEvent*>(xevent);
  const bool work_area_changed = event->type == PropertyNotify &&
                                 event->xproperty.window == watch->root_ &&
                                 event->xproperty.atom == watch->work_area_;
  const bool screen_changed = watch->randr_event_base_ >= 0 &&
                              event->type == watch->randr_event_base_ + RRScreenChangeNotify;
  if (work_area_changed || screen_changed) watch->changed_();
  return GDK_FILTER_CONTINUE;
}

void monitor_watch::on_monitors_changed(GdkScreen*, gpointer self) {
  static_cast<monitor_watch*>(self)->changed_();
}

}  // namespace lumo::gtk
