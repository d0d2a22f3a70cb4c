#pragma once

#include <gdk/gdkx.h>

#include <vector>

namespace lumo::gtk {

// Reads a property of 32-bit items; an empty list when the window or the property is gone.
std::vector<unsigned long> read_items(Display* display, Window window, Atom property, Atom type);

// The window the window manager names active (_NET_ACTIVE_WINDOW); 0 for none.
Window active_window(Display* display);

// Whether the window is one of this program's own.
bool ours(Display* display, Window window);

// A window the user works in: shown (one the window manager is still taking in has neither its
// place nor its state yet), not minimised, and neither a panel nor the desktop itself.
bool ordinary(Display* display, Window window);

}  // namespace lumo::gtk
