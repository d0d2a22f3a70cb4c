#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "gtk/window/window_backend.hpp"

namespace lumo::gtk {

// What the Wayland compositor offers: the names of its globals, or nothing when the session's
// Wayland display does not answer.
using wayland_globals = std::optional<std::set<std::string>>;

// Chooses the back end: natively on Wayland where the session has a Wayland display whose
// compositor offers the layer shell, unless LUMO_BACKEND=x11 asks for X11; X11 (through Xwayland
// in a Wayland session) everywhere else. `requested` is LUMO_BACKEND, `wayland_display`
// WAYLAND_DISPLAY, either null when unset; `globals` is asked only in a Wayland session.
window_system_choice choose_window_system(const char* requested, const char* wayland_display,
                                          const std::function<wayland_globals()>& globals);

// The line said once at start that names the back end and why; empty in an X11 session.
std::string window_system_note(const window_system_choice& choice, bool on_xwayland);

// The Wayland globals of the session's compositor, asked over a connection of its own.
wayland_globals ask_wayland_globals();

}  // namespace lumo::gtk
