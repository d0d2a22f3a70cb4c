/*
 * Answers questions about X windows, other programs' included, from their properties and
 * attributes. read_items does the property reading, and active_window and ordinary build on it.
 * Another program's window can vanish between two requests, so these run inside GDK error traps,
 * and a failure reads as an empty list or as a window that is not ordinary. The display must be
 * one that GDK has opened, since its GDK counterpart is looked up each time.
 */
#include "gtk/x11/window_properties.hpp"

#include <X11/Xatom.h>

namespace lumo::gtk {
namespace {

Atom atom(Display* display, const char* name) {
  return gdk_x11_get_xatom_by_name_for_display(gdk_x11_lookup_xdisplay(display), name);
}

}  // namespace

std::vector<unsigned long> read_items(Display* display, Window window, Atom property, Atom type) {
  std::vector<unsigned long> items;
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display);
  gdk_x11_display_error_trap_push(gdk_display);
  Atom actual_type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so at most the first 1024 items are read.
  const int status = XGetWindowProperty(display, window, property, 0, 1024, False, type,
                                        &actual_type, &format, &count, &left, &data);
  if (status == Success && actual_type == type && format == 32 && data != nullptr) {
    // Xlib hands over items of format 32 as an array of longs, which take 8 bytes each on 64-bit
    // Linux, so a 32-bit type would misread them.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
  return items;
}

Window active_window(Display* display) {
  const auto active = read_items(display, DefaultRootWindow(display),
                                 atom(display, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
  return active.empty() ? 0 : static_cast<Window>(active.front());
}

bool ours(Display* display, Window window) {
  return gdk_x11_window_lookup_for_display(gdk_x11_lookup_xdisplay(display), window) != nullptr;
}

bool ordinary(Display* display, Window window) {
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display);
  gdk_x11_display_error_trap_push(gdk_display);
  XWindowAttributes attributes{};
  const bool shown =
      XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
  if (!shown) return false;
  const Atom hidden = atom(display, "_NET_WM_STATE_HIDDEN");
  // A window without this property gives an empty list and passes, as it does with the window type
  // below: only an explicit mark rules a window out.
  for (unsigned long state : read_items(display, window, atom(display, "_NET_WM_STATE"), XA_ATOM)) {
    if (static_cast<Atom>(state) == hidden) return false;
  }
  const Atom dock = atom(display, "_NET_WM_WINDOW_TYPE_DOCK");
  const Atom desktop = atom(display, "_NET_WM_WINDOW_TYPE_DESKTOP");
  for (unsigned long type :
       read_items(display, window, atom(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM)) {
    if (static_cast<Atom>(type) == dock || static_cast<Atom>(type) == desktop) return false;
  }
  return true;
}

}  // namespace lumo::gtk
