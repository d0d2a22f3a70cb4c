#pragma once

#include <vector>

#include "bridge/window_services.hpp"

namespace lumo::gtk {

// Whether the pet's X server is Xwayland: it names its monitors XWAYLAND<n>, or the session names
// a Wayland display (GDK is held to its X11 back end, so a Wayland session reaches the pet
// through Xwayland). The compositor may keep the window's input shape for its Wayland surface or
// not (mutter 43 drops it at the window's next frame); where it does not, it sends every click
// inside the window to the pet and focuses it.
bool on_xwayland(const std::vector<bridge::monitor_info>& monitors, const char* wayland_display);

}  // namespace lumo::gtk
